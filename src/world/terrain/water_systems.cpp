// Moving water: the water tiles' rippling texture coordinates and sliding textures, and the open
// sea of folder 25 rebuilt around the hero every frame.
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "shell/switches.hpp"
#include "world/components.hpp"
#include "world/material_changes.hpp"
#include "world/options.hpp"
#include "world/systems.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/terrain/water.hpp"

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace orv::world {

namespace {

// ORV_WATER_AT's offset in seconds, read once (0 when it does not parse).
double water_offset() { return shell::orv_water_at(); }

// One static instance serves all runs, hence the lock. Starting at the lowest double lets the
// first line through at once.
struct WaterLog {
  std::mutex mutex;
  double last = std::numeric_limits<double>::lowest();
};

}  // namespace

// Moves the v coordinates of rippling meshes along a sine of the water clock. Without enhanced
// effects, frames between two steps return before any mesh is touched.
void ripple_water(engine::World& world) {
  float& timer = world.local<float>();
  if (!ripple_due(timer, world.resource<engine::Time>().delta_secs, enhanced_effects(world))) return;
  const double clock = world.resource<engine::Time>().elapsed_secs_f64 + water_offset();
  const float phase = ripple_phase(clock);
  {
    // Whether the variable is set is asked on every run: the clock lines follow it.
    static WaterLog log;
    std::lock_guard lock(log.mutex);
    if (shell::switch_present("ORV_WATER_AT") && clock - log.last >= 0.5) {
      log.last = clock;
      ORV_LOG(info, "orv_client::world", "world: water clock {:.3f} s, ripple phase {:.4f}", clock, phase);
    }
  }
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (meshes == nullptr) return;
  for (auto [e, mesh, ripple] : world.query<const engine::Mesh3d, const Ripple>()) {
    engine::Mesh* m = meshes->get_mut(mesh.mesh);
    if (m == nullptr) continue;
    // The two lists may differ in length; vertices without both a base coordinate and a phase are
    // not moved.
    const std::size_t n = std::min(ripple.base_uvs.size(), ripple.phases.size());
    m->uv0.resize(m->positions.size());
    for (std::size_t i = 0; i < n && i < m->uv0.size(); ++i) {
      // Each value starts from the stored base, not from the last result, so the offset never
      // builds up.
      m->uv0[i] = glm::vec2(ripple.base_uvs[i].x, ripple_v(ripple.base_uvs[i].y, ripple.phases[i], phase));
    }
  }
}

// Elapsed 1.5 s with no offset and 8 frames gives t = 37.5, so frame 37 mod 8 = 5, next 6 and a
// fade of 0.5 when cross-fading. With a single frame, next is that same frame.
WaterFrame water_frame(double elapsed, double offset, std::size_t frames, bool crossfade) {
  WaterFrame out;
  if (frames == 0) return out;
  const double t = (elapsed + offset) * 25.0;
  // An offset of "nan" or "inf" names no frame (and no whole number to take a frame from).
  if (!std::isfinite(t)) return out;
  const double whole = std::floor(t);
  const double n = static_cast<double>(frames);
  double k = std::fmod(whole, n);
  // A negative offset can make the time negative, and fmod then returns a value below 0; with 8
  // frames, -3 becomes 5.
  if (k < 0.0) k += n;
  out.frame = static_cast<std::size_t>(k) % frames;
  out.next = (out.frame + 1) % frames;
  out.fade = crossfade ? static_cast<float>(t - whole) : 0.0f;
  out.shown = true;
  return out;
}

// Puts the current frame on the base overlay and the following one on the twin, with weights that
// sum to 1: a fade of 0.25 gives 0.75 and 0.25. If either material is absent or no frame can be
// named, both keep what they had.
void caustics_crossfade(engine::World& world) {
  const Caustics* water = world.get_resource<Caustics>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (water == nullptr || materials == nullptr || !water->base || !water->twin) return;
  const WaterFrame f = water_frame(world.resource<engine::Time>().elapsed_secs_f64, water_offset(),
                                   water->frames.size(), enhanced_effects(world));
  if (!f.shown) return;
  // Both overlays add their light: the base fades out as the twin with the next frame fades in.
  // Stepping, the twin adds nothing.
  const float a = 1.0f - f.fade;
  set_texture_and_colour(*materials, *water->base, water->frames[f.frame], engine::Color::linear_rgba(a, a, a, 1.0f));
  set_texture_and_colour(*materials, *water->twin, water->frames[f.next],
                         engine::Color::linear_rgba(f.fade, f.fade, f.fade, 1.0f));
}

// Feeds and steps the wave field on maps of folder 25; elsewhere it empties the field, so old
// waves do not show up on the next sea.
void move_sea_waves(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  SeaWaves& waves = world.init_resource<SeaWaves>();
  const bool sea = map != nullptr && map->record.folder == 25;
  // The boss fights' ripples join the sea's waves; without a sea they are dropped.
  if (auto* ripples = world.get_resource<WaterRipples>(); ripples && !ripples->list.empty()) {
    WaterRipples& taken = world.resource_mut<WaterRipples>();
    if (sea) take_ripples(waves, taken);
    else taken.list.clear();
  }
  if (!sea) {
    reset_sea_waves(waves);
    return;
  }
  const auto hero = hero_translation(world);
  // Without a hero the field pauses; queued waves wait for the next step.
  if (!hero) return;
  step_sea_waves(waves, world.resource<engine::Time>().delta_secs, glm::vec2(*hero));
}

// Computes one surface from the hero's position and the current wave grid, then builds a whole new
// mesh from it for each Sea entity.
void wave_sea(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (map == nullptr || map->record.folder != 25 || world.count<Sea>() == 0) return;
  const auto hero = hero_translation(world);
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (!hero || meshes == nullptr) return;
  // Plain elapsed time: the offset used for the tile ripple and the water frames does not move the
  // sea.
  const double t_ms = world.resource<engine::Time>().elapsed_secs_f64 * 1000.0;
  const SeaWaves& waves = world.init_resource<SeaWaves>();
  SeaSurface& surface = world.local<SeaSurface>();
  build_sea_surface(surface, glm::vec2(*hero), t_ms, current_waves(waves));
  SeaLayer& layer = world.local<SeaLayer>();
  for (auto [e, mesh, sea] : world.query<const engine::Mesh3d, const Sea>()) {
    build_sea_layer(layer, surface, glm::vec2(*hero), sea.layer == 1);
    engine::Mesh m;
    m.positions = layer.positions;
    m.normals = layer.normals;
    m.uv0 = layer.uvs;
    m.colors = layer.colours;
    m.indices = sea_indices();
    // Stored under the handle the entity already holds, so its component needs no change.
    meshes->insert(mesh.mesh, std::move(m));
  }
}

// Slides the listed materials along u, one full texture width per period. At 50 s with a period of
// 20 s the phase is 2.5 - 2 = 0.5; on map 30 it becomes -0.5, the other direction.
void scroll_tile_uv(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  const SlidingTileMaterials* sliding = world.get_resource<SlidingTileMaterials>();
  if (map == nullptr || sliding == nullptr || sliding->materials.empty()) return;
  const float period = map->record.map == 8 ? 40.0f : map->record.map == 42 ? 50.0f : 20.0f;
  const double t = world.resource<engine::Time>().elapsed_secs_f64;
  float phase = static_cast<float>(t / period - std::floor(t / period));
  if (map->record.map == 30) phase = -phase;
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (materials == nullptr) return;
  const engine::UvTransform wanted{glm::mat2(1.0f), glm::vec2(phase, 0.0f)};
  for (const MaterialHandle& h : sliding->materials) {
    const engine::StandardMaterial* m = materials->get(h);
    // Comparing first avoids mutable access to materials that already have the wanted offset.
    if (m != nullptr && !(m->uv_transform == wanted)) materials->get_mut(h)->uv_transform = wanted;
  }
}

}  // namespace orv::world
