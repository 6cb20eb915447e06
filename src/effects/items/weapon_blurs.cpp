/*
 * Draws the trail behind a swung weapon as a band of point pairs held in world space, newest
 * first. Each frame trail_weapon_blurs collects the characters whose action leaves a trail, spawns
 * a band for those without one, feeds the bands of those still swinging and shrinks the rest until
 * they can be removed. Feeding samples the two hand bones at several animation frames between the
 * last one seen and the current one, so a fast swing stays curved at low frame rates.
 * push_blur_trail later turns a band into quads that fade towards its old end.
 */
#include "effects/items/weapon_blurs.hpp"
#include "effects/log_target.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace orv::effects {
namespace {

// Caps the posing work when a long frame or a slow animation speed would ask for far more samples.
constexpr std::size_t kBlurMostSteps = 20;

HandRecord blur_hand_of(const player::WornSlot& slot) { return {slot.index, slot.group, slot.level, 0, slot.state}; }

// A character whose weapon leaves a trail this frame.
struct BlurSource {
  engine::Entity entity{};
  WeaponTrail trail;
  // The shared pose is filled in by a second pass, after all sources are collected.
  SwingPose pose;
  engine::Transform place;
};

// One effect tick of the animation, in frames.
float blur_tick_frames(float speed) { return speed / 25.0f; }

}  // namespace

// The number of samples for this frame. With one point per step it is a single sample when a tick
// is due, otherwise none. Else it is the ticks' worth of animation passed, times the points per
// step: at speed 25 a tick is one frame, so going from frame 4 to 6 with 3 points gives 6. An
// animation that wrapped back gives a negative value, which becomes 1.
std::size_t blur_step_count(std::uint64_t points_per_step, float f0, float frame, float speed, std::uint32_t ticks_due) {
  if (points_per_step == 1) return ticks_due >= 1 ? 1 : 0;
  const float k = (frame - f0) / std::max(blur_tick_frames(speed), 0.01f) * static_cast<float>(points_per_step);
  // Converting NaN or infinity to an integer is undefined, so these are settled before the cast.
  if (!std::isfinite(k)) return k > 0.0f ? kBlurMostSteps : 1;
  return static_cast<std::size_t>(std::clamp(std::round(k), 1.0f, static_cast<float>(kBlurMostSteps)));
}

void feed_blur(Blur& blur, const WeaponTrail& trail, const SwingPose& pose, const engine::Transform& place,
               std::uint32_t ticks_due, std::vector<glm::mat4>& bones) {
  // A new action starts one tick's worth of frames back, not at the old action's frame.
  const float f0 = blur.action == pose.action ? blur.last_frame
                                              : std::max(pose.frame - blur_tick_frames(pose.speed), 0.0f);
  const std::size_t k = blur_step_count(trail.segments, f0, pose.frame, pose.speed, ticks_due);
  const glm::mat4 to_world = place.matrix();
  const std::uint64_t top_bone = std::max(trail.bone_a, trail.bone_b);
  // Only the two hand bones are read: their chains are posed, sharing the key arcs between the
  // samples. Per thread, as posing elsewhere.
  thread_local BoneChains chains;
  // The chains persist between calls on a thread, so they are aimed again for each band's model
  // and bones. Without a model nothing is sampled, but the band still ages below.
  if (pose.model != nullptr) aim_bone_chains(chains, *pose.model, std::array<std::size_t, 2>{trail.bone_a, trail.bone_b});
  for (std::size_t i = 1; i <= k && pose.model != nullptr; ++i) {
    const float f = f0 + (pose.frame - f0) * static_cast<float>(i) / static_cast<float>(k);
    const glm::mat4* bone_a = nullptr;
    const glm::mat4* bone_b = nullptr;
    // The shared pose is used only when f equals the current frame bit for bit. If rounding leaves
    // f slightly off, the bones are simply posed at f.
    if (pose.now != nullptr && std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(pose.frame)) {
      bone_a = pose_bone(*pose.now, trail.bone_a);
      bone_b = pose_bone(*pose.now, trail.bone_b);
    } else {
      pose_bone_chains(bones, chains, *pose.model, pose.action, f);
      // Checking the higher of the two bone numbers covers both lookups.
      if (top_bone < bones.size()) bone_a = &bones[trail.bone_a], bone_b = &bones[trail.bone_b];
    }
    if (bone_a == nullptr || bone_b == nullptr) break;
    // The two edge points lie on the y axes of their bones, at the trail's start and end
    // distances.
    const glm::vec4 a = *bone_a * glm::vec4(0.0f, trail.start, 0.0f, 1.0f);
    const glm::vec4 b = *bone_b * glm::vec4(0.0f, trail.end, 0.0f, 1.0f);
    // Points are stored in world space, so the band stays where the weapon passed while the
    // character moves on.
    blur.points.push_front({glm::vec3(to_world * a), glm::vec3(to_world * b)});
  }
  // The oldest pairs are at the back, so the cut takes those.
  if (blur.points.size() > kBlurMostPairs) blur.points.resize(kBlurMostPairs);
  blur.colour = trail.colour;
  blur.texture = trail.texture;
  blur.action = pose.action;
  blur.last_frame = pose.frame;
  // Each due tick also removes one old pair: three samples in a tick lengthen the band by two.
  for (std::uint32_t n = 0; n < ticks_due && !blur.points.empty(); ++n) blur.points.pop_back();
}

