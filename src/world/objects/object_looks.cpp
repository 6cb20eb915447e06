// Per-frame looks of the built map: swaying grass, cloud sprites, roofs, shared animated sets with
// their near and far meshes, the moving looks, and the relighting of objects under frame lights.
#include "world/objects/object_looks.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/materials.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/log_target.hpp"
#include "world/objects/clouds.hpp"
#include "world/objects/object_classes.hpp"
#include "world/objects/placement.hpp"
#include "world/objects/seats.hpp"
#include "world/options.hpp"
#include "world/systems.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/grass.hpp"
#include "world/terrain/ground.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/xorshift.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::world {

namespace {
constexpr float kStep = 0.04f;
}  // namespace

float roof_target(std::uint32_t folder, std::uint8_t v) {
  if (folder == 1 && v == 4) return 0.0f;
  if (folder == 3 && (v == 3 || v > 9)) return 0.0f;
  return 1.0f;
}

float roof_step(float opacity, float target, float dt) {
  // A full fade takes 0.8 seconds; with dt = 0.1 an opacity of 1 falls to 0.875.
  const float step = 1.25f * dt;
  return opacity < target ? std::min(opacity + step, target) : std::max(opacity - step, target);
}

bool advance_shared_frame(SharedAnim& set, float dt, std::uint32_t key_count) {
  set.accumulator += dt;
  if (set.accumulator < kStep) return false;
  // The remainder carries over, so speed does not depend on the frame rate. An accumulator of 0.09
  // keeps about 0.01 and moves the frame by 0.08 x 25 = 2 keys at 25 frames per second.
  const float rest = std::fmod(set.accumulator, kStep);
  set.frame += (set.accumulator - rest) * set.frames_per_second;
  set.accumulator = rest;
  const float n = static_cast<float>(std::max<std::uint32_t>(key_count, 1));
  // With 10 keys, frame 11.5 wraps to 1.5. One call counts a single loop even if a long step
  // passed several.
  if (set.frame >= n) {
    set.frame = std::fmod(set.frame, n);
    set.count += 1;
  }
  return true;
}

std::size_t sled_dog_action(std::uint32_t loops) {
  // The draw comes from the loop count alone, so no generator state is kept and sets with equal
  // counts choose the same action.
  std::uint32_t x = (loops * 0x9E3779B9u) ^ 0x2545F4F6u;
  x = xorshift32(x);
  return unit_draw(x) < 0.03125f ? 1 : 0;
}

bool wake_near(glm::vec2 object, glm::vec2 hero) { return glm::distance(object, hero) < 2400.0f; }

float look_draw(std::uint32_t entry_seed, std::uint32_t tick_seed) {
  // Equal seeds give the same draw, so a look holds its value for as long as the tick seed stays
  // the same, while entries with different seeds vary independently.
  return unit_draw(xorshift32(entry_seed ^ tick_seed));
}

float look_level(const MovingLook& l, float r, float t) {
  switch (l.pulse) {
    case 0: return l.p1;
    case 2: return l.p1 + r * (l.p2 - l.p1);
    // A random flash: with p1 = 4, p2 = 0.2, p3 = 1, a draw of 0.2 gives 0.2 + 4 x 0.8 x 0.2 =
    // 0.84, while a draw of 0.25 or more gives darkness.
    case 3: return l.p1 * r < 1.0f ? l.p2 + l.p1 * (l.p3 - l.p2) * r : 0.0f;
    // A sine around p3 with amplitude p2. The entry's phase times p4 is added to the time in
    // milliseconds before p1 scales both, so p4 acts as milliseconds per degree.
    default: return l.p3 + l.p2 * std::sin(l.p1 * (l.phase_degrees * l.p4 + t));
  }
}

