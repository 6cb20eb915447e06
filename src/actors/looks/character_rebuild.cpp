/*
 * Applies an actor's look and tile to what is drawn: mesh parts, carry flags and the motions for
 * standing, walking, running, attacking and dying. The rebuild works out the safe flag first,
 * since weapon placement and motion set both follow from it, then swaps the model, then writes the
 * motions. The other functions keep no state of their own: they read a grid bit, end a walk on its
 * last tile, fan out arrow directions and join a path.
 */
#include "actors/looks/character_rebuild.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "paths/folders.hpp"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace orv::actors {

std::string data_path(std::string_view relative) { return (paths::data_dir() / std::string(relative)).string(); }

// Rows are 256 tiles wide, so tile (3, 2) reads byte 3 + 256 * 2 = 515. The range test comes
// before the unsigned casts, which would turn a negative coordinate into a huge index.
bool safe_tile(const terrain::Terrain& terrain, Tile tile) {
  const auto [x, y] = tile;
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const std::size_t at = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
  return at < terrain.attributes.size() && (terrain.attributes[at] & 1) != 0;
}

void rebuild_player_parts(assets::AssetContext& ctx, engine::Commands& commands, const terrain::Terrain& terrain,
                          std::uint16_t map, engine::Entity entity, Actor& actor, assets::Animated& model,
                          bool ring_skin) {
  if (!look_present(actor.look)) return;
  const bool safe = safe_tile(terrain, actor.tile);
  actor.on_safe_tile = safe;
  const bool plain = safe && !is_event_map(map);
  actor.weapons_on_back = weapons_on_back(safe, model.action, map);
  const GearLook gear = gear_of(actor.look);
  if (actor.kind == ActorKind::Player && !ring_skin) {
    // The old mesh entities go even if the build below fails, which is why the failure branch
    // empties the lists kept for them.
    for (engine::Entity e : model.entities) commands.entity(e).despawn();
    const GearLook worn = is_castle_map(map) ? castle_costume(gear, actor.body) : gear;
    if (auto built = spawn_player_model_parts(ctx, commands, entity, actor.body, actor.stage, worn,
                                              actor.weapons_on_back)) {
      // The whole record is replaced below, so playback is copied over first; otherwise the
      // animation would lose its place on a gear change.
      built->action = model.action;
      built->speed = model.speed;
      built->frame = model.frame;
      built->looping = model.looping;
      built->hold_frame = model.hold_frame;
      built->blend = model.blend;
      model = std::move(*built);
    } else {
      model.entities.clear();
      model.parts.clear();
      model.look_layers.clear();
      model.texture_keys.clear();
    }
  }
  // The motions follow the gear really worn, not the castle costume.
  const MotionSet set = motion_set_on_map(map, actor.body, gear, safe, plain);
  actor.idle = {set.idle.action, set.idle.speed, actor.idle.extra};
  actor.walk = {set.walk.action, set.walk.speed, actor.walk.extra};
  actor.run = {set.run.action, set.run.speed, actor.run.extra};
  actor.attack = {set.attack.action, set.attack.speed, actor.attack.extra};
  actor.die = {231, 11.25f, actor.die.extra};
}

std::pair<bool, float> stop_walk_here(Actor& actor, engine::Transform& transform, const terrain::Terrain& terrain,
                                      bool siege_war_on) {
  const Tile end = actor.path.empty() ? actor.tile : actor.path.back();
  // At 100 units to a tile, tile (10, 20) has its centre at (1050, 2050).
  const glm::vec2 centre((static_cast<float>(end.first) + 0.5f) * 100.0f, (static_cast<float>(end.second) + 0.5f) * 100.0f);
  const float d = glm::length(glm::vec2(transform.translation.x, transform.translation.y) - centre);
  if (actor.path.empty() && d < 1.0f) {
    transform.translation.x = centre.x;
    transform.translation.y = centre.y;
    return {false, d};
  }
  actor.tile = end;
  actor.path.clear();
  // The negated less-than makes a NaN distance snap too. From 600 units, six tiles, the actor is
  // set down at terrain height; nearer, it glides.
  if (is_trap_class(actor, siege_war_on) || !(d < 600.0f)) {
    transform.translation = glm::vec3(centre, terrain::terrain_height_at(terrain, centre.x, centre.y));
  } else {
    actor.glide = 0.6f;
  }
  return {true, d / 100.0f};
}

std::vector<glm::vec2> volley_directions(const GearLook& gear, glm::vec3 from, glm::vec3 to) {
  glm::vec2 dir(to.x - from.x, to.y - from.y);
  const float l = glm::length(dir);
  // Coinciding or non-finite points give no direction, so +y stands in and nothing is divided by
  // zero.
  dir = l > 0.0f && std::isfinite(l) ? dir / l : glm::vec2(0.0f, 1.0f);
  const bool four = gear[kRightHand].is(4, 18) || gear[kRightHand].is(4, 19) || gear[kLeftHand].is(4, 22);
  const std::vector<float> angles = four ? std::vector<float>{5, 15, -5, -15} : std::vector<float>{-15, 0, 15};
  std::vector<glm::vec2> out;
  for (float a : angles) {
    const float r = glm::radians(a), c = std::cos(r), s = std::sin(r);
    // Positive angles turn counter-clockwise: from (0, 1), 15 degrees gives about (-0.26, 0.97).
    out.emplace_back(dir.x * c - dir.y * s, dir.x * s + dir.y * c);
  }
  return out;
}

}  // namespace orv::actors
