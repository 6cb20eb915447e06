// In the touch layout the HUD's position box opens and closes the Move list.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_layout.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/position_box.hpp"
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

#include <fmt/format.h>

#include <vector>

namespace orv::touch_play {
namespace {

// True on the box, false on its right end.
struct MoveTap {
  bool box = true;
};

std::string rect_text(const canvas::Virt& r) { return fmt::format("({}, {})-({}, {})", r.x0, r.y0, r.x1, r.y1); }

}  // namespace

// Keeps one pair of MoveTap buttons while the touch layout shows the World screen. The first run
// spawns them, later runs move them and answer presses, and the first run out of that state
// despawns them.
void tap_position_box(engine::World& world) {
  auto* menu = world.get_resource_mut<menu::MenuOptions>();
  if (!menu) return;
  // The order matters: current_screen is asked only once the State resource is known to exist.
  const bool in_force = world.get_resource<engine::State<screen::Screen>>() && touch::touch_active() &&
                        screen::current_screen(world) == screen::Screen::World;
  bool shown = false;
  if (in_force)
    if (const std::optional<engine::Entity> w = engine::primary_window(world))
      if (const engine::Window* window = world.get<engine::Window>(*w)) {
        const engine::WindowResolution& r = window->resolution;
        // The comparison is strict, so a height of exactly 460 leaves the box hidden. With no
        // primary window, shown stays false.
        shown = upright::logical_size(r.physical_width, r.physical_height, r.effective_scale()).y < 460.0f;
      }
  // This stands before the early return below, so the flag also goes back to false when the layout
  // is no longer in force.
  if (menu->position_box_shown != shown) menu->position_box_shown = shown;
  // The entities are copied out first, so nothing is despawned or rewritten while the query is
  // being walked.
  std::vector<std::pair<engine::Entity, bool>> taps;
  for (auto [e, tap] : world.query<const MoveTap>()) taps.emplace_back(e, tap.box);
  auto commands = world.commands();
  if (!in_force) {
    for (auto [e, box] : taps) commands.entity(e).despawn();
    return;
  }
  const touch::PositionBoxTaps want = touch::position_box_taps(hud::small_touch_screen(world));
  if (taps.empty()) {
    ORV_LOG(info, "orv_client::touch", "touch: position box taps, the Move list's {}, the box's end {}", rect_text(want.box),
            rect_text(want.end));
    // Both buttons are spawned together, so an empty taps list means neither exists. Presses are
    // answered from the next run on.
    for (bool box : {true, false})
      commands.spawn(engine::Node{}, MoveTap{box}, box ? want.box : want.end, canvas::PinCorner{}, engine::Button{},
                     engine::GlobalZIndex{4});
    return;
  }
  std::vector<std::pair<engine::Entity, bool>> pressed;
  // Only an Interaction that changed counts, so a press held over several frames flips the list
  // once.
  for (auto [e, tap, interaction] : world.query<const MoveTap, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.emplace_back(e, tap.box);
  // The places are worked out anew each run and written only when they differ, so the buttons
  // follow a change of screen size.
  for (auto [e, box] : taps) world.set_if_neq(e, box ? want.box : want.end);
  for (auto [e, box] : pressed) {
    if (!box) {
      ORV_LOG(info, "orv_client::touch", "touch: position box's right end, nothing (the helper's buttons are right of it)");
      continue;
    }
    menu::MenuOptions& m = world.resource_mut<menu::MenuOptions>();
    m.move_open = !m.move_open;
    ORV_LOG(info, "orv_client::touch", "touch: position box, Move list {}", m.move_open ? "open" : "closed");
  }
}

// Must run after tap_position_box, as the plugin orders it, to copy the flag of the same frame.
// The mutable resource is taken only when the two flags differ.
void set_move_compact(engine::World& world) {
  const auto* menu = world.get_resource<menu::MenuOptions>();
  if (menu && menu->move_compact != menu->position_box_shown)
    world.resource_mut<menu::MenuOptions>().move_compact = menu->position_box_shown;
}

}  // namespace orv::touch_play
