/*
 * Finds the hero, the clock and the walk grid for the cast code, giving an empty or zero result
 * when they are absent, and starts cast actions on a model. The action functions overwrite the
 * model's playback state at once, so callers decide beforehand whether it may be interrupted.
 */
#include "skills/casting/cast_world.hpp"

#include "actors/motion/frame_rules.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::skills {

std::optional<engine::Entity> hero_entity(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<player::Player>{})) return e;
  return std::nullopt;
}

double clock_now(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs_f64 : 0.0;
}

player::WalkGrid map_grid(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (map == nullptr) return {};
  return {map->terrain.attributes, map->record.map};
}

void play_cast_action(assets::Animated& model, std::uint64_t action, float speed) {
  // The blend has to take the old action and frame before the next lines overwrite them.
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = static_cast<std::size_t>(action);
  model.frame = 0.0f;
  model.speed = speed;
  model.looping = false;
  model.hold_frame = 0.0f;
  model.held_still.reset();
}

void play_skill_cast(assets::Animated& model, std::uint16_t skill, std::uint64_t action, float speed) {
  play_cast_action(model, action, speed);
  // The loop back is set last, because play_cast_action resets the playback fields.
  actors::set_cast_loop_back(model, skill);
}

}  // namespace orv::skills
