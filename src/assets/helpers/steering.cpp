/*
 * Steers flying effects by turning heading and pitch separately toward a target in limited steps,
 * and works out where a raven flies from its owner's posed model. Both angles go through the same
 * angle helper and the same turn limit, and the wobble is added after that limit. The steering
 * keeps its state in the caller's record between steps, while the raven part only reads its input.
 */
#include "assets/helpers/steering.hpp"

#include <cmath>

namespace orv::assets {

namespace {

constexpr float kDegrees = 57.29578f;

// The angle of (a, b) in the steering's convention: 90 + atan(b / a) turned half round for a < 0.
float steering_angle(float a, float b, float when_a_zero_b_negative, float when_a_zero, float when_b_zero_a_negative,
                     float when_b_zero) {
  // Catches a near-zero divisor before the division below; when both parts are near zero this line
  // decides.
  if (std::fabs(a) < 0.0001f) return b < 0.0f ? when_a_zero_b_negative : when_a_zero;
  if (std::fabs(b) < 0.0001f) return a < 0.0f ? when_b_zero_a_negative : when_b_zero;
  // A positive a gives 0 to 180 and a negative one 180 to 360: (1, 1) gives 135 and (-1, 1) gives
  // 225.
  float angle = std::atan(b / a) * kDegrees + 90.0f;
  if (a < 0.0f) angle += 180.0f;
  return angle;
}

}  // namespace

float turn_toward(float current, float target) {
  // Adds one turn only, enough for the slightly negative angles that the wobble and the fixed
  // pitch of -5 leave behind.
  if (current < 0.0f) current += 360.0f;
  const float r = current + 10.0f;
  const float t = current - 10.0f;
  if (current < 180.0f) {
    if (target >= r && target < current + 180.0f) return r;
    if (t >= 0.0f && (target >= current + 180.0f || target < t)) return t;
    // The short way down across zero: from 5 toward 350 this gives 355.
    if (t < 0.0f && target >= current + 180.0f && target < t + 360.0f) return t + 360.0f;
    return target;
  }
  const float h = current - 180.0f;
  if (target < t && target >= h) return t;
  if (r < 360.0f && (target < h || target >= r)) return r;
  // The short way up across 360: from 355 toward 10 this gives 5.
  if (r >= 360.0f && target < h && target >= r - 360.0f) return r - 360.0f;
  return target;
}

void face_towards_target(SteeredState& s, std::optional<glm::vec3> new_target, int a, int b, float base_height) {
  if (new_target) s.target = *new_target;
  const float dx = s.target.x - s.position.x;
  const float dy = s.target.y - s.position.y;
  float heading = steering_angle(dx, dy, 0.0f, 180.0f, 270.0f, 90.0f);
  if (heading < 0.0f) heading += 360.0f;
  const float v = turn_toward(s.heading, heading);

  // Aims 80 units above the target. With the aim point 100 higher and 100 away, the helper gives
  // 45 and the wanted pitch is 315; with it 100 lower the pitch is 45, so angles just below 360
  // climb and small positive ones descend.
  const float c = s.target.z + 80.0f - s.position.z;
  const float f = -std::sqrt(dx * dx + dy * dy);
  float wanted = 360.0f - steering_angle(c, f, 0.0f, 180.0f, 270.0f, 90.0f);
  if (wanted < 0.0f) wanted += 360.0f;
  const float d = turn_toward(s.pitch, wanted);

  // The wobble comes on top of the 10-degree limit and fades over later steps. From rest, b = 5
  // adds 4 degrees to the heading now and carries 3.2 into the next step.
  const glm::vec2 w{s.wobble.x + 0.2f * static_cast<float>(a), s.wobble.y + 0.8f * static_cast<float>(b)};
  s.pitch = d + w.x;
  s.heading = v + w.y;
  s.wobble = {0.6f * w.x, 0.8f * w.y};

  // Overrides the pitch to climb or descend back into the height band. The position is not changed
  // here; the caller has to move the effect.
  if (s.position.z < base_height + 100.0f) {
    s.pitch = -5.0f;
    s.wobble.x = 0.0f;
  } else if (s.position.z > base_height + 400.0f) {
    s.pitch = 5.0f;
    s.wobble.x = 0.0f;
  }
}

std::optional<RavenPose> raven_follow_pose(const RavenOwner& owner, const engine::Transform& transform,
                                           const Animated& model, std::span<const std::uint8_t> attributes) {
  const WornSlot& first = owner.slots[0];
  if (first.presence == -1 || first.state == 2 || first.group != 13 || first.index != 5) return std::nullopt;

  // The point starts at the owner's own position, which stands when the model is absent or has
  // fewer than 38 bones.
  RavenPose pose{transform, owner.entity, transform.translation, false, false};
  if (model.model && model.model->bones.size() >= 38) {
    std::vector<glm::mat4> bones = bmd::bone_matrices(*model.model, model.action, model.frame, pose_blend(model));
    apply_root(model.root, bones);
    // A fixed offset in the space of bone 37, carried into the world by the owner's scale, then
    // rotation, then translation.
    const glm::vec4 p = bones[37] * glm::vec4(-10.0f, 0.0f, 10.0f, 1.0f);
    pose.point = transform.translation + transform.rotation * (transform.scale * glm::vec3(p));
  }
  const WornSlot& second = owner.slots[1];
  pose.second_slot = second.state != 2 && second.group == 13 && second.index == 4;
  // Tested while still signed, because a negative tile would become a huge index. Tile (3, 2)
  // reads entry 515.
  if (owner.tile_x >= 0 && owner.tile_x <= 255 && owner.tile_y >= 0 && owner.tile_y <= 255) {
    const std::size_t at = static_cast<std::size_t>(owner.tile_x) + 256u * static_cast<std::size_t>(owner.tile_y);
    pose.on_marked_tile = at < attributes.size() && (attributes[at] & 1u) != 0;
  }
  return pose;
}

}  // namespace orv::assets
