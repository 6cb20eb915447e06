// Picking ground items up: the common request, the Space key and a click on the hovered item.
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "actors/looks/animation_rules.hpp"
#include "assets/models/animated.hpp"
#include "canvas/canvas.hpp"
#include "drops/drop_systems.hpp"
#include "drops/ground_rules.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "player_core/path_search.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/window_env.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <vector>

namespace orv::drops {
namespace {


player::Tile tile_of(glm::vec3 p) {
  return {orv::terrain::tile_of(p.x), orv::terrain::tile_of(p.y)};
}

std::string hero_tile_text(player::Tile t) { return tile_text(t.first, t.second); }

// The pointer over the bottom bar: at canvas row 429 or lower, with the bar's slide.
bool pointer_over_bottom_bar(engine::World& world) {
  const std::optional<ui::WindowMetrics> metrics = ui::primary_window_metrics(world);
  if (!metrics) return false;
  for (auto [e, window] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    if (!window.cursor_position) return false;
    const glm::vec2 at = *window.cursor_position;
    if (at.x < 0.0f || at.y < 0.0f || at.x >= window.resolution.width() || at.y >= window.resolution.height())
      return false;
    const ui::CanvasPlacement fit = ui::ui_canvas_fit_sliding(*metrics, ui::placement_env());
    // Undoes the canvas placement to get a canvas row: with fit.y 0 and scale 2, window row 858
    // gives 429 and counts as the bar, while 857 gives 428.5 and does not. The scale test comes
    // first so that a zero scale never divides.
    return fit.scale > 0.0f && (at.y - fit.y) / fit.scale >= 429.0f;
  }
  return false;
}

// A swing or cast that has not yet come to its last key takes no pick-up click; a pose held still
// (the charge of a Nova) does.
bool hero_busy_swinging(engine::World& world) {
  for (auto [e, model] : world.query<const assets::Animated>(engine::With<player::Player>{})) {
    // Tested before the action number, because a held pose can carry an attack action and would
    // otherwise block the click.
    if (assets::held_still(model)) return false;
    // Action 40 in mid-swing blocks the click and stops blocking at its last frame; action 20 lies
    // outside both ranges and never blocks.
    const bool attack = (model.action >= 38 && model.action <= 156) || model.action == 230;
    return attack && !actors::action_at_last_frame(model, false);
  }
  return false;
}

// Says true only when the drop carries an item and no bag slot is found for it. A null drop or one
// without an item gives false, so the request goes out; a missing inventory counts as an empty
// bag.
bool bag_full_for(const Drop* drop, const inventory::Inventory* inventory) {
  if (!drop || !drop->item) return false;
  static const inventory::Inventory kEmpty{};
  return !inventory::free_bag_slot_for_item(inventory ? *inventory : kEmpty, *drop->item).has_value();
}

// The request is noted even when there is no server to send it to.
void send(std::uint16_t index, const net::Server* server) {
  note_pick_up_request(index);
  if (server) net::send_pick_up(*server, index);
}

}  // namespace

std::optional<glm::vec3> hero_position(engine::World& world) {
  if (auto hero = world.single<const engine::Transform>(engine::With<player::Player>{}))
    return std::get<1>(*hero).translation;
  return std::nullopt;
}

void request_pick_up(engine::World& world, const Drop& drop, const inventory::Inventory* inventory,
                     const net::Server* server) {
  if (bag_full_for(&drop, inventory)) {
    world.write(Hop{drop.index});
    return;
  }
  send(drop.index, server);
}

void space_pick_up(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::Space)) return;
  // Space is left to the text while chat or a field is being typed in.
  if (const auto* typing = world.get_resource<canvas::Typing>(); typing && (typing->chat_typing || typing->in_field))
    return;
  if (const auto* open = world.get_resource<windows::Open>(); open && open->held.held) return;
  if (pointer_over_bottom_bar(world)) return;
  const std::optional<glm::vec3> hero = hero_position(world);
  if (!hero) return;

  std::vector<Lay> lying;
  std::size_t count = 0;
  for (auto [e, drop] : world.query<const Drop>()) {
    lying.push_back({drop.index, drop.world_x, drop.world_y});
    ++count;
  }
  const std::optional<std::uint16_t> pick = space_pick(glm::vec2(hero->x, hero->y), lying);
  if (!pick) {
    ORV_LOG(info, kLog, "drops: Space, nothing within 3 tiles of {} ({} lying in view)", hero_tile_text(tile_of(*hero)), count);
    return;
  }
  // space_pick returns only an index, so by_index leads back to the entity and from there to its
  // Drop; if either step finds nothing, the key press ends without a request.
  const Drops& drops = world.init_resource<Drops>();
  const auto it = drops.by_index.find(*pick);
  const Drop* drop = it != drops.by_index.end() ? world.get<Drop>(it->second.first) : nullptr;
  if (!drop) return;
  // A copy, so the item's data does not hang on the component's storage while request_pick_up
  // writes to the world.
  const Drop copy = *drop;
  ORV_LOG(info, kLog, "drops: pick up {} at {} (Space, from {})", copy.index, tile_text(copy.tile_x, copy.tile_y),
          hero_tile_text(tile_of(*hero)));
  request_pick_up(world, copy, world.get_resource<inventory::Inventory>(), world.get_resource<net::Server>());
}

