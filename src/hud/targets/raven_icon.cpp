/*
 * Once per frame while playing, matches the command icon and its tip to two resources: RavenFrame,
 * which the pet panel writes, and the order byte in pet::Pets. What was last drawn is kept in
 * system-local memory, so the sheet lookup and the node writes happen only when the command or the
 * frame changes. The tip is worked out after the icon, from that same memory and the icon's
 * interaction.
 */
#include "hud/targets/raven_icon.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/targets/pet_panel.hpp"
#include "item_info/game_text.hpp"
#include "pet/pets.hpp"
#include "screen/screen.hpp"
#include "skills_core/icon_cells.hpp"
#include "ui/art.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace orv::hud {
namespace {

// The icon as last drawn. While shown is false the other two fields count for nothing, and the
// next visible frame draws afresh.
struct RavenIconMemory {
  bool shown = false;
  std::uint8_t cell = 0;
  RavenFrame frame;
};

// Reads before it writes: the mutable node is taken only when the display really differs, and an
// entity without a Node is passed over.
void raven_display(engine::World& world, engine::Entity e, engine::Display d) {
  if (const engine::Node* n = world.get<engine::Node>(e); n && n->display != d) world.get_mut<engine::Node>(e)->display = d;
}

}  // namespace

// Orders above 3 fold onto 3, so 7 gives 3. This keeps the index within the four names that start
// at text 1219.
std::uint8_t raven_command_cell(std::uint8_t order) { return std::min<std::uint8_t>(order, 3); }

void raven_command_icon(engine::World& world) {
  std::optional<engine::Entity> icon, tip;
  for (auto [e] : world.query<>(engine::With<RavenMode>{})) icon = e;
  for (auto [e] : world.query<>(engine::With<RavenModeTip>{})) tip = e;
  if (!icon) return;
  RavenIconMemory& memory = world.local<RavenIconMemory>();
  const RavenFrame frame = world.resource<RavenFrame>();
  const pet::Pets* pets = world.get_resource<pet::Pets>();
  // Without the Pets resource the icon shows command 0.
  const std::uint8_t g = raven_command_cell(pets ? pets->mode : 0);
  const std::string name = item_info::game_text(1219u + g);

  if (frame.shown) {
    // Three things call for a redraw: the icon was hidden, the command changed, or the raven's
    // frame moved.
    if (!(memory.shown && memory.cell == g && memory.frame == frame)) {
      // Command g is cell g of the command sheet, cut as the skill bar cuts it. Without the sheet
      // nothing is redone or remembered: it is looked for again next frame.
      const skills::IconCell cell = skills::skill_icon_cell(static_cast<std::uint16_t>(120 + g), false);
      const std::optional<ui::ArtTexture> art = ui::interface_art_again(world, cell.file);
      if (!art) return;
      if (const auto* image = world.get<engine::ImageNode>(*icon)) {
        engine::ImageNode next = *image;
        next.image = art->image;
        next.color = engine::colors::white;
        next.rect = engine::ImageRect{{static_cast<float>(cell.x0), static_cast<float>(cell.y0)},
                                      {static_cast<float>(cell.x1), static_cast<float>(cell.y1)}};
        world.set_if_neq(*icon, next);
      }
      // A box 16 wide and 20 high, 2 to the right of the frame: right 100 and top 40 give x 102 to
      // 118 and y 41.5 to 61.5.
      world.set_if_neq(*icon, canvas::Virt{frame.right + 2.0f, frame.top + 1.5f, frame.right + 18.0f, frame.top + 21.5f});
      raven_display(world, *icon, engine::Display::Flex);
      ORV_LOG(info, kLog, "hud: raven command icon {} ({})", g, name);
      memory = {true, g, frame};
    }
  } else if (memory.shown) {
    // The cell and frame stay remembered, but clearing shown alone forces a redraw when the raven
    // returns.
    raven_display(world, *icon, engine::Display::None);
    memory.shown = false;
  }

  if (!tip) return;
  const engine::Interaction* interaction = world.get<engine::Interaction>(*icon);
  // The shown test keeps a hover left over on a hidden icon from holding the tip open.
  const bool hovered = memory.shown && interaction &&
                       (*interaction == engine::Interaction::Hovered || *interaction == engine::Interaction::Pressed);
  raven_display(world, *tip, hovered ? engine::Display::Flex : engine::Display::None);
  if (!hovered) return;
  const canvas::Virt at = *world.get<canvas::Virt>(*icon);
  // The tip hangs 1 below the icon and is 13 high: a lower edge at 61.5 gives 62.5 to 75.5.
  world.set_if_neq(*tip, canvas::Virt{at.x0, at.y1 + 1.0f, at.x0 + 120.0f, at.y1 + 14.0f});
  if (const engine::Children* children = world.get<engine::Children>(*tip))
    for (engine::Entity child : *children)
      if (const auto* text = world.get<engine::Text>(child); text && text->text != name) world.get_mut<engine::Text>(child)->text = name;
}

void add_raven_icon_systems(engine::App& app) {
  app.init_resource<RavenFrame>();
  // After the pet panel, so a moved raven frame moves the icon in the same frame.
  app.add_systems(engine::Update, raven_command_icon).after(update_pet_panel).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::hud