// Takes two old pairs per tick and returns true once fewer than two remain, too few for a quad.
// Seven pairs with 2 ticks due leave 3; one more tick leaves 1 and ends the band.
bool shrink_blur(Blur& blur, std::uint32_t ticks_due) {
  const std::size_t gone = std::min<std::size_t>(blur.points.size(), 2u * static_cast<std::size_t>(ticks_due));
  blur.points.erase(blur.points.end() - static_cast<std::ptrdiff_t>(gone), blur.points.end());
  return blur.points.size() < 2;
}

void push_blur_trail(BatchGeometry& out, const Blur& blur, glm::vec3 origin) {
  const std::size_t count = blur.points.size();
  if (count < 2) return;
  const float l = static_cast<float>(count);
  auto colour_of = [&](std::size_t j) {
    // The fade comes before the clamp, so a colour above 1 stays full for longer: 2.0 over four
    // pairs gives 1, 1, 1, 0.5.
    const glm::vec3 c = glm::clamp(blur.colour * ((l - static_cast<float>(j)) / l), 0.0f, 1.0f);
    return glm::vec4(c, 1.0f);
  };
  // Each pair's corners, colour and u are worked out once, for the quads on both sides of it,
  // and the quads written in place.
  BatchGeometry::Room room = out.take(count - 1);
  auto it = blur.points.begin();
  glm::vec3 a0 = it->a - origin;
  glm::vec3 b0 = it->b - origin;
  glm::vec4 c0 = colour_of(0);
  float u0 = 0.0f;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    ++it;
    const glm::vec3 a1 = it->a - origin;
    const glm::vec3 b1 = it->b - origin;
    // Dividing by the pair count keeps u below 1: four pairs give 0, 0.25, 0.5 and 0.75.
    const float u1 = static_cast<float>(i + 1) / l;
    const glm::vec4 c1 = colour_of(i + 1);
    room.put({a0, b0, b1, a1}, {{{u0, 1.0f}, {u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}}}, c0, c1);
    a0 = a1;
    b0 = b1;
    c0 = c1;
    u0 = u1;
  }
}

void trail_weapon_blurs(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  const std::uint32_t ticks_due = clock != nullptr ? clock->ticks_due : 0;

  // 1. The sources: the hero first, then the actors.
  std::vector<BlurSource> sources;
  for (auto [e, model, place, hero] : world.query<const assets::Animated, const engine::Transform, const player::Player>()) {
    const auto trail = weapon_trail_texture(model.action, {blur_hand_of(hero.worn[0]), blur_hand_of(hero.worn[1])},
                                            model.speed);
    if (trail) sources.push_back({e, *trail, {model.model.get(), model.action, model.frame, model.speed}, place});
  }
  for (auto [e, model, place, actor] : world.query<const assets::Animated, const engine::Transform, const actors::Actor>()) {
    const auto trail = weapon_trail_for(actor, model.action, model.frame, model.speed);
    if (trail) sources.push_back({e, *trail, {model.model.get(), model.action, model.frame, model.speed}, place});
  }
  // Each trailing character's shared pose at its frame: the last sample of a frame lands on it.
  BodyPoses& poses = world.init_resource<BodyPoses>();
  for (BlurSource& s : sources) {
    if (const auto* model = world.get<assets::Animated>(s.entity); model != nullptr && model->model) {
      s.pose.now = &plain_pose_of(poses, s.entity, *model);
    }
  }
  // The returned pointer leads into sources, which must not grow after this.
  auto source_of = [&](engine::Entity e) -> const BlurSource* {
    const auto it = std::ranges::find(sources, e, &BlurSource::entity);
    return it != sources.end() ? &*it : nullptr;
  };

  // 2. A band for every source that has none; it is first sampled next frame.
  std::vector<engine::Entity> banded;
  for (auto [e, blur] : world.query<const Blur>()) banded.push_back(blur.source);
  auto commands = world.commands();
  for (const BlurSource& s : sources) {
    if (std::ranges::find(banded, s.entity) != banded.end()) continue;
    Blur blur;
    blur.source = s.entity;
    blur.texture = s.trail.texture;
    blur.colour = s.trail.colour;
    blur.action = s.pose.action;
    // Set one tick back so that the first feeding has a stretch of animation to sample.
    blur.last_frame = std::max(s.pose.frame - blur_tick_frames(s.pose.speed), 0.0f);
    commands.spawn(std::move(blur));
    // Stops a second source with the same entity from getting another band in this loop.
    banded.push_back(s.entity);
    ORV_LOG(info, kLog, "effects: {} trails {} on action {} ({} a tick)", s.entity, s.trail.texture, s.pose.action,
            s.trail.segments);
  }

  // 3. Feed the bands of characters still swinging; shrink the others and drop the spent ones.
  std::vector<glm::mat4>& bones = world.local<std::vector<glm::mat4>>();
  // A character that swings again before its band is spent has the same band fed further. One that
  // has gone has no source, so its band shrinks away like any other.
  for (auto [e, blur] : world.query<Blur>()) {
    if (const BlurSource* s = source_of(blur.source)) {
      feed_blur(blur, s->trail, s->pose, s->place, ticks_due, bones);
    } else if (shrink_blur(blur, ticks_due)) {
      commands.entity(e).despawn();
    }
  }
}

void add_weapon_blur_systems(engine::App& app) {
  app.add_systems(engine::Update, trail_weapon_blurs).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
