/*
 * Turns the pointer into a ray in game coordinates, follows it to the ground and decides which
 * actor, ground item or gate it means and which wiki page that thing has. The path runs from
 * pointer_ray through world_under_ray, which yields a WorldHit, to world_pick_of, which yields
 * label, target and tile offset. feed_look_up_hover takes the first two steps as well, but writes
 * the result into the hover resources. A WorldHit carries entity ids, so its readers look the
 * components up again and allow for their absence. Target and has_page are separate answers: a
 * thing can have an address while its page is held back.
 */
#include "wiki/world_pick.hpp"

#include "actors/messages/actor_messages.hpp"
#include "combat_core/hovered.hpp"
#include "drops/drops.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "items/item_def.hpp"
#include "items/item_names.hpp"
#include "shell/content.hpp"
#include "siege_war/siege_war.hpp"
#include "web/item_page.hpp"
#include "web/lookup.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "wiki/log_target.hpp"
#include "world/maps/map_records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace orv::wiki {
namespace {

// Both views in this table point at string literals, so the view summon_page hands out stays valid
// for the whole run.
struct SummonPage {
  std::uint16_t monster;
  std::string_view page;
};
// The array size must match the rows: with a size too large, the spare rows would be zero-filled
// and answer class 0 with an empty page name.
constexpr std::array<SummonPage, 7> kSummonPages{{{10, "summon-sterrick.html"},
                                                  {20, "summon-frost-brute.html"},
                                                  {21, "summon-assassin.html"},
                                                  {26, "summon-goblin.html"},
                                                  {32, "summon-stone-golem.html"},
                                                  {150, "summon-ember-hound.html"},
                                                  {151, "summon-soldier.html"}}};

bool is_player(const actors::Actor& a) { return a.kind == actors::ActorKind::Player; }
// Actors in either state are left out of both the tile search and the body test, so a pick cannot
// land on them.
bool vanishing(const actors::Actor& a) { return a.dying || a.quiet; }

// A summoned creature shows its summon guide: the two summon-only classes always, the others
// while they have an owner (the two event bosses 700 and 701 carry one too and keep their page).
bool summoned(const actors::Actor& a) {
  // Class 26 without an owner gives false and keeps its monster page; with an owner it gives true
  // and leads to summon-goblin.html. True does not promise a guide: an owned class missing from
  // kSummonPages still falls back to its monster page.
  const std::uint16_t c = a.class_number;
  return c == 150 || c == 151 || (a.owner && c != 700 && c != 701);
}

// The larger of the two axis distances, so "at most 1" means the 3x3 block with its corners: (5,
// 5) to (6, 6) is 1.
std::int32_t chebyshev(glm::ivec2 a, glm::ivec2 b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

glm::ivec2 actor_tile(const actors::Actor& a) { return {a.tile.first, a.tile.second}; }
// Clamped before the cast, because a large unsigned coordinate would otherwise turn negative:
// 4294967295 becomes 2147483647.
glm::ivec2 drop_tile(const drops::Drop& d) {
  return {static_cast<std::int32_t>(std::min<std::uint32_t>(d.tile_x, INT32_MAX)),
          static_cast<std::int32_t>(std::min<std::uint32_t>(d.tile_y, INT32_MAX))};
}

// Whose body box the ray enters first: only big (scaled) monsters stand out of their tile.
std::optional<engine::Entity> body_under_ray(engine::World& world, const GameRay& ray) {
  // Slab test: for each actor box, the ray's stretches between the three pairs of faces are
  // intersected, and the box whose remaining stretch starts nearest wins. The siege state is read
  // once, before the loop, as it decides whether class 216 counts.
  const bool siege = siege_war::crown_open();
  std::optional<engine::Entity> best;
  float nearest = std::numeric_limits<float>::infinity();
  for (auto [e, a, t] : world.query<const actors::Actor, const engine::Transform>()) {
    if (vanishing(a) || is_player(a)) continue;
    const std::uint16_t c = a.class_number;
    if ((c >= 100 && c <= 110) || c == 204 || (c == 216 && !siege)) continue;
    const float s = t.scale.x;
    // Written as a negated comparison so that a NaN scale is skipped too.
    if (!(s > 1.05f)) continue;
    const glm::vec3 p = t.translation;
    // The box grows with the scale and stands on the actor's position, reaching further to the low
    // side than to the high one. At scale 2 and x = 1000 it spans 880 to 1100, and it is 300 units
    // high.
    const glm::vec3 lo{p.x - 60.0f * s, p.y - 60.0f * s, p.z}, hi{p.x + 50.0f * s, p.y + 50.0f * s, p.z + 150.0f * s};
    float entry = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    bool miss = false;
    for (int axis = 0; axis < 3 && !miss; ++axis) {
      const float o = ray.origin[axis], d = ray.direction[axis];
      // A ray parallel to these faces never crosses them, and dividing by zero could yield NaN. It
      // misses when its origin lies outside the pair; otherwise this axis sets no limit.
      if (d == 0.0f) {
        miss = o < lo[axis] || o > hi[axis];
        continue;
      }
      float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
      // A negative direction meets the high face first; the swap keeps t1 as the way in and t2 as
      // the way out.
      if (t1 > t2) std::swap(t1, t2);
      entry = std::max(entry, t1);
      exit = std::min(exit, t2);
    }
    // The stretches do not overlap when exit comes before entry, and a negative exit puts the
    // whole box behind the ray's origin.
    if (miss || exit < entry || exit < 0.0f) continue;
    // An origin inside the box has a negative entry, which counts as distance 0. On equal
    // distances the body found first stays.
    const float distance = std::max(entry, 0.0f);
    if (distance < nearest) {
      nearest = distance;
      best = e;
    }
  }
  return best;
}

// Used for the debug line in world_under_ray. The view may point into the actor's own name, so it
// must not outlive that component.
std::string_view pick_name(engine::World& world, std::optional<engine::Entity> e) {
  if (!e) return "nothing";
  const auto* a = world.get<actors::Actor>(*e);
  return a ? std::string_view(a->name) : std::string_view("an item");
}

}  // namespace

std::optional<std::string_view> summon_page(std::uint16_t monster_class) {
  for (const SummonPage& s : kSummonPages)
    if (s.monster == monster_class) return s.page;
  return std::nullopt;
}

// The order of the tests matters: NPCs must be sorted out before the last line, which would give
// them a monster page, and a summon without a guide has to reach that line.
std::optional<WikiTarget> actor_wiki_target(const actors::Actor& actor) {
  if (is_player(actor)) return PlayerPage{actor.index};
  if (actors::is_npc(actor)) return std::nullopt;
  if (summoned(actor))
    if (auto page = summon_page(actor.class_number)) return GuidePage{std::string(*page)};
  return MonsterPage{actor.class_number};
}

// Follows the same branches as actor_wiki_target, so a change to one needs the same change in the
// other. A plain monster with no tier, or with tier 0 or 3, passes at once; tier 2, say, passes
// only if content_enabled(2) does.
bool actor_has_page(const actors::Actor& actor) {
  if (is_player(actor)) return true;
  if (actors::is_npc(actor)) return false;
  if (summoned(actor) && summon_page(actor.class_number)) return true;
  const std::optional<std::uint8_t> tier = actors::monster_content_tier(actor.class_number);
  return !tier || *tier == 0 || *tier == 3 || shell::content_enabled(*tier);
}

// The first match in span order wins, not the nearest. For tile (10, 10) the centre is (10.5,
// 10.5), and a gate at (12, 12.5) is exactly 2.5 away and still counts.
std::optional<std::uint16_t> gate_at(std::span<const mapview::MapMark> marks, glm::ivec2 tile) {
  const glm::vec2 centre{static_cast<float>(tile.x) + 0.5f, static_cast<float>(tile.y) + 0.5f};
  for (const mapview::MapMark& m : marks)
    if (m.gate && glm::length(m.pos - centre) <= 2.5f) return m.target;
  return std::nullopt;
}

std::optional<GameRay> pointer_ray(engine::World& world) {
  const auto window_entity = engine::primary_window(world);
  const auto* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  if (!window || !window->cursor_position) return std::nullopt;
  const auto camera = engine::sole_active_camera_3d(world);
  if (!camera) return std::nullopt;
  const auto ray = engine::viewport_to_world(camera->computed, camera->transform, *window->cursor_position);
  if (!ray) return std::nullopt;
  // The actors and the ground stand in the map root's frame, which is game coordinates.
  glm::mat4 to_map(1.0f);
  // Without a living map root that has a global transform, the matrix stays the identity and the
  // ray keeps its world coordinates.
  if (const auto* map = world.get_resource<world::TerrainMap>(); map && world.alive(map->root))
    if (const auto* global = world.get<engine::GlobalTransform>(map->root)) to_map = glm::inverse(global->matrix);
  GameRay out;
  // The origin is a point (w = 1) and takes the map root's translation; the direction below uses w
  // = 0 and takes only rotation and scale.
  out.origin = glm::vec3(to_map * glm::vec4(ray->origin, 1.0f));
  const glm::vec3 d = glm::vec3(to_map * glm::vec4(ray->direction, 0.0f));
  const float length = glm::length(d);
  // Stops a zero or NaN length before the division. The unit length matters to ground_point, whose
  // steps are 20 units only along a normalised direction.
  if (!(length > 0.0f)) return std::nullopt;
  out.direction = d / length;
  return out;
}

// Gives back the sample itself, not the exact crossing, so the point can lie up to one step past
// the surface. An origin already at or below the ground is returned as it is, and the last sample
// lies 19,980 units along the ray.
std::optional<glm::vec3> ground_point(const orv::terrain::Terrain& terrain, const GameRay& ray) {
  for (int j = 0; j < 1000; ++j) {
    const glm::vec3 p = ray.origin + ray.direction * (20.0f * static_cast<float>(j));
    if (p.z <= orv::terrain::terrain_height_at(terrain, p.x, p.y)) return p;
  }
  return std::nullopt;
}

// The order of preference is an actor on the ground tile, a big body the ray crosses, an item on
// the tile, the best actor around it, then the best item around it. A ray that meets no ground
// gives no hit at all, even if it crosses a body.
std::optional<WorldHit> world_under_ray(engine::World& world, const GameRay& ray) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return std::nullopt;
  const std::optional<glm::vec3> ground = ground_point(map->terrain, ray);
  if (!ground) return std::nullopt;
  WorldHit hit;
  hit.tile = {orv::terrain::tile_of(ground->x), orv::terrain::tile_of(ground->y)};

