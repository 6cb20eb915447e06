// The pointer tag that names the player an armed command would go to, and the close button's tip.
#include "actors/actor.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/command_window.hpp"
#include "cmdwin/players.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "ui/window_env.hpp"

#include <vector>

namespace orv::cmdwin {
namespace {

constexpr engine::Color kTagRed = engine::Color::linear_rgba(1.0f, 0.0f, 0.0f, 1.0f);

// Compares first and asks for mutable access only on a difference, so an unchanged node is not
// written.
void show_node(engine::World& world, engine::Entity e, bool shown) {
  const engine::Node* node = world.get<engine::Node>(e);
  const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
  if (node && node->display != want) world.get_mut<engine::Node>(e)->display = want;
}

// Copies the entities out so that callers change components after the query has finished, not
// while it runs.
template <class Marker>
std::vector<engine::Entity> nodes_with(engine::World& world) {
  std::vector<engine::Entity> out;
  for (auto [e, marker] : world.query<const Marker>()) out.push_back(e);
  return out;
}

struct TagView {
  std::string name;
  engine::Color colour;
};

// White means the hero is within 2 tiles of a player who is not dying; otherwise, or with no hero,
// the name is red. From [10, 10], a player on [12, 11] is white and one on [13, 10] red.
std::optional<TagView> tag_view(engine::World& world) {
  const actors::Actor* actor = actor_for_command(world);
  if (!actor || actor->kind != actors::ActorKind::Player) return std::nullopt;
  const std::optional<Tile> hero = hero_tile(world);
  const bool near = hero && !actor->dying && tile_distance(*hero, actor->tile) < 3;
  return TagView{actor->name, near ? engine::colors::white : kTagRed};
}

}  // namespace

void place_command_tag(engine::World& world) {
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  std::optional<TagView> tag;
  // A tag is set only when the pointer has a canvas point, which is why the loops below may use
  // that point whenever there is a tag.
  if (world.resource<Armed>().active && at && !pointer_over_command_window(world)) tag = tag_view(world);

  for (engine::Entity e : nodes_with<TagBox>(world)) {
    // The box is 128 by 32, offset 5 right and down: a pointer at (100, 50) gives 105 to 233
    // across and 55 to 87 down.
    if (tag) world.set_if_neq(e, canvas::Virt{at->x + 5.0f, at->y + 5.0f, at->x + 133.0f, at->y + 37.0f});
    show_node(world, e, tag.has_value());
  }
  for (engine::Entity e : nodes_with<TagName>(world)) {
    if (tag) {
      world.set_if_neq(e, canvas::Virt{at->x + 5.0f, at->y + 12.0f, at->x + 133.0f, at->y + 24.0f});
      if (const engine::Text* text = world.get<engine::Text>(e); text && text->text != tag->name)
        world.get_mut<engine::Text>(e)->text = tag->name;
      world.set_if_neq(e, engine::TextColor{tag->colour});
    }
    show_node(world, e, tag.has_value());
  }

  std::optional<canvas::Virt> tip;
  for (auto [e, close, interaction, rect] :
       world.query<const CloseButton, const engine::Interaction, const canvas::Virt>()) {
    // Hovering and pressing both show the tip, whether or not a command is armed.
    if (interaction == engine::Interaction::None) continue;
    const float cx = (rect.x0 + rect.x1) / 2.0f;
    // Centred on the button and ending 2 above it: a button from x 200 to 220 with its top at 40
    // puts the tip at 180 to 240 across and 26 to 38 down.
    tip = canvas::Virt{cx - 30.0f, rect.y0 - 14.0f, cx + 30.0f, rect.y0 - 2.0f};
  }
  for (engine::Entity e : nodes_with<CloseTip>(world)) {
    if (tip) world.set_if_neq(e, *tip);
    show_node(world, e, tip.has_value());
  }
}

}  // namespace orv::cmdwin
