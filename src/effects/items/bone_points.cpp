/*
 * Chooses the ribbon a weapon swing leaves and carries points from bone space to the world. For a
 * trail, the action picks the hand, then action and item together pick a texture number and start
 * offset, and the item with that number settles colour and segment count. The point and rotation
 * helpers are independent of that choice and keep no state.
 */
#include "effects/items/bone_points.hpp"

#include "assets/models/animated.hpp"
#include "orv/models/posing.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace orv::effects {
namespace {

constexpr std::uint64_t kRightHandBone = 33;
constexpr std::uint64_t kLeftHandBone = 42;

// Indexed by the trail number. The picks below yield only 0, 1, 2 and 6, so the empty entries are
// not reached; a new number must stay below 7.
constexpr std::array<std::string_view, 7> kTrailTextures{
    "Effect/blur01.OZJ", "Effect/motion_blur.OZJ", "Effect/motion_blur_r.OZJ", "", "", "", "Effect/motion_blur_r3.OZJ"};

bool holds(const HandRecord& hand, std::uint8_t group, std::uint16_t index) {
  return hand.presence != 2 && hand.group == group && hand.index == index;
}

TrailChoice plain_trail(std::uint64_t bone) {
  return {"Effect/motion_blur_r.OZJ", bone, bone, -20.0f, -120.0f, 10, glm::vec3(1.0f)};
}

// The trail number and start offset, or nothing; `plain` is set where the plain trail is the answer.
struct Pick {
  int e = 0;
  float start = -20.0f;
  bool plain = false;
};

// Each block tests its special items before its general rule, because those items would also
// satisfy the general rule and get another number.
std::optional<Pick> pick_trail(std::uint64_t a, const HandRecord& h) {
  const bool empty = h.presence == 2;
  // The group-0 rule: a sword-group item gives `e`, anything else no trail.
  auto sword_rule = [&](int e) -> std::optional<Pick> {
    if (empty || h.group != 0) return std::nullopt;
    return Pick{e};
  };
  if (a >= 39 && a <= 45) {
    if (holds(h, 0, 17)) return Pick{6};
    // Item 25 is special only in action 45; in action 41 it falls through to the sword rule and
    // gets 0.
    if (a == 45 && holds(h, 0, 25)) return Pick{2};
    return sword_rule(a == 45 ? 1 : 0);
  }
  if (a >= 46 && a <= 49) {
    if (holds(h, 3, 10)) return Pick{0};
    if (empty || h.group != 3) return std::nullopt;
    // Starting at -100 leaves a strip only 20 units long, as each trail ends at -120.
    return Pick{a == 49 ? 1 : 0, -100.0f};
  }
  if (a >= 60 && a <= 63) {
    if (empty) return Pick{0, -20.0f, true};
    if (h.group != 0) return Pick{2};
    return Pick{(h.index == 14 || h.index == 21 || h.index == 31) ? 1 : 2};
  }
  // An empty hand fails this test and reaches the next one, which gives the plain trail.
  if (a == 64 && !empty) return Pick{holds(h, 2, 5) ? 1 : 2};
  if (a == 64 || a == 80 || a == 136 || a == 137) {
    if (empty) return Pick{0, -20.0f, true};
    return Pick{2};
  }
  if (a == 145) {
    if (holds(h, 0, 17)) return Pick{6};
    if (holds(h, 0, 25)) return Pick{2};
    return sword_rule(1);
  }
  return std::nullopt;
}

// The order sets the priority: named items first, then level 99, then white for a nonzero trail
// number, and only then the level bands from the highest down. A level 8 item is thus white with
// trail 1 but orange with trail 0.
glm::vec3 trail_colour(const HandRecord& h, int e) {
  if (holds(h, 3, 9) || holds(h, 2, 6) || holds(h, 0, 13)) return {1.0f, 0.2f, 0.2f};
  if (h.level == 99) return {0.3f, 0.2f, 1.0f};
  if (e != 0) return glm::vec3(1.0f);
  if (h.level >= 7) return {1.0f, 0.6f, 0.2f};
  if (h.level >= 5) return {0.2f, 0.4f, 1.0f};
  if (h.level >= 3) return {1.0f, 0.2f, 0.2f};
  return {0.8f, 0.8f, 0.8f};
}

std::uint64_t trail_segments(const HandRecord& h) {
  const bool short_sword = h.group == 0 && (h.index == 3 || h.index == 6 || h.index == 9 || h.index == 11);
  return short_sword || holds(h, 3, 4) ? 1 : 10;
}

}  // namespace

std::optional<TrailChoice> weapon_trail_texture(std::uint64_t action, const std::array<HandRecord, 2>& hands, float speed) {
  // A slow swing leaves no trail, but for the one action that trails at any speed.
  if (speed < 3.0f && action != 145) return std::nullopt;
  const bool left = action == 41 || action == 42;
  const HandRecord& hand = left ? hands[1] : hands[0];
  const std::uint64_t bone = left ? kLeftHandBone : kRightHandBone;
  // Two empty hands leave no trail, so the plain one appears only when the swinging hand is empty
  // and the other holds something, as in action 60 with an item in the left hand alone.
  if (hands[0].presence == 2 && hands[1].presence == 2) return std::nullopt;
  const std::optional<Pick> pick = pick_trail(action, hand);
  if (!pick) return std::nullopt;
  if (pick->plain) return plain_trail(bone);
  return TrailChoice{kTrailTextures[static_cast<std::size_t>(pick->e)], bone, bone, pick->start, -120.0f,
                     trail_segments(hand), trail_colour(hand, pick->e)};
}

glm::vec3 bone_world_point(const assets::Animated& model, const engine::Transform& transform, std::uint64_t bone,
                           glm::vec3 offset) {
  if (!model.model) return transform.translation;
  // The matrices of the whole skeleton are computed anew on each call, so asking for many points
  // of one model repeats that work.
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model.model, model.action, model.frame);
  if (bone >= bones.size()) return transform.translation;
  const glm::vec3 q = glm::vec3(bones[bone] * glm::vec4(offset, 1.0f));
  return transform.translation + transform.rotation * (transform.scale * q);
}

glm::vec3 rotate_by_quat(const glm::quat& q, glm::vec3 v) {
  const glm::vec3 u(q.x, q.y, q.z);
  const float w = q.w;
  // Rotates without building a matrix and expects a unit quaternion, since the result's length
  // scales with the squared length of q. A quarter turn about z has w = z = 0.7071 and takes (1,
  // 0, 0) to (0, 1, 0).
  return (w * w - glm::dot(u, u)) * v + 2.0f * glm::dot(u, v) * u + 2.0f * w * glm::cross(u, v);
}

}  // namespace orv::effects