glm::vec2 slide_offset(const MovingLook& l, float t) {
  // The negated test also catches a NaN period, and no division by zero can follow.
  if (!(l.period_ms > 0.0f)) return glm::vec2(0.0f);
  const float m = std::floor(t / l.period_ms) * l.period_ms;
  // With t = 2500, a period of 1000 and speed 0.0003, m is 2000 and the offset is 0.6 + 0.15 =
  // 0.75. std::fmod keeps the sign, so a negative speed gives offsets from above -1 up to 0.
  auto axis = [&](float speed) { return std::fmod(std::fmod(speed * m, 1.0f) + speed * (t - m), 1.0f); };
  return {axis(l.u_speed), axis(l.v_speed)};
}

float curtain_stretch(float phase_degrees, float t) {
  const float ph = phase_degrees * 0.0174532924f;
  // The two sines add at most 0.1 either way, so the scale stays between 0.8 and 1.0.
  return 0.9f + 0.07f * std::sin(0.0009f * t + ph) + 0.03f * std::sin(2.0f * ph + 0.0023f * t);
}

glm::vec3 relight_multiplier(std::uint16_t type) { return type_tint(type); }

glm::vec3 relight_add(glm::vec3 ground, float light_add, glm::vec3 multiplier, float boost, glm::vec3 baked) {
  // Only the surplus over the baked light counts: ground 0.6, light_add 0.1, multiplier 1, boost
  // 0.2 and baked 0.5 give 0.4. Ground darker than the baked light gives 0, since an additive
  // overlay cannot darken.
  return glm::max((ground + light_add) * multiplier + boost - baked, glm::vec3(0.0f));
}

glm::vec3 relight_vertex_colour(glm::vec3 baked, glm::vec3 add, float shade) {
  // The overlay is added to an object already drawn with its baked colour, so only the difference
  // of the two clamped colours is returned. Baked 0.6, add 0.5 and shade 1.2 give 1 - 0.72 = 0.28,
  // and the sum stops at full brightness.
  return glm::min((baked + add) * shade, glm::vec3(1.0f)) - glm::min(baked * shade, glm::vec3(1.0f));
}

// ---- systems -----------------------------------------------------------------------------------

void sway_grass(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  const auto hero = hero_translation(world);
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (map == nullptr || !hero || meshes == nullptr || world.count<Sway>() == 0) return;
  const float t = world.resource<engine::Time>().elapsed_secs;
  // Remembers the last state between frames so that the log line appears on a change and not every
  // frame.
  bool& lit = world.local<bool>();
  const bool lit_now = !dynamic_light_empty(map->dynamic);
  if (lit_now != lit) {
    lit = lit_now;
    ORV_LOG(info, kLog, "world: grass takes the ground's frame light ({} lit vertices)", map->dynamic.points.size());
  }
  const bool raw = orv_raw_light();
  for (auto [e, mesh, sway] : world.query<const engine::Mesh3d, const Sway>()) {
    // Grass out of reach keeps the positions and colours last written to its mesh.
    if (glm::distance(sway.centre, glm::vec2(*hero)) > kGrassSwayReach) continue;
    engine::Mesh* m = meshes->get_mut(mesh.mesh);
    if (m == nullptr) continue;
    // The rest, top and column arrays run in parallel, one entry per vertex, and both mesh arrays
    // are sized to match before they are filled.
    const std::size_t n = sway.rest.size();
    m->positions.resize(n);
    m->colors.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
      glm::vec3 p = sway.rest[v];
      // Only top vertices move, by at most 10 units along y, so the blades stay rooted. The offset
      // is applied to the rest position and not to the last frame's, so no drift builds up; the
      // column value shifts the phase to make a wave.
      if (sway.top[v] != 0) p.y += 10.0f * std::sin(5.0f * sway.column[v] + 2.0f * t);
      m->positions[v] = p;
    }
    eased_ground_light(*map, sway.grid, m->colors, raw);
  }
}