  // The 3x3 tiles around: off-tile after on-tile, monsters before players, then the nearest.
  using Key = std::tuple<int, int, std::int64_t>;
  // Keys compare from left to right and the smaller wins: a monster on a diagonal tile, (1, 0, 2),
  // beats a player right beside the pointer's tile, (1, 1, 1). Equal keys keep the entity found
  // first.
  std::optional<std::pair<Key, engine::Entity>> best_actor, best_drop;
  const auto key_of = [&](glm::ivec2 t, int player) {
    const std::int64_t dx = t.x - hit.tile.x, dy = t.y - hit.tile.y;
    return Key{t == hit.tile ? 0 : 1, player, dx * dx + dy * dy};
  };
  for (auto [e, a] : world.query<const actors::Actor>()) {
    if (vanishing(a) || chebyshev(actor_tile(a), hit.tile) > 1) continue;
    const Key k = key_of(actor_tile(a), is_player(a) ? 1 : 0);
    if (!best_actor || k < best_actor->first) best_actor = {k, e};
  }
  for (auto [e, d] : world.query<const drops::Drop>()) {
    if (chebyshev(drop_tile(d), hit.tile) > 1) continue;
    const Key k = key_of(drop_tile(d), 0);
    if (!best_drop || k < best_drop->first) best_drop = {k, e};
  }
  const bool actor_on = best_actor && std::get<0>(best_actor->first) == 0;
  const bool drop_on = best_drop && std::get<0>(best_drop->first) == 0;
  if (actor_on) {
    hit.actor = best_actor->second;
    return hit;
  }
  if (const std::optional<engine::Entity> body = body_under_ray(world, ray)) {
    const auto* a = world.get<actors::Actor>(*body);
    // Worked out for the log line alone: what the 3x3 search would have picked had no body been in
    // the way.
    const std::optional<engine::Entity> found =
        drop_on ? std::optional(best_drop->second)
                : best_actor ? std::optional(best_actor->second) : best_drop ? std::optional(best_drop->second) : std::nullopt;
    ORV_LOG(debug, kLog, "wiki: the pointer is on {}'s body, {} tiles off the ground it meets (the 3x3 there: {})", a->name,
            chebyshev(actor_tile(*a), hit.tile), pick_name(world, found));
    // hit.tile stays the ground tile behind the body, so the offset world_pick_of computes can be
    // several tiles long.
    hit.actor = body;
    return hit;
  }
  if (drop_on) hit.drop = best_drop->second;
  else if (best_actor) hit.actor = best_actor->second;
  else if (best_drop) hit.drop = best_drop->second;
  return hit;
}

