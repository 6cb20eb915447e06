/*
 * Turns sampled animation keys into one model-space matrix per bone slot. For each slot,
 * pose_bone_slot samples the local key, cross-fades it, applies the head turn, multiplies by the
 * parent's finished matrix and adds the override last. Slots are filled in rising order into the
 * same list the parents are read from, so a slot depends only on lower ones. The full, partial and
 * by-value entry points share that loop and therefore agree slot for slot.
 */
#include "orv/models/posing.hpp"
#include "orv/models/posing_through.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::bmd {

SlerpArc slerp_arc(glm::quat a, glm::quat b) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b when the dot product is negative picks the
  // shorter way round.
  if (d < 0.0f) {
    b = -b;
    d = -d;
  }
  SlerpArc arc{a, b};
  // The limit is 1 - 2^-23. Above it sin_theta would be zero or too small to divide by, and a dot
  // product rounded past 1 would make acos give NaN.
  if (d > 1.0f - 1.0f / 8388608.0f) {
    arc.linear = true;
    return arc;
  }
  arc.theta = std::acos(d);
  arc.sin_theta = std::sin(arc.theta);
  return arc;
}

glm::quat slerp_along(const SlerpArc& arc, float t) {
  const glm::quat& a = arc.a;
  const glm::quat& b = arc.b;
  if (arc.linear) {
    glm::quat q = a * (1.0f - t) + b * t;
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0.0f ? q / len : a;
  }
  return (a * std::sin((1.0f - t) * arc.theta) + b * std::sin(t * arc.theta)) / arc.sin_theta;
}

glm::quat slerp_short(glm::quat a, glm::quat b, float t) { return slerp_along(slerp_arc(a, b), t); }

std::optional<SampledKey> sample_bone_key(const BmdModel& model, std::size_t bone, std::size_t action, float frame,
                                          KeyArc* arc) {
  if (bone >= model.bones.size() || !model.bones[bone]) return std::nullopt;
  if (action >= model.actions.size()) action = 0;
  if (model.actions.empty()) return std::nullopt;
  const BmdAction& act = model.actions[action];
  const bool lock = act.lock_positions;
  const auto keys = action_keys(*model.bones[bone], act);
  const std::size_t n = keys.size();
  if (n == 0) return std::nullopt;
  // With locked positions the last key is left out of the cycle: 5 keys give m = 4, so frame 3.5
  // blends key 3 with key 0 and frame 4.25 reads as 0.25.
  const std::size_t m = lock && n > 1 ? n - 1 : n;

  const float fm = static_cast<float>(m);
  float f = std::isfinite(frame) ? std::fmod(frame, fm) : 0.0f;
  if (f < 0.0f) f += fm;
  const float whole = std::floor(f);
  // Adding fm to a tiny negative remainder can round to exactly fm; the modulo then gives key 0,
  // and t is still 0 because it uses the unwrapped floor.
  std::size_t i = static_cast<std::size_t>(whole) % m;
  const std::size_t j = i + 1 == m ? 0 : i + 1;
  const float t = f - whole;

  const BoneKey& a = keys[i];
  const BoneKey& b = keys[j];
  SampledKey out;
  out.position = a.position * (1.0f - t) + b.position * t;
  // A locked action holds slot 0 at its first key's x and y, while z still follows the animation.
  if (lock && bone == 0) {
    out.position.x = keys[0].position.x;
    out.position.y = keys[0].position.y;
  }
  if (arc == nullptr) {
    out.rotation = slerp_short(a.rotation, b.rotation, t);
  } else {
    // Keys are compared by address, so the arc is measured again only when the frame moves to
    // another key pair.
    if (arc->a != &a || arc->b != &b) *arc = KeyArc{&a, &b, slerp_arc(a.rotation, b.rotation)};
    out.rotation = slerp_along(arc->arc, t);
  }
  return out;
}