void animate_clouds(engine::World& world) {
  const CloudMaterials* materials = world.get_resource<CloudMaterials>();
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (materials == nullptr || map == nullptr || world.count<Cloud>() == 0) return;
  // The enhanced setting affects clouds on folder 11 alone; elsewhere it is ignored here.
  const bool enhanced = map->record.folder == 11 && enhanced_effects(world);
  auto& [announced, was_enhanced, stepped] = world.local<std::tuple<bool, bool, bool>>();
  if (!announced || was_enhanced != enhanced) {
    announced = true;
    was_enhanced = enhanced;
    ORV_LOG(info, kLog, "world: Velisse clouds {}", enhanced ? "kept and brighter (enhanced)" : "as vanilla");
  }
  const auto& time = world.resource<engine::Time>();
  const float t = time.elapsed_secs, dt = time.delta_secs;
  const float t_ms = t * 1000.0f;
  const auto* root_tf = world.get<engine::GlobalTransform>(map->root);
  const glm::mat4 root = root_tf ? root_tf->matrix : glm::mat4(1.0f);
  const glm::quat root_rotation = glm::quat_cast(root);
  // Filled from the first active, valid 3D camera that is not an overlay. Without one it stays
  // empty, so no cloud's last_seen is renewed and the facing uses an identity camera rotation.
  std::optional<glm::mat4> clip_from_world;
  glm::quat camera_rotation(1.0f, 0.0f, 0.0f, 0.0f);
  for (auto [e, cam, computed, tf] :
       world.query<const engine::Camera, const engine::ComputedCamera, const engine::GlobalTransform>(
           engine::With<engine::Camera3d>{}, engine::Without<engine::OverlayCamera>{})) {
    if (!cam.is_active || !computed.valid) continue;
    clip_from_world = computed.clip_from_view * glm::inverse(tf.matrix);
    camera_rotation = glm::quat_cast(tf.matrix);
    break;
  }
  // Material changes are collected here and inserted after the loop, so no component is inserted
  // while the query is being walked.
  std::vector<std::pair<engine::Entity, MaterialHandle>> swaps;
  for (auto [e, cloud, tf, vis, mat] :
       world.query<Cloud, engine::Transform, engine::Visibility, const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    if (clip_from_world) {
      const glm::vec4 c = *clip_from_world * root * glm::vec4(cloud.emitter, 1.0f);
      // A point behind the camera has w at or below 0, and dividing by a negative w would mirror
      // it into the visible range.
      if (c.w > 0.0f) {
        const glm::vec3 ndc = glm::vec3(c) / c.w;
        if (std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f && ndc.z >= 0.0f && ndc.z <= 1.0f) cloud.last_seen = t;
      }
    }
    // A cloud whose last_seen is not finite has not been in view yet; the flag tells cloud_level
    // so, because the elapsed time is then meaningless.
    cloud.level = cloud_level(cloud.level, t - cloud.last_seen, std::isfinite(cloud.last_seen), enhanced, dt);
    const std::int32_t step = cloud_step(cloud.level);
    // A row or step outside the material table leaves the cloud's current material in place.
    if (cloud.row < materials->rows.size() && step >= 0 &&
        static_cast<std::size_t>(step) < materials->rows[cloud.row].size()) {
      const MaterialHandle& wanted = materials->rows[cloud.row][static_cast<std::size_t>(step)];
      if (!(mat.material == wanted)) swaps.emplace_back(e, wanted);
    }
    if (step >= 4 && !stepped) {
      stepped = true;
      ORV_LOG(info, kLog, "world: {} clouds fade in and out over {} steps",
              map->record.folder == 11 ? "Velisse" : "Zaldrin Castle", 8);
    }
    vis = step == 0 ? engine::Visibility::Hidden : engine::Visibility::Inherited;
    // Speed is in degrees per second: speed 30 and start angle 10 give 70 degrees after 2 seconds.
    const float angle = (cloud.speed * t_ms / 1000.0f + cloud.start_angle) * 0.0174532924f;
    const glm::quat facing = camera_rotation * glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
    // The inverse of the root's rotation cancels what the map root applies to its children, so the
    // sprite ends up facing the camera in world space.
    tf.rotation = glm::inverse(root_rotation) * facing;
    // The cloud bobs 20 units up and down about its height, once in about 31 seconds, with
    // start_distance shifting its phase.
    tf.translation = glm::vec3(cloud.base, cloud.height + 20.0f * std::sin((cloud.start_distance + t_ms) / 5000.0f));
  }
  for (const auto& [e, m] : swaps) world.insert(e, engine::MeshMaterial3d<engine::StandardMaterial>{m});
}

