/*
 * Resolves inherited visibility through the entity hierarchy and tests boxes against a camera's
 * frustum. propagate_visibility first looks for a reason to work, then resolves each entity
 * through its ancestors with a memo shared by the whole run, and stores only results that differ.
 * The frustum half keeps no state: planes are taken from a matrix once and then tested against any
 * number of boxes.
 */
#include "engine/render/scene/visibility.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::vec4 row(const glm::mat4& m, int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); }

// Scales the whole plane so that its distance is in world units: (0, 0, 2, 6) becomes (0, 0, 1,
// 3). A plane without a normal is returned as it is, which avoids dividing by zero.
glm::vec4 normalised(glm::vec4 p) {
  const float len = glm::length(glm::vec3(p));
  return len > 0.0f ? p / len : p;
}

// Results by entity index. An entry counts only while its stamp equals the epoch, so raising the
// epoch discards all of them without clearing the vectors.
struct VisibilityMemo {
  std::vector<std::uint32_t> stamp;
  std::vector<std::uint8_t> visible;
  std::uint32_t epoch = 0;
  std::vector<std::pair<Entity, bool>> writes;
};

bool resolve(World& world, VisibilityMemo& memo, Entity e, int depth) {
  const std::uint32_t i = e.index;
  if (i >= memo.stamp.size()) {
    // Grows by half as much again to keep resizes rare: index 100 gives 151 entries. New stamps
    // are 0, which the epoch never is during a run, so they read as unresolved.
    memo.stamp.resize(i + 1 + i / 2, 0);
    memo.visible.resize(memo.stamp.size(), 1);
  }
  if (memo.stamp[i] == memo.epoch) return memo.visible[i] != 0;
  const Visibility* own = world.get<Visibility>(e);
  bool parent_visible = true;
  // The depth bound only guards against a corrupt hierarchy.
  if (const ChildOf* parent = world.get<ChildOf>(e); parent && depth < 256 && world.alive(parent->parent)) {
    parent_visible = resolve(world, memo, parent->parent, depth + 1);
  }
  const bool v = resolve_visibility(own ? *own : Visibility::Inherited, parent_visible);
  // The recursion may have resized both vectors, so they are indexed afresh here; a reference
  // taken before the call could dangle.
  memo.stamp[i] = memo.epoch;
  memo.visible[i] = v ? 1 : 0;
  return v;
}

}  // namespace

Frustum Frustum::from_clip_from_world(const glm::mat4& m, glm::vec3 view_position, glm::vec3 view_forward,
                                      float far_distance) {
  Frustum f;
  const glm::vec4 r0 = row(m, 0), r1 = row(m, 1), r2 = row(m, 2), r3 = row(m, 3);
  // A point is inside the left side when clip x ≥ -w, that is (r3 + r0) · p ≥ 0; the next three
  // planes follow in the same way.
  f.planes[0] = normalised(r3 + r0);
  f.planes[1] = normalised(r3 - r0);
  f.planes[2] = normalised(r3 + r1);
  f.planes[3] = normalised(r3 - r1);
  f.planes[4] = normalised(r3 - r2);  // reversed depth: the near side is z = 1
  const glm::vec3 forward = glm::length(view_forward) > 0.0f ? glm::normalize(view_forward) : glm::vec3(0, 0, -1);
  // Faces back towards the viewer. From the origin looking along -Z with far distance 100, a point
  // at z = -30 gives 70, and one at z = -130 gives -30, which is outside.
  f.planes[5] = glm::vec4(-forward, glm::dot(forward, view_position) + far_distance);
  return f;
}

bool Frustum::intersects_obb(const Aabb& box, const glm::mat4& world_from_local) const {
  const glm::vec3 center = glm::vec3(world_from_local * glm::vec4(box.center, 1.0f));
  const glm::vec3 ax = glm::vec3(world_from_local[0]) * box.half_extents.x;
  const glm::vec3 ay = glm::vec3(world_from_local[1]) * box.half_extents.y;
  const glm::vec3 az = glm::vec3(world_from_local[2]) * box.half_extents.z;
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The box's half width along the plane normal. The box is rejected only when it lies wholly
    // behind one plane, so a box outside near a corner of the frustum can still pass.
    const float radius = std::abs(glm::dot(n, ax)) + std::abs(glm::dot(n, ay)) + std::abs(glm::dot(n, az));
    if (glm::dot(n, center) + p.w + radius < 0.0f) return false;
  }
  return true;
}

void propagate_visibility(World& world) {
  bool dirty = false;
  for (auto item : world.query<const Visibility>(Changed<Visibility>{})) {
    (void)item;
    dirty = true;
    break;
  }
  if (!dirty) {
    for (auto item : world.query<const InheritedVisibility>(Added<InheritedVisibility>{})) {
      (void)item;
      dirty = true;
      break;
    }
  }
  if (!dirty) {
    for (auto item : world.query<const ChildOf>(Changed<ChildOf>{})) {
      (void)item;
      dirty = true;
      break;
    }
  }
  // Removal readers must be drained every run to keep their cursors current.
  for (const auto& r : world.removed<Visibility>()) {
    (void)r;
    dirty = true;
  }
  for (const auto& r : world.removed<ChildOf>()) {
    (void)r;
    dirty = true;
  }
  if (!dirty) return;

  VisibilityMemo& memo = world.local<VisibilityMemo>();
  memo.epoch += 1;
  // After the counter wraps, 0 would match stamps never written, so the stamps are cleared and
  // counting restarts at 1.
  if (memo.epoch == 0) {
    std::fill(memo.stamp.begin(), memo.stamp.end(), 0);
    memo.epoch = 1;
  }
  memo.writes.clear();
  for (auto [e, inherited] : world.query<const InheritedVisibility>()) {
    const bool v = resolve(world, memo, e, 0);
    // Changes are gathered during the query and applied after it, so entities whose value stays
    // the same are not opened for writing.
    if (v != inherited.visible) memo.writes.emplace_back(e, v);
  }
  for (auto [e, v] : memo.writes) world.get_mut<InheritedVisibility>(e)->visible = v;
}

}  // namespace engine
