// Per-frame systems over the built map: doors, bobbing objects, the ground-hiding switch and the ground rebuilt when the tile flags changed.
#include "assets/asset_context.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/visibility.hpp"
#include "menu/menu_options.hpp"
#include "world/components.hpp"
#include "world/objects/doors.hpp"
#include "world/options.hpp"
#include "world/systems.hpp"
#include "world/terrain/ground.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>

namespace orv::world {

// Without a MenuOptions resource the answer is false.
bool enhanced_effects(const engine::World& world) {
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  return options && options->enhanced_looks;
}

void swing_doors(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (map == nullptr || map->record.folder != 3) return;
  float& acc = world.local<float>();
  // Runs before the hero check, so the accumulator, which persists between frames, is also updated
  // on frames without a hero.
  const std::uint32_t ticks = door_ticks(acc, world.resource<engine::Time>().delta_secs);
  const auto hero = hero_translation(world);
  if (!hero) return;
  for (auto [e, tf, door] : world.query<engine::Transform, const MapObject>()) {
    if (!is_door_type(door.type)) continue;
    const std::int32_t rest_angle = door_rest_angle(door.angles.z);
    const glm::vec3 rest = door.translation;
    // The current pose is read back from the transform, so a closing door carries on from where it
    // stands, while the rest pose comes from the unchanging MapObject.
    DoorPose pose{tf.translation, door_yaw(tf.rotation, door.angles)};
    // Measured from the rest place, so the door's own movement does not change whether the hero is
    // in reach.
    const float dist = glm::distance(glm::vec2(*hero), glm::vec2(rest));
    if (dist < kDoorReach) {
      if (ticks > 0) world.write(audio::SfxAt{std::string(door_sound(door.type)), rest});
      pose = door_near(door.type, rest_angle, rest, pose, dist);
    } else {
      // One step per tick ties closing to elapsed time rather than frame rate; with no ticks the
      // pose is kept.
      for (std::uint32_t i = 0; i < ticks; ++i) pose = door_close_tick(rest_angle, rest, pose);
    }
    tf.translation = pose.translation;
    tf.rotation = door_rotation(door.angles, pose.yaw);
  }
}

void bob_floating_objects(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (map == nullptr || map->record.folder != 32) return;
  const float d = world.resource<engine::Time>().elapsed_secs * 1000.0f * 0.0024f;
  for (auto [e, tf, object] : world.query<engine::Transform, const MapObject>()) {
    if (object.type != 27) continue;
    // The phase depends on position, so objects in different places need not move together. At
    // (100, -200) the sum is -4.9, which wraps to 5.1.
    float p = std::fmod(0.013f * object.translation.x + 0.031f * object.translation.y, 10.0f);
    if (p < 0.0f) p += 10.0f;
    // Computed from the placed height instead of the last frame's, so errors do not build up. At d
    // = 0 the offset is zero.
    tf.translation.z = object.translation.z + 3.125f * (std::cos(p) - std::cos(p + d));
  }
}

void hide_ground(engine::World& world) {
  const bool hidden = world.init_resource<GroundHidden>().hidden;
  const engine::Visibility wanted = hidden ? engine::Visibility::Hidden : engine::Visibility::Inherited;
  std::size_t changed = 0;
  // Checked on every run, so ground meshes spawned while the ground is hidden get hidden too.
  for (auto [e, vis] : world.query<const engine::Visibility>(engine::With<Ground>{})) {
    if (vis != wanted) {
      world.set_if_neq(e, wanted);
      changed += 1;
    }
  }
  bool& logged = world.local<bool>();  // starts as "drawn"
  // Logs a change of state, or further meshes hidden while already hidden, but not each frame.
  if (logged != hidden || (hidden && changed > 0)) {
    logged = hidden;
    ORV_LOG(info, "orv_client::world", "world: ground {} ({} meshes)", hidden ? "hidden" : "drawn", changed);
  }
}

void rebuild_ground(engine::World& world) {
  const TerrainMap* current = world.get_resource<TerrainMap>();
  if (current == nullptr || !current->terrain.changed) return;
  TerrainMap* map = &world.resource_mut<TerrainMap>();
  auto ctx = assets::asset_context(world, "rebuild_ground");
  if (!ctx) return;
  // Cleared only once the context exists; an earlier return leaves the flag set and the rebuild is
  // tried again on the next run.
  map->terrain.changed = false;
  auto cmd = world.commands();
  // The old meshes are collected before the new batches are built, so the replacements are not
  // despawned with them.
  for (auto [e] : world.query<>(engine::With<Ground>{})) cmd.entity(e).despawn();
  build_terrain_batches(cmd, *ctx, map->terrain, map->record, map->root);
}

}  // namespace orv::world