void fade_roofs(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (map == nullptr || materials == nullptr || world.count<Roof>() == 0) return;
  float target = 1.0f;
  // A hero off the map's grid stands under no roof.
  if (const auto hero = hero_translation(world)) {
    const std::int32_t tx = orv::terrain::tile_of(hero->x), ty = orv::terrain::tile_of(hero->y);
    // A negative tile wraps to a huge index here, so the index may only be used after the range
    // tests below. Rows follow y, so tile (3, 2) is index 515.
    const std::size_t i = static_cast<std::size_t>(ty) * 256 + static_cast<std::size_t>(tx);
    if (tx >= 0 && tx <= 255 && ty >= 0 && ty <= 255 && i < map->terrain.layer1.size()) {
      target = roof_target(map->record.folder, map->terrain.layer1[i]);
    }
  }
  const float dt = world.resource<engine::Time>().delta_secs;
  for (auto [e, roof, mat, vis] :
       world.query<Roof, const engine::MeshMaterial3d<engine::StandardMaterial>, engine::Visibility>()) {
    // Fully opaque roofs that should stay so are skipped, which leaves their materials untouched
    // while the hero is outdoors.
    if (roof.opacity == target && !roof.hidden && target == 1.0f) continue;
    roof.opacity = roof_step(roof.opacity, target, dt);
    if (engine::StandardMaterial* m = materials->get_mut(mat.material)) {
      m->base_color.a = roof.opacity;
      // Partial opacity needs blending; once the roof is fully opaque again, the alpha mode stored
      // with it is restored.
      m->alpha_mode = roof.opacity < 1.0f ? engine::AlphaMode::Blend : static_cast<engine::AlphaMode>(roof.alpha_kind);
      m->alpha_cutoff = roof.alpha_cutoff;
    }
    // An almost clear roof is hidden outright. The fade goes on while it is hidden, so it
    // reappears once the opacity climbs back to 0.01.
    roof.hidden = roof.opacity < 0.01f;
    vis = roof.hidden ? engine::Visibility::Hidden : engine::Visibility::Inherited;
  }
}

void animate_map_objects(engine::World& world) {
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (meshes == nullptr || world.count<SharedAnim>() == 0) return;
  const float dt = world.resource<engine::Time>().delta_secs;
  const auto hero = hero_translation(world);
  // The bone and vertex buffers live across frames, so posing many sets can reuse their storage.
  std::vector<glm::mat4>& bones = world.local<std::vector<glm::mat4>>();
  orv::bmd::PosedMesh& posed = world.local<orv::bmd::PosedMesh>();
  for (auto [e, set] : world.query<SharedAnim>()) {
    if (!set.model || set.model->actions.empty()) continue;
    auto keys = [&, &set = set](std::size_t action) {
      // An action beyond the model's list falls back to its last one, and the minimum of 1 keeps
      // the frame wrap from dividing by zero.
      const auto& a = set.model->actions[std::min(action, set.model->actions.size() - 1)];
      return std::max<std::uint32_t>(shown_frames(a.key_count, a.lock_positions), 1);
    };
    // Read before the advance, which raises set.count on a wrap; the comparison below then detects
    // a finished loop.
    const std::uint32_t loops = set.count;
    if (!advance_shared_frame(set, dt, keys(set.action))) continue;
    if (set.sled_dog && set.count != loops) {
      const std::size_t next = sled_dog_action(set.count);
      if (next != set.action && next < set.model->actions.size()) {
        set.action = next;
        // The new action may have fewer keys, so the frame is wrapped to stay within it.
        set.frame = std::fmod(set.frame, static_cast<float>(keys(next)));
        ORV_LOG(info, kLog, "world: sled dog plays action {}", next);
      }
    }
    // Without a hero, every set counts as near. Otherwise one placed copy within 2400 units is
    // enough, since the copies share the same meshes.
    bool near = !hero;
    for (const glm::vec2& p : set.positions) {
      if (hero && glm::distance(p, glm::vec2(*hero)) <= 2400.0f) {
        near = true;
        break;
      }
    }
    // Distant sets skip the costly posing, but their frame has already advanced, so they rejoin at
    // the right point in the cycle.
    if (!near) continue;
    orv::bmd::bone_matrices_into(bones, *set.model, set.action, set.frame);
    for (const SetMesh& rec : set.meshes) {
      if (rec.mesh_index >= set.model->meshes.size()) continue;
      engine::Mesh* m = meshes->get_mut(rec.near);
      if (m == nullptr) continue;
      orv::bmd::pose_mesh_vertices_into(posed, set.model->meshes[rec.mesh_index], bones);
      // A pose with a different vertex count is dropped, because the mesh's other vertex data and
      // indices still refer to the old count.
      if (posed.positions.size() != m->positions.size()) continue;
      m->positions = posed.positions;
      m->normals = posed.normals;
    }
  }
}