// An item without a definition still gets a pick, under the general translated label.
WikiPick item_pick(const items::Item& item) {
  WikiPick pick;
  pick.label = items::item_def(item.group, item.index) ? items::item_name(item) : std::string(i18n::tr("wiki.item"));
  pick.target = item_wiki_target(item, false);
  pick.has_page = web::item_kind_has_page(item.group, item.index);
  return pick;
}

WikiPick world_pick_of(engine::World& world, const WorldHit& hit) {
  WikiPick pick;
  if (hit.actor)
    if (const auto* a = world.get<actors::Actor>(*hit.actor)) {
      pick.label = a->name;
      pick.target = actor_wiki_target(*a);
      pick.tile = actor_tile(*a);
      pick.has_page = actor_has_page(*a);
      const auto* hovered = world.get_resource<combat::Hovered>();
      // Set when the hover resource already holds this very entity, which feed_look_up_hover
      // arranges for actors that have a page.
      pick.named_elsewhere = hovered && hovered->entity == hit.actor;
    }
  if (hit.drop)
    if (const auto* d = world.get<drops::Drop>(*hit.drop)) {
      if (d->item) {
        // Replaces the whole pick, so the tile and the flags have to be set after it.
        pick = item_pick(*d->item);
      } else {
        pick.label = std::string(i18n::tr("wiki.pelk"));
        pick.target = GuidePage{"guide-pelk.html"};
        pick.has_page = true;
      }
      pick.tile = drop_tile(*d);
      pick.named_elsewhere = true;
    }
  // Gates come last, and only for bare ground. The pick keeps the pointer's own tile, so its
  // offset is zero.
  if (!hit.actor && !hit.drop) {
    pick.tile = hit.tile;
    const auto* map = world.get_resource<world::TerrainMap>();
    const auto* served = world.get_resource<mapview::Served>();
    if (map && served)
      if (auto it = served->cache.find(map->record.map); it != served->cache.end())
        if (const std::optional<std::uint16_t> to = gate_at(it->second, hit.tile)) {
          const auto record = world::map_name(*to);
          // A map with no record or an empty display name falls back to the general gate label.
          pick.label = record && !record->display_name.empty() ? std::string(record->display_name) : std::string(i18n::tr("wiki.gate"));
          pick.target = MapPage{*to};
          pick.has_page = true;
        }
  }
  pick.in_world = true;
  // Needs the final tile, so it follows all the branches: an item at (11, 9) with the pointer on
  // (10, 10) gives (1, -1).
  pick.offset = pick.tile - hit.tile;
  return pick;
}

// The early returns leave both hover resources untouched. Past them both are written on each run,
// empty or not, so a thing the pointer has left does not stay hovered.
void feed_look_up_hover(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  if (!lookup || !lookup->on) return;
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over && over->value) return;
  std::optional<WorldHit> hit;
  if (const std::optional<GameRay> ray = pointer_ray(world)) hit = world_under_ray(world, *ray);
  std::optional<engine::Entity> actor;
  // An actor without a page, such as an NPC, is not made the hovered one.
  if (hit && hit->actor)
    if (const auto* a = world.get<actors::Actor>(*hit->actor); a && actor_has_page(*a)) actor = hit->actor;
  std::optional<drops::HoveredDrop::Item> drop;
  if (hit && hit->drop)
    if (const auto* d = world.get<drops::Drop>(*hit->drop)) drop = drops::HoveredDrop::Item{d->index, d->tile_x, d->tile_y};
  world.init_resource<combat::Hovered>().entity = actor;
  world.init_resource<drops::HoveredDrop>().item = drop;
}

}  // namespace orv::wiki
