// The two round pads that carry the choices of the item under the pointer, when the game menu
// asks for them. A tap on a pad is the main touch system's.
#include "canvas/on_top.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "touch/choice_pads.hpp"
#include "touch/touch.hpp"
#include "touch_play/touch_plugin.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "upright/upright.hpp"
#include "windows_core/records.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv::touch_play {
namespace {

constexpr float kPad = 52.0f;
constexpr engine::Color kPadFace{0.08f, 0.07f, 0.06f, 0.55f};
constexpr engine::Color kPadRim{0.86f, 0.76f, 0.52f, 0.85f};
constexpr engine::Color kPadCaption{0.91f, 0.77f, 0.42f, 0.75f};

// The captions and centres the pads were last built from. The defaulted comparison covers every
// member, so a change in any of them counts as a difference.
struct PadsBuilt {
  // False only in a default value. The first run compares it with a true one, so it goes on to a
  // build even when both captions are empty.
  bool once = false;
  std::optional<std::string> first, second;
  glm::vec2 at1{0.0f}, at2{0.0f};
  friend bool operator==(const PadsBuilt&, const PadsBuilt&) = default;
};

// Nodes are placed by their top left corner, so half the pad's side is taken off the centre: a
// centre of (300, 500) gives left 274 and top 474. The caption is a child of the pad, which
// centres it through its align and justify settings.
void spawn_pad(engine::Commands& commands, glm::vec2 centre, const std::string& caption) {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  n.left = engine::Val::px(centre.x - kPad / 2.0f);
  n.top = engine::Val::px(centre.y - kPad / 2.0f);
  n.width = n.height = engine::Val::px(kPad);
  n.border = engine::UiRect::all(engine::Val::px(2.0f));
  n.align_items = engine::AlignItems::Center;
  n.justify_content = engine::JustifyContent::Center;
  // Until the touch pictures draw its face, a plain round face carries the caption.
  const engine::Entity pad = commands
                                 .spawn(n, ChoicePad{}, canvas::OnTop{}, engine::GlobalZIndex{60}, engine::BackgroundColor{kPadFace},
                                        engine::BorderColor::all(kPadRim), engine::BorderRadius::max())
                                 .id();
  commands.spawn(engine::Node{}, engine::Text{caption}, engine::TextFont{{}, 11.0f, {}, 400}, engine::TextColor{kPadCaption},
                 engine::ChildOf{pad});
}

}  // namespace

void show_choice_pads(engine::World& world) {
  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  if (!m) return;
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const bool wanted = world.get_resource<engine::State<screen::Screen>>() && touch::touch_active() &&
                      screen::current_screen(world) == screen::Screen::World && menu && menu->choice_pads_wanted;
  const auto* pointed = world.get_resource<windows::Pointed>();
  // Starts with empty captions. When the pads are not wanted or nothing is pointed at they stay
  // empty, and the code below then clears the old pads and spawns none.
  PadsBuilt next;
  next.once = true;
  if (wanted && pointed) {
    next.first = pointed->primary;
    next.second = pointed->secondary;
  }
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*m, ui::placement_env());
  const std::optional<engine::Entity> w = engine::primary_window(world);
  const engine::WindowResolution& r = world.get<engine::Window>(*w)->resolution;
  const float height = upright::logical_size(r.physical_width, r.physical_height, r.effective_scale()).y;
  // With nothing pointed at, 640 stands in for the right limit. The centres are worked out even
  // when no pad will show, as they are part of the comparison below.
  const touch::PadCentres at = touch::choice_pad_centres(fit.scale, fit.x, pointed ? pointed->right_limit : 640.0f, m->width(), height);
  next.at1 = at.first;
  next.at2 = at.second;
  // Kept by the world from one run to the next. Returning on an equal value means the pads are not
  // despawned and spawned again every frame.
  PadsBuilt& built = world.local<PadsBuilt>();
  if (built == next) return;
  built = next;
  // The existing pads are gathered first and despawned after the query is done. Both go even if
  // one caption changed, and then a pad is spawned for each caption that is set.
  std::vector<engine::Entity> pads;
  for (auto [e] : world.query<>(engine::With<ChoicePad>{})) pads.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : pads) commands.entity(e).despawn();
  if (next.first) spawn_pad(commands, at.first, *next.first);
  if (next.second) spawn_pad(commands, at.second, *next.second);
}

}  // namespace orv::touch_play