void swap_wake_meshes(engine::World& world) {
  const auto hero = hero_translation(world);
  if (!hero) return;
  std::optional<glm::vec2>& check = world.local<std::optional<glm::vec2>>();
  // A new or altered Wake forces a check; otherwise it would keep its current mesh until the hero
  // had moved far enough.
  bool fresh = false;
  for ([[maybe_unused]] auto [e] : world.query<>(engine::Changed<Wake>{})) {
    fresh = true;
    break;
  }
  // Distances are tested again only after the hero has moved 100 units from the last checked spot,
  // so a swap can come up to that much late.
  if (check && glm::distance(*check, glm::vec2(*hero)) < 100.0f && !fresh) return;
  check = glm::vec2(*hero);
  std::vector<std::pair<engine::Entity, MeshHandle>> swaps;
  for (auto [e, mesh, wake] : world.query<const engine::Mesh3d, const Wake>()) {
    const MeshHandle& wanted = wake_near(wake.position, *check) ? wake.near : wake.far;
    // Entities already showing the wanted mesh are left alone; the others are changed after the
    // query ends.
    if (!(mesh.mesh == wanted)) swaps.emplace_back(e, wanted);
  }
  for (const auto& [e, m] : swaps) world.insert(e, engine::Mesh3d{m});
}

void animate_moving_looks(engine::World& world) {
  const MovingLooks* looks = world.get_resource<MovingLooks>();
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (looks == nullptr || materials == nullptr) return;
  const bool enhanced = enhanced_effects(world);
  auto& [announced, choice] = world.local<std::pair<bool, bool>>();
  const bool curtains = std::any_of(looks->entries.begin(), looks->entries.end(), [](const MovingLook& l) { return l.curtain; });
  if (curtains && (!announced || choice != enhanced || world.resource_changed<MovingLooks>())) {
    announced = true;
    choice = enhanced;
    ORV_LOG(info, kLog, "world: enhanced looks {}", enhanced ? "move (enhanced)" : "held still (vanilla)");
  }
  const float t = world.resource<engine::Time>().elapsed_secs * 1000.0f;
  // One seed serves all entries this frame; each mixes in its own seed for its draw.
  const std::uint32_t seed = flicker_seed(t / 1000.0f);
  for (const MovingLook& l : looks->entries) {
    const engine::StandardMaterial* current = materials->get(l.material);
    if (current == nullptr) continue;
    if (!enhanced && l.curtain) {
      const engine::Color still = engine::Color::linear_rgba(l.base.r, l.base.g, l.base.b, 1.0f);
      const engine::UvTransform identity{};
      // The material is read first and get_mut is called only when something differs, so a curtain
      // already at rest is not written again each frame.
      if (!(current->base_color == still) || !(current->uv_transform == identity)) {
        engine::StandardMaterial* m = materials->get_mut(l.material);
        m->base_color = still;
        m->uv_transform = identity;
      }
      continue;
    }
    // A blend light with neither pulse nor curtain has nothing to animate, so it is passed over
    // before its material is fetched for writing.
    if (l.pulse == -1 && l.kind == LookKind::blend_light && !l.curtain) continue;
    engine::StandardMaterial* m = materials->get_mut(l.material);
    if (l.pulse != -1) {
      // A sine pulse can dip below zero: p3 = 0.5 with p2 = 0.8 reaches -0.3, which is shown as
      // black.
      const float v = std::max(look_level(l, look_draw(l.seed, seed), t), 0.0f);
      m->base_color = engine::Color::linear_rgba(v * l.base.r, v * l.base.g, v * l.base.b, 1.0f);
    }
    if (l.kind != LookKind::blend_light) {
      m->uv_transform = engine::UvTransform{glm::mat2(1.0f), slide_offset(l, t)};
    } else if (l.curtain) {
      const float z = curtain_stretch(l.phase_degrees, t);
      // The offset 1 - z pins the edge at v = 1 while the rest stretches: with z = 0.9, v = 1
      // stays 1 and v = 0 becomes 0.1.
      m->uv_transform = engine::UvTransform{glm::mat2(1.0f, 0.0f, 0.0f, z), glm::vec2(0.0f, 1.0f - z)};
    }
  }
}

