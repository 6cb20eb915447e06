// The sandstorm layers: kept filling the view in front of the camera, scrolled by the wind and
// slid against the hero's steps as seen on screen, so the sand stays put in the world.
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/window/window.hpp"
#include "upright_core/upright.hpp"
#include "world/options.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orv::ambience {
namespace {

struct DriftState {
  // Zero stands for "never logged", so the first run with sand logs at once and later ones wait
  // ten seconds.
  float logged_at = 0.0f;
  std::optional<glm::vec3> last_hero;
  float travel = 0.0f;
};

// Wraps into one texture repeat. fmod keeps the sign, so -0.25 needs the added 1 to become 0.75.
float frac(float x) {
  float f = std::fmod(x, 1.0f);
  if (f < 0.0f) f += 1.0f;
  return f;
}

struct Split {
  glm::vec3 scale{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 translation{0.0f};
};
// Takes a matrix apart by its columns: the lengths give the scale, the normalized columns the
// rotation. A zero-length axis is divided by 1 instead, which keeps NaN out of the quaternion.
Split split(const glm::mat4& m) {
  Split s;
  s.translation = glm::vec3(m[3]);
  s.scale = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  const auto safe = [](float v) { return v > 0.0f ? v : 1.0f; };
  s.rotation = glm::normalize(glm::quat_cast(
      glm::mat3(glm::vec3(m[0]) / safe(s.scale.x), glm::vec3(m[1]) / safe(s.scale.y), glm::vec3(m[2]) / safe(s.scale.z))));
  return s;
}

}  // namespace

// A view 1080 high gives 2.25. Heights under 480 and non-finite ones give 1, so the grains never
// get coarser than the layer's own repeat.
float sand_grains(float ui_height) {
  if (!std::isfinite(ui_height)) return 1.0f;
  return std::max(1.0f, ui_height / 480.0f);
}

void sandstorm_drift(engine::World& world) {
  const std::optional<engine::Entity> camera = find_camera(world);
  if (!camera) return;
  const auto* projection = world.get<engine::Projection>(*camera);
  if (!projection || !projection->is_perspective()) return;
  auto& state = world.local<DriftState>();
  if (world.count<Sand>() == 0) {
    // Forgetting the hero here makes the next storm start with a zero step, not with the whole
    // distance walked since the last one.
    state.last_hero.reset();
    return;
  }
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  const bool enhanced = world::enhanced_effects(world);
  float strength = 1.0f, wind = 1.0f;
  if (enhanced) {
    const double utc = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The day is cut off in double, because a float holding seconds since the epoch moves in steps
    // of 128 s. A day is exactly 576 cycles of 150 s, so the cycle keeps its phase over midnight.
    const float e = storm_envelope(static_cast<float>(std::fmod(utc, 86400.0)), 150.0f);
    strength = 1.0f + 0.2f * e;
    wind = 1.0f + 0.8f * e;
  }
  // The interface's height: upright, the top view's, which is all the game is seen in.
  float ui_height = 480.0f;
  if (auto w = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    const engine::WindowResolution& r = std::get<1>(*w).resolution;
    ui_height = upright::logical_size(r.physical_width, r.physical_height, r.effective_scale()).y;
  }
  const float grains = sand_grains(ui_height);
  if (state.logged_at == 0.0f || time->elapsed_secs - state.logged_at >= 10.0f) {
    ORV_LOG(info, kLog,
            "ambience: sandstorm {} strength {:.2f} wind {:.2f}, anchored to the world (the hero's steps carried it {:.2f} "
            "views), grains x{:.2f} repeats",
            enhanced ? "cycling on the UTC clock" : "steady (vanilla)", strength, wind, state.travel, grains);
    state.logged_at = time->elapsed_secs > 0.0f ? time->elapsed_secs : 1e-6f;
  }

  const engine::PerspectiveProjection& lens = projection->perspective;
  float dx = 0.0f, dy = 0.0f;
  const std::optional<Hero> hero = find_hero(world);
  const auto* eye = world.get<engine::GlobalTransform>(*camera);
  if (hero && eye) {
    glm::mat4 root(1.0f);
    if (const auto* map = world.get_resource<world::TerrainMap>())
      if (const auto* g = world.get<engine::GlobalTransform>(map->root)) root = g->matrix;
    const Split r = split(root);
    const Split c = split(eye->matrix);
    // Camera position and axes are brought into the map root's frame, where the hero's translation
    // is taken to be.
    const glm::vec3 p = glm::vec3(glm::inverse(root) * glm::vec4(c.translation, 1.0f));
    const glm::quat turn = glm::inverse(r.rotation) * c.rotation;
    const glm::vec3 right = turn * glm::vec3(1, 0, 0), up = turn * glm::vec3(0, 1, 0);
    const glm::vec3 h = hero->transform.translation;
    glm::vec3 delta = state.last_hero ? h - *state.last_hero : glm::vec3(0.0f);
    state.last_hero = h;
    // A leap of over 300 units in one run counts as a jump, not a step. last_hero is already
    // updated, so the next step is measured from the new place.
    if (glm::length(delta) > 300.0f) delta = glm::vec3(0.0f);
    const float d = std::max(glm::length(p - h), 1.0f);
    const float view = 2.0f * d * std::tan(lens.fov / 2.0f);
    // Steps become fractions of the view at the hero's distance: with a view 2000 high and aspect
    // 1.5, 30 units to the right are 0.01. The vertical one is negated because V grows downwards.
    dx = glm::dot(right, delta) / (lens.aspect_ratio * view);
    dy = -glm::dot(up, delta) / view;
    state.travel += std::sqrt(dx * dx + dy * dy);
  }

  // The view's height at a depth of 2 * near, where the quad is placed, so the unit mesh fills the
  // view exactly.
  const float l = 4.0f * lens.near * std::tan(lens.fov / 2.0f);
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  for (auto [e, sand, place, mat] :
       world.query<Sand, engine::Transform, const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
    place = engine::Transform::from_translation({0.0f, 0.0f, -2.0f * lens.near});
    place.scale = glm::vec3(lens.aspect_ratio * l, l, 1.0f);
    const glm::vec2 repeat = sand.second ? sand.uv_repeat * grains : sand.uv_repeat;
    // Speed grows with the repeat, so finer grains still cross the screen at the same pace.
    const float speed = sand.second ? sand.speed * grains : sand.speed;
    // Speed is in repeats per millisecond: 0.001 over a 16 ms frame moves the texture by 0.016.
    sand.offset.x = frac(dx * repeat.x + speed * (time->delta_secs * 1000.0f) * wind + sand.offset.x);
    sand.offset.y = frac(dy * repeat.y + sand.offset.y);
    if (!materials) continue;
    if (engine::StandardMaterial* m = materials->get_mut(mat.material)) {
      m->uv_transform = engine::UvTransform::from_scale_translation(repeat, sand.offset);
      m->base_color = engine::Color{strength, strength, strength, 1.0f};
    }
  }
}

}  // namespace orv::ambience
