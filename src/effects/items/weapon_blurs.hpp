#pragma once
// Motion-blur bands behind swung weapons: while a character's swing leaves a trail, pairs of
// points on its weapon-hand bones are sampled along the animation into a Blur entity of its own;
// old pairs age out each tick, and a band whose character stopped swinging shrinks away. The
// batch draw turns every band into a strip of quads.
#include "effects/items/bone_points.hpp"
#include "effects/items/weapon_trail.hpp"
#include "effects/machinery/body_poses.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine
namespace orv::bmd {
struct BmdModel;
}

namespace orv::effects {

struct BatchGeometry;

// One sampled pair: the world point on bone a, then the one on bone b.
struct BlurPair {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
};

inline constexpr std::size_t kBlurMostPairs = 30;

// A weapon's band, one entity per trailing character (it carries nothing else).
struct Blur {
  std::deque<BlurPair> points;  // newest first
  engine::Entity source{};      // the character whose weapon leaves it
  std::string_view texture;     // a static path, copied from the trail every update
  std::uint64_t action = 0;     // the character's action at the last update
  float last_frame = 0.0f;      // its animation frame at the last update
  glm::vec3 colour{1.0f};
};

// The character's animation as the band reads it.
struct SwingPose {
  const bmd::BmdModel* model = nullptr;
  std::uint64_t action = 0;
  float frame = 0.0f;
  float speed = 0.0f;  // frames a second
  // The character's shared plain pose, aimed at this action and frame, when at hand: the sample
  // that falls on the frame itself is read from it.
  LazyPose* now = nullptr;
};

// How many pairs to sample between frames f0 and f: one a frame with a tick due for a trail of one
// point per step; else the animation progress in ticks times the points per step, 1..20.
std::size_t blur_step_count(std::uint64_t points_per_step, float f0, float frame, float speed, std::uint32_t ticks_due);

// One frame of a band whose character still trails: samples new pairs at the front (none when the
// model lacks a bone), keeps the newest 30, takes over the trail's look and the pose, then lets
// `ticks_due` of the oldest pairs go. `bones` is scratch memory.
void feed_blur(Blur& blur, const WeaponTrail& trail, const SwingPose& pose, const engine::Transform& place,
               std::uint32_t ticks_due, std::vector<glm::mat4>& bones);

// One frame of a band whose character stopped: two pairs a tick go. True when it is spent (fewer
// than two pairs left).
bool shrink_blur(Blur& blur, std::uint32_t ticks_due);

// The band as quads between consecutive pairs, fading toward the oldest pair; positions relative
// to `origin`. Nothing for fewer than two pairs.
void push_blur_trail(BatchGeometry& out, const Blur& blur, glm::vec3 origin);

// System (main effect set): the bands of the hero and of every actor swinging a trailing weapon.
void trail_weapon_blurs(engine::World& world);
void add_weapon_blur_systems(engine::App& app);

}  // namespace orv::effects
