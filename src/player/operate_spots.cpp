/*
 * Finds the seat or lean spot the cursor points at and walks the hero to one on request. The hover
 * system sends the cursor's ray through one box per spot of the terrain map and keeps the hit,
 * with its cursor picture, in HoveredOperate, which it empties when nothing is hit or the
 * interface holds the pointer. The switch system makes a single attempt to walk to a spot on or
 * beside the tile named in ORV_OPERATE. Both take the picture from operate_cursor, and
 * operate_spot_of derives lean or sit from that picture, so pointer and walk agree.
 */
#include "player/operate_spots.hpp"

#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player/log_target.hpp"
#include "player_core/path_search.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/objects/object_entities.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace orv::player {

namespace {


std::string tile_text(std::int32_t x, std::int32_t y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

}  // namespace

std::optional<std::size_t> operate_spot_under_ray(const MapRay& ray, std::span<const world::SeatSpot> spots) {
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const world::SeatSpot& s = spots[i];
    const glm::vec3 lo(s.position.x - 40.0f, s.position.y - 40.0f, s.position.z);
    const glm::vec3 hi(s.position.x + 40.0f, s.position.y + 40.0f, s.position.z + s.distance);
    // The range of ray distances still inside the box; each axis narrows it, and the box is missed
    // once it is empty.
    float t_min = -std::numeric_limits<float>::infinity(), t_max = std::numeric_limits<float>::infinity();
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      const float o = ray.origin[a], d = ray.direction[a];
      // A ray parallel to this axis never crosses its two planes, so only the origin decides;
      // dividing here could give 0/0.
      if (d == 0.0f) {
        if (o < lo[a] || o > hi[a]) miss = true;
        continue;
      }
      // Looking straight down from z 200 at a box from 0 to 100 gives 200 and 100, swapped to
      // enter at 100 and leave at 200.
      float t1 = (lo[a] - o) / d, t2 = (hi[a] - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      t_min = std::max(t_min, t1);
      t_max = std::min(t_max, t2);
      if (t_min > t_max) miss = true;
    }
    // Testing the exit distance accepts an origin inside the box and rejects a box behind it. A
    // zero direction leaves the range infinite and is no hit.
    if (!miss && t_max >= 0.0f && std::isfinite(t_max)) return i;
  }
  return std::nullopt;
}

std::string_view operate_cursor(std::uint8_t kind, std::uint16_t map) {
  if (kind == 2) return kLeanCursor;
  if (kind == 1) return map <= 2 ? kLeanCursor : kSitCursor;
  // Any kind other than 1 and 2 ends here, so an unknown value still gets a picture.
  return kSitCursor;
}

OperateSpot operate_spot_of(const world::SeatSpot& spot, std::string_view cursor) {
  const bool lean = cursor == kLeanCursor;
  return OperateSpot{lean ? SeatKind::Lean : SeatKind::Sit, {spot.tile_x, spot.tile_y}, lean ? "lean spot" : "seat",
                     spot.angle_z, spot.position};
}

std::optional<std::pair<std::int32_t, std::int32_t>> parse_operate_switch(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view part) -> std::optional<std::int32_t> {
    // from_chars takes a minus sign but no plus, so the plus is dropped first.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The whole part must be digits: "12, 7" fails on the space, "1,2,3" on the second comma, and
    // a number too large for 32 bits on the error code.
    if (ec != std::errc{} || end != part.data() + part.size() || part.empty()) return std::nullopt;
    return v;
  };
  const auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

void hover_operate_spots(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  auto* hovered = world.get_resource_mut<world::HoveredOperate>();
  if (hovered == nullptr) return;
  const auto* over_ui = world.get_resource<windows::PointerOverUi>();
  const auto* control = world.get_resource<HeroControl>();
  // The two pointer captures: the hero's own over-the-interface flag and an open menu.
  const bool captured = (over_ui != nullptr && over_ui->value) ||
                        (control != nullptr && (control->pointer_over_ui || control->menu_open));
  std::optional<std::size_t> hit;
  // Without a map, or with the pointer captured, the hit stays empty and the code below clears an
  // earlier hover.
  if (map != nullptr && !captured) {
    if (const auto ray = cursor_map_ray(world)) hit = operate_spot_under_ray(*ray, map->seats);
  }
  if (!hit) {
    if (hovered->spot) {
      *hovered = world::HoveredOperate{};
      ORV_LOG(info, kLog, "player: hover off the operate");
    }
    return;
  }
  const world::SeatSpot& spot = map->seats[*hit];
  const std::string_view cursor = operate_cursor(spot.variant, map->record.map);
  // An unchanged hover is neither rewritten nor logged again. The cursor is compared too, since
  // kind 1 changes its picture with the map number.
  if (hovered->spot == spot && hovered->cursor == cursor) return;
  *hovered = world::HoveredOperate{spot.position, spot, std::string(cursor)};
  ORV_LOG(info, kLog, "player: hover {} at {}, cursor {}", spot.variant, tile_text(spot.tile_x, spot.tile_y), cursor);
}

void walk_to_operate_switch(engine::World& world) {
  bool& done = world.local<bool>();
  if (done) return;
  const auto* time = world.get_resource<engine::Time>();
  auto* control = world.get_resource_mut<HeroControl>();
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (time == nullptr || control == nullptr || map == nullptr) return;
  // Returning before the flag is set means another try on the next run; past this point the one
  // attempt is spent, whatever its outcome.
  if (time->elapsed_secs < 10.0f || !control->path.empty()) return;
  done = true;
  const char* text = std::getenv("ORV_OPERATE");
  if (text == nullptr || !dev::acts_here(world, "ORV_OPERATE")) return;
  const auto wanted = parse_operate_switch(text);
  if (!wanted) {
    ORV_LOG(info, kLog, "player: ORV_OPERATE \"{}\" is not x,y; ignored", text);
    return;
  }
  const auto& grid = map->terrain.attributes;
  // Column by column from the lowest corner, so the first match wins: for "10,20" tile 9,19 is
  // tried before 10,20 itself.
  for (std::int32_t dx = -1; dx <= 1; ++dx) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      const std::int32_t x = wanted->first + dx, y = wanted->second + dy;
      if (x < 0 || y < 0 || x > 255 || y > 255) continue;
      const std::size_t at = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
      // Tile 10,20 is entry 10 + 256 * 20 = 5130. A grid too short for the tile counts as blocked,
      // like an attribute of 2 or more.
      if (at >= grid.size() || grid[at] >= 2) continue;
      for (const world::SeatSpot& spot : map->seats) {
        if (spot.tile_x != x || spot.tile_y != y) continue;
        walk_to_operate_now(world, operate_spot_of(spot, operate_cursor(spot.variant, map->record.map)));
        return;
      }
    }
  }
}

}  // namespace orv::player