glm::mat4 pose_bone_slot(const BmdModel& model, std::size_t s, std::span<const glm::mat4> posed, std::size_t action,
                         float frame, const PoseBlend& blend, const PoseTurn& turn,
                         std::span<const BoneOverride> overrides, KeyArc* arc) {
  const auto k = sample_bone_key(model, s, action, frame, arc);
  std::optional<SampledKey> local;
  if (blend.enabled) {
    // The from-pose is sampled without `arc`, which would otherwise be overwritten with the other
    // action's keys on each call.
    if (auto from = sample_bone_key(model, s, blend.from_action, blend.from_frame)) {
      if (k) {
        local = SampledKey{from->position * (1.0f - blend.weight) + k->position * blend.weight,
                           slerp_short(from->rotation, k->rotation, blend.weight)};
      }
    } else {
      local = k;
    }
  } else {
    local = k;
  }

  glm::mat4 m(1.0f);
  if (local) {
    glm::quat rotation = local->rotation;
    if (turn.enabled && turn.bone == s) {
      const glm::quat rz = glm::angleAxis(-glm::radians(turn.angle_z), glm::vec3(0.0f, 0.0f, 1.0f));
      const glm::quat rx = glm::angleAxis(-glm::radians(turn.angle_x), glm::vec3(1.0f, 0.0f, 0.0f));
      // The z turn acts after the sampled rotation, about the parent's axis; the x turn acts
      // before it, about the bone's own axis.
      rotation = rz * rotation * rx;
    }
    m = glm::mat4_cast(rotation);
    m[3] = glm::vec4(local->position, 1.0f);
  }

  if (model.bones[s]) {
    const int p = model.bones[s]->parent;
    // Only lower slots are already posed, so a bone with any other parent number is treated as a
    // root.
    if (p >= 0 && static_cast<std::size_t>(p) < s) m = posed[static_cast<std::size_t>(p)] * m;
  }

  for (const BoneOverride& o : overrides) {
    if (o.bone != s) continue;
    const glm::vec3 c(m[3]);
    // Rotates about model-space axes through the bone's own origin, which stays put; children
    // inherit the turn through this matrix.
    m = glm::translate(glm::mat4(1.0f), c) * glm::mat4_cast(o.rotation) * glm::translate(glm::mat4(1.0f), -c) * m;
    break;
  }
  return m;
}

namespace {

// Posed slots 0..count - 1 (parents come before their children, so a prefix is complete).
void pose_bone_slots(std::vector<glm::mat4>& out, std::size_t count, const BmdModel& model, std::size_t action,
                     float frame, const PoseBlend& blend, const PoseTurn& turn,
                     std::span<const BoneOverride> overrides) {
  out.resize(count);
  for (std::size_t s = 0; s < count; ++s) out[s] = pose_bone_slot(model, s, out, action, frame, blend, turn, overrides);
}

}  // namespace

void bone_matrices_into(std::vector<glm::mat4>& out, const BmdModel& model, std::size_t action, float frame,
                        const PoseBlend& blend, const PoseTurn& turn, std::span<const BoneOverride> overrides) {
  pose_bone_slots(out, model.bones.size(), model, action, frame, blend, turn, overrides);
}

void bone_matrices_through(std::vector<glm::mat4>& out, std::size_t last, const BmdModel& model, std::size_t action,
                           float frame, const PoseBlend& blend, const PoseTurn& turn,
                           std::span<const BoneOverride> overrides) {
  const std::size_t count = model.bones.size();
  // Comparing before adding keeps last + 1 from overflowing. With 10 slots, last = 3 poses 4 and
  // last = 12 poses 10.
  pose_bone_slots(out, last < count ? last + 1 : count, model, action, frame, blend, turn, overrides);
}

std::vector<glm::mat4> bone_matrices(const BmdModel& model, std::size_t action, float frame, const PoseBlend& blend,
                                     const PoseTurn& turn, std::span<const BoneOverride> overrides) {
  std::vector<glm::mat4> out;
  bone_matrices_into(out, model, action, frame, blend, turn, overrides);
  return out;
}

glm::vec3 orient_along_direction(glm::vec3 current, glm::vec3 wanted, float max_degrees) {
  const float wanted_len = glm::length(wanted);
  // The negated test also catches NaN.
  if (!(wanted_len > 0.0f) || !std::isfinite(wanted_len)) return current;
  const glm::vec3 w = wanted / wanted_len;
  const float current_len = glm::length(current);
  const glm::vec3 c = current_len > 0.0f && std::isfinite(current_len) ? current / current_len : current;
  const float angle = std::acos(glm::clamp(glm::dot(c, w), -1.0f, 1.0f));
  const float max_angle = glm::radians(max_degrees);
  // Within reach the result is the unit wanted direction: 30 degrees apart, a limit of 45 returns
  // w, while a limit of 10 rotates current by 10.
  if (max_angle >= angle) return w;
  glm::vec3 axis = glm::cross(current, wanted);
  const float axis_len = glm::length(axis);
  // Opposite vectors have a zero cross product and so no axis; z stands in.
  axis = axis_len > 0.0f && std::isfinite(axis_len) ? axis / axis_len : glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::angleAxis(max_angle, axis) * current;
}

}  // namespace orv::bmd
