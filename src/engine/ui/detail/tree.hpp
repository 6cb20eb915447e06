#pragma once
// Small helpers over the node hierarchy shared by the UI systems.
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/viewport.hpp"

#include <cstdint>
#include <vector>

namespace engine::ui_detail {

// The node's parent when that parent is a node too.
inline Entity parent_node(const World& world, Entity e) {
  const ChildOf* p = world.get<ChildOf>(e);
  return p && world.has<Node>(p->parent) ? p->parent : Entity::null();
}

inline bool is_root_node(const World& world, Entity e) { return parent_node(world, e).is_null(); }

// The root of the node tree holding `e` (the nearest node at or above it first); null when no
// node is above it.
Entity root_for(const World& world, Entity e);

// The viewport a root's tree belongs to; null when its camera has none.
const UiViewport* viewport_for_root(const World& world, const UiViewports& viewports, Entity root);

// Whether a node and all its node ancestors take part in layout (no Display::None on the way up).
bool is_displayed(const World& world, Entity e);

// Inherited visibility, worked out once per entity per pass.
class VisibilityCache {
 public:
  bool visible(const World& world, Entity e);
  void clear() { state_.assign(state_.size(), 0); }

 private:
  std::vector<std::uint8_t> state_;  // per entity index: 0 unknown, 1 hidden, 2 visible
  std::vector<Entity> chain_;
};

}  // namespace engine::ui_detail