// Works over several frames: a click stores the item in control->pick, and later calls walk the
// hero there and make the request with no further click. The pick ends when the request or Hop is
// made, or when no path is found.
void click_pick_up(engine::World& world) {
  player::Player* control = player::hero_state(world);
  if (!control) return;
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* hovered = world.get_resource<HoveredDrop>();
  if (mouse && mouse->just_pressed(engine::MouseButton::Left) && hovered && hovered->item && !hero_busy_swinging(world))
    control->pick = player::GroundPick{hovered->item->index,
                                       {static_cast<std::int32_t>(hovered->item->tile_x),
                                        static_cast<std::int32_t>(hovered->item->tile_y)}};
  if (!control->pick) return;

  const std::optional<glm::vec3> hero = hero_position(world);
  if (!hero) return;
  const player::GroundPick target = *control->pick;
  // Aims at the centre of the tile, which is 100 units wide: tile 10 gives 1050.
  const float tx = (static_cast<float>(target.tile.first) + 0.5f) * 100.0f;
  const float ty = (static_cast<float>(target.tile.second) + 0.5f) * 100.0f;
  const float d = std::hypot(tx - hero->x, ty - hero->y);
  const player::Tile goal = target.tile;
  // Takes in the hero's neighbouring tiles, diagonals included: from centre to centre that is
  // 141.4 at most, while two tiles away is 200 and still needs walking.
  if (d <= 150.0f) {
    ORV_LOG(info, kLog, "drops: pick up {} at {} (click, from {})", target.index, tile_text(target.tile.first, target.tile.second),
            hero_tile_text(tile_of(*hero)));
    // Cleared before the request so the next frame does not ask again.
    control->pick.reset();
    const Drops& drops = world.init_resource<Drops>();
    const auto it = drops.by_index.find(target.index);
    const Drop* drop = it != drops.by_index.end() ? world.get<Drop>(it->second.first) : nullptr;
    // An item that left view meanwhile is still asked for, without the bag check.
    if (bag_full_for(drop, world.get_resource<inventory::Inventory>())) world.write(Hop{target.index});
    else send(target.index, world.get_resource<net::Server>());
    return;
  }
  // A path already leading to this tile is kept, so the search does not run each frame. Once the
  // path is used up out of reach, or the goal has changed, it is searched again.
  if (control->goal == goal && !control->path.empty()) return;
  const auto* map = world.get_resource<world::TerrainMap>();
  std::deque<player::Tile> path;
  if (map) {
    path = player::find_path_to_tile(player::path_hero(*control),
                                     player::WalkGrid{map->terrain.attributes, map->record.map}, goal.first, goal.second);
  }
  // Also taken when there is no TerrainMap, since path then stays empty; dropping the pick stops
  // the search from repeating every frame.
  if (path.empty()) {
    ORV_LOG(info, kLog, "drops: no way to {} at {}", target.index, tile_text(target.tile.first, target.tile.second));
    control->pick.reset();
    return;
  }
  control->path = std::move(path);
  control->goal = goal;
}

}  // namespace orv::drops