void relight_objects(engine::World& world) {
  const HoveredOperate hovered = world.get_resource<HoveredOperate>() ? world.resource<HoveredOperate>() : HoveredOperate{};
  HoveredOperate& last_hovered = world.local<HoveredOperate>();
  const bool map_changed = world.resource_changed<TerrainMap>();
  // The overlays are rebuilt only when the map resource or the hovered object changed; otherwise
  // those from the last run stay up.
  if (!map_changed && hovered == last_hovered) return;
  last_hovered = hovered;
  const TerrainMap* map = world.get_resource<TerrainMap>();
  RelitObjects* relit = world.get_resource_mut<RelitObjects>();
  const auto hero = hero_translation(world);
  if (map == nullptr || relit == nullptr || !hero) return;
  auto ctx = assets::asset_context(world, "relight_objects");
  if (!ctx) return;

  std::vector<std::uint32_t> candidates;
  auto add_tile = [&](std::int32_t x, std::int32_t y) {
    auto it = relit->by_tile.find({x, y});
    if (it != relit->by_tile.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
  };
  // Each point is a vertex index with 256 to a row, so 515 means x = 3, y = 2.
  for (const std::uint32_t p : map->dynamic.points) add_tile(static_cast<std::int32_t>(p % 256), static_cast<std::int32_t>(p / 256));
  if (hovered.position) add_tile(truncated_tile(hovered.position->x), truncated_tile(hovered.position->y));
  // The hovered tile may also be a lit one, which lists its objects twice. Without removing
  // duplicates their surplus light would be added twice.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  std::map<std::string, TileBatch>& geometry = world.local<std::map<std::string, TileBatch>>();
  geometry.clear();
  std::uint64_t strong = 0;
  float largest = 0.0f;
  const bool has_meshes = !relit->meshes.empty();
  for (const std::uint32_t index : candidates) {
    if (index >= relit->objects.size()) continue;
    const RelitObject& o = relit->objects[index];
    float boost = 0.0f;
    // Seats gain a small lift of 0.2, or 1.5 when hovered. The hovered seat is found by exact
    // equality of positions, so both must hold the same unrounded value.
    if (seat_spec(map->record.folder, o.type)) boost = hovered.position && *hovered.position == o.position ? 1.5f : 0.2f;
    const glm::vec3 add = relight_add(terrain_light_at(*map, o.position.x, o.position.y), o.light_add,
                                      relight_multiplier(o.type), boost, o.baked);
    const float top = std::max({add.r, add.g, add.b});
    // A gain under 1/255 is less than one step of an 8-bit colour channel, so no geometry is built
    // for it.
    if (top < 1.0f / 255.0f || !has_meshes) continue;
    if (top > 0.05f) {
      strong += 1;
      largest = std::max(largest, top);
    }
    const auto type_meshes = relit->meshes.find(o.type);
    if (type_meshes == relit->meshes.end()) continue;
    for (const std::uint8_t mi : o.meshes) {
      if (mi >= type_meshes->second.size()) continue;
      const RelitMesh& rm = type_meshes->second[mi];
      TileBatch& g = geometry[rm.texture];
      for (std::size_t v = 0; v < rm.positions.size(); ++v) {
        const glm::vec3 n = o.rotation * (v < rm.normals.size() ? rm.normals[v] : glm::vec3(0, 0, 1));
        // Surfaces facing up or towards +x are brightest, and none falls below 0.2. A straight-up
        // normal at scale 1 gives 2 x 0.8 + 0.4 = 2.
        const float shade = std::max((1.3f * n.x + 2.0f * n.z) * o.scale * 0.8f + 0.4f, 0.2f);
        // Vertices are stored relative to the hero, and the overlay's transform is set to the
        // hero's position to match. Changing one without the other would shift the light off its
        // objects.
        g.positions.push_back(o.rotation * (rm.positions[v] * o.scale) + o.position - *hero);
        g.uvs.push_back(v < rm.uvs.size() ? rm.uvs[v] : glm::vec2(0.0f));
        g.colours.emplace_back(relight_vertex_colour(o.baked, add, shade), 1.0f);
      }
    }
  }
  // While strong light lasts, the peaks are gathered; the first run without any logs them once and
  // resets them.
  if (strong > 0) {
    relit->burst_count = std::max(relit->burst_count, strong);
    relit->burst_add = std::max(relit->burst_add, largest);
  } else if (relit->burst_count > 0) {
    ORV_LOG(info, kLog, "world: dynamic light on up to {} objects, up to +{:.2f}", relit->burst_count, relit->burst_add);
    relit->burst_count = 0;
    relit->burst_add = 0.0f;
  }
  std::vector<std::string> paths;
  for (const auto& [p, _] : geometry) paths.push_back(p);
  // Textures that already have an overlay are included even if nothing is lit now. They then
  // receive an empty mesh, which clears the light left from the last run.
  for (const auto& [p, _] : relit->overlays) paths.push_back(p);
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  auto cmd = world.commands();
  static const TileBatch kEmpty;
  for (const std::string& path : paths) {
    const auto g = geometry.find(path);
    const TileBatch& geo = g == geometry.end() ? kEmpty : g->second;
    engine::Mesh mesh = pass_batch_mesh(geo);
    auto old = relit->overlays.find(path);
    if (old != relit->overlays.end()) {
      // The new mesh goes under the existing handle, so the overlay entity needs only its
      // transform moved to the current hero position.
      ctx->meshes.insert(old->second.mesh, std::move(mesh));
      cmd.entity(old->second.entity).insert(engine::Transform::from_translation(*hero));
      continue;
    }
    engine::StandardMaterial m;
    // Starts from a copy of the texture's ordinary material, so the changes below do not reach the
    // objects that use it.
    if (const engine::StandardMaterial* s = ctx->materials.get(assets::material_kind_for_texture(*ctx, path))) m = *s;
    // Additive blending is what relight_vertex_colour assumes: its result is the light missing
    // from the object beneath, not a finished colour.
    m.alpha_mode = engine::AlphaMode::Add;
    m.depth_bias = 3.0f;
    const MeshHandle handle = ctx->meshes.add(std::move(mesh));
    const engine::Entity e =
        cmd.spawn(engine::Mesh3d{handle}, engine::MeshMaterial3d<engine::StandardMaterial>{ctx->materials.add(std::move(m))},
                  engine::Transform::from_translation(*hero), engine::NoFrustumCulling{}, engine::ChildOf{map->root},
                  MapPart{})
            .id();
    // Remembered by texture path so that later runs reuse this entity and mesh instead of spawning
    // another.
    relit->overlays.emplace(path, Overlay{e, handle});
  }
}

}  // namespace orv::world
