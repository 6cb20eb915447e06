#include "engine/core/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

glm::mat4 Transform::matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(translation, 1.0f);
  return m;
}

Transform Transform::looking_at(glm::vec3 target, glm::vec3 up) const {
  Transform t = *this;
  glm::vec3 dir = target - translation;
  if (glm::dot(dir, dir) < 1e-12f) return t;
  t.rotation = glm::quatLookAtRH(glm::normalize(dir), up);
  return t;
}

namespace {

void propagate(World& world, Entity e, const glm::mat4& parent, bool parent_dirty) {
  // Pointers into columns stay valid: nothing below inserts or removes components (GlobalTransform
  // always exists next to Transform).
  const Transform* local = world.get<Transform>(e);
  if (!local) return;
  bool dirty = parent_dirty || world.is_changed<Transform>(e) || world.is_changed<ChildOf>(e) ||
               world.is_added<GlobalTransform>(e);
  const GlobalTransform* current = world.get<GlobalTransform>(e);
  glm::mat4 global = current ? current->matrix : glm::mat4(1.0f);
  if (dirty) {
    global = parent * local->matrix();
    world.set_if_neq(e, GlobalTransform{global});
  }
  const Children* children = world.get<Children>(e);
  if (!children) return;
  bool kids_dirty = dirty || world.is_changed<Children>(e);
  for (std::size_t i = 0; i < children->size(); ++i) {
    propagate(world, (*children)[i], global, kids_dirty);
    children = world.get<Children>(e);  // nothing here changes the hierarchy, but stay exact
    if (!children) return;
  }
}

}  // namespace

void propagate_transforms(World& world) {
  // An entity that lost its parent is a root now and must be recomputed even if nothing else moved.
  std::vector<Entity> orphaned;
  for (const Removed<ChildOf>& r : world.removed<ChildOf>()) orphaned.push_back(r.entity);
  std::vector<Entity> roots;
  for (auto [e, t] : world.query<const Transform>(Without<ChildOf>{})) roots.push_back(e);
  for (Entity root : roots) {
    bool dirty = std::find(orphaned.begin(), orphaned.end(), root) != orphaned.end();
    propagate(world, root, glm::mat4(1.0f), dirty);
  }
}

}  // namespace engine
