#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "player/hero_access.hpp"
#include "player/hero_seams.hpp"
#include "player/records.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/move_rules.hpp"
#include "player_core/path_search.hpp"
#include "player_core/screen_geometry.hpp"
#include "shell/switches.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace orv::player {

// The tile the walking keeps on the hero.
std::optional<Tile> hero_tile_now(engine::World& world) {
  const Player* hero = hero_state(world);
  if (!hero) return std::nullopt;
  return hero->tile;
}

namespace {

// The map root's placement, or, without a map root, the fixed turn of the map's z-up frame into the
// engine's y-up one (map (x, y, z) at world (x, z, -y)).
engine::Transform seam_map_root(engine::World& world) {
  engine::Transform root = engine::Transform::from_rotation(
      glm::angleAxis(-std::numbers::pi_v<float> / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f)));
  if (const auto* map = world.get_resource<world::TerrainMap>(); map && world.alive(map->root)) {
    if (const auto* t = world.get<engine::Transform>(map->root)) root = *t;
  }
  return root;
}

}  // namespace

// The world camera's own ray through the cursor, taken from the world into the map's frame (overlay
// cameras, such as the windows' item camera, draw over the world and do not count).
std::optional<MapRay> cursor_map_ray(engine::World& world) {
  const auto window = engine::primary_window(world);
  if (!window) return std::nullopt;
  const engine::Window* w = world.get<engine::Window>(*window);
  if (w == nullptr || !w->cursor_position) return std::nullopt;
  const engine::Transform root = seam_map_root(world);
  const glm::quat back = glm::inverse(root.rotation);
  for (auto [e, camera, global] :
       world.query<const engine::ComputedCamera, const engine::GlobalTransform>(engine::With<engine::Camera3d>{},
                                                                                engine::Without<engine::OverlayCamera>{})) {
    (void)e;
    const auto ray = engine::viewport_to_world(camera, global, *w->cursor_position);
    if (!ray) continue;
    const glm::vec3 origin = back * (ray->origin - root.translation) / root.scale;
    const glm::vec3 direction = back * (ray->direction / root.scale);
    if (!(glm::length(direction) > 0.0f)) continue;
    return MapRay{origin, glm::normalize(direction)};
  }
  return std::nullopt;
}

CanvasPlacement heading_canvas(const engine::Window& window) {
  const ui::CanvasPlacement place = ui::bottom_bar_offset(ui::window_metrics(window), ui::placement_env());
  return CanvasPlacement{place.scale, place.x, place.y};
}

// The cursor's offset on the canvas from (320, 180), laid on the ground by the 3D camera's
// rotation in the map frame: the map root's turn taken back off the camera's world rotation.

std::optional<CursorHeading> cursor_heading_now(engine::World& world) {
  const auto window = engine::primary_window(world);
  if (!window) return std::nullopt;
  const engine::Window* w = world.get<engine::Window>(*window);
  if (w == nullptr) return std::nullopt;
  const glm::quat root = seam_map_root(world).rotation;
  for (auto [e, global] :
       world.query<const engine::GlobalTransform>(engine::With<engine::Camera3d>{}, engine::Without<engine::OverlayCamera>{})) {
    (void)e;
    glm::mat3 turn(global.matrix);
    for (int c = 0; c < 3; ++c) turn[c] = glm::normalize(turn[c]);  // scale off
    const glm::quat in_map = glm::inverse(root) * glm::quat_cast(turn);
    const auto heading = cursor_ground_direction(*w, heading_canvas(*w), in_map);
    if (!heading) return std::nullopt;
    return CursorHeading{heading->direction, heading->canvas_y};
  }
  return std::nullopt;
}

// The developer override ORV_WEAR on the snapshot. A slot's spare byte carries its option bits
// through; the override's state byte 1 ("x") comes back as option bit 1.
void apply_wear_override(Worn& worn) {
  const std::optional<std::string>& value = shell::orv_wear();
  apply_wear_override(worn, value ? std::optional<std::string_view>(*value) : std::nullopt);
}

void apply_wear_override(Worn& worn, std::optional<std::string_view> value) {
  if (!value) return;
  GearSlots gear;
  for (std::size_t k = 0; k < worn.size(); ++k) {
    if (worn[k]) gear[k] = WornSlot{worn[k]->index, worn[k]->group, worn[k]->level, worn[k]->options, 0};
  }
  wear_override_from(gear, value);
  for (std::size_t k = 0; k < worn.size(); ++k) {
    const WornSlot& slot = gear[k];
    if (slot.empty()) worn[k].reset();
    else worn[k] = WornItem{slot.group, slot.index, slot.level, static_cast<std::uint8_t>(slot.state == 1 ? 1 : slot.spare)};
  }
}

// The equipment rule of maps 7 and 10 over the hero's worn items.
std::optional<std::uint32_t> map_entry_refusal_now(engine::World& world, std::uint16_t map) {
  std::map<std::uint8_t, EquippedItem> equipment;
  if (const auto* inventory = world.get_resource<inventory::Inventory>()) {
    for (const inventory::ItemSlot& worn : inventory::worn_item_slots(*inventory))
      equipment[worn.slot] = EquippedItem{worn.item.index, worn.item.group, worn.item.durability};
  }
  const EntryRefusal refusal = map_entry_refusal(map, equipment);
  if (!refusal.refused) return std::nullopt;
  return refusal.text;
}

// The walk to an operate spot: the walk to a seat, kept on the hero as its operate spot.
void walk_to_operate_now(engine::World& world, const OperateSpot& spot) {
  Player* state = hero_state(world);
  if (state == nullptr || !world.has_resource<world::TerrainMap>()) return;
  walk_to_seat(*state, walk_grid(world), spot);
}

// The click handling's press record.
std::pair<bool, bool> press_state_now(engine::World& world) {
  const auto* press = world.get_resource<Press>();
  return press ? std::pair{press->ready, press->taken} : std::pair{false, false};
}

// The hero's class and step for its look, from the entry message (the hero's server messages
// place the hero).
void take_hero_entry(engine::World& world) {
  std::optional<net::EnteredWorld> entered;
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    if (const auto* e = std::get_if<net::EnteredWorld>(&ev)) entered = *e;
  }
  if (!entered) return;
  auto hero = world.single<HeroLook>(engine::With<Player>{});
  if (!hero) return;
  HeroLook& look = std::get<1>(*hero);
  look.class_number = static_cast<std::int32_t>(entered->class_code);
  look.class_step = entered->stage;
}

std::optional<std::uint16_t> server_transformation(engine::World&) { return std::nullopt; }

}  // namespace orv::player
