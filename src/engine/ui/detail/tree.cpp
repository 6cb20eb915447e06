/*
 * Climbs ChildOf links to answer, for one entity, which node tree holds it, which viewport that
 * tree belongs to, and whether it is laid out and visible. The root, viewport and display queries
 * read the world afresh, while VisibilityCache remembers answers by entity index, so it must be
 * cleared before a pass in which Visibility or parents may have changed. The climbs are capped, so
 * even a cyclic hierarchy ends.
 */
#include "engine/ui/detail/tree.hpp"

#include "engine/ui/node.hpp"

namespace engine::ui_detail {

namespace {
constexpr int kMaxDepth = 256;  // a hierarchy deeper than this is treated as cut there
}

Entity root_for(const World& world, Entity e) {
  Entity cur = e;
  for (int depth = 0; !world.has<Node>(cur); ++depth) {
    const ChildOf* p = world.get<ChildOf>(cur);
    if (!p || depth > kMaxDepth) return Entity::null();
    cur = p->parent;
  }
  // From the first node on, only parents that are nodes count, so a plain entity between two nodes
  // splits them into separate trees.
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    const Entity up = parent_node(world, cur);
    if (up.is_null()) return cur;
    cur = up;
  }
  return cur;
}

const UiViewport* viewport_for_root(const World& world, const UiViewports& viewports, Entity root) {
  if (const UiTargetCamera* target = world.get<UiTargetCamera>(root)) return viewports.find(target->camera);
  return viewports.default_viewport();
}

bool is_displayed(const World& world, Entity e) {
  Entity cur = e;
  for (int depth = 0; depth < kMaxDepth && !cur.is_null(); ++depth) {
    const Node* node = world.get<Node>(cur);
    if (!node) return true;
    if (node->display == Display::None) return false;
    cur = parent_node(world, cur);
  }
  return true;
}

bool VisibilityCache::visible(const World& world, Entity e) {
  // Walk up until an answer is known, then fill in the way back down.
  std::vector<Entity>& chain = chain_;
  // Holds the entities whose state is still unknown, lowest first.
  chain.clear();
  bool result = true;
  Entity cur = e;
  while (!cur.is_null() && chain.size() < kMaxDepth) {
    if (cur.index < state_.size() && state_[cur.index] != 0) {
      result = state_[cur.index] == 2;
      break;
    }
    const Visibility* v = world.get<Visibility>(cur);
    if (v && *v != Visibility::Inherited) {
      result = *v == Visibility::Visible;
      chain.push_back(cur);
      break;
    }
    chain.push_back(cur);
    const ChildOf* p = world.get<ChildOf>(cur);
    cur = p ? p->parent : Entity::null();
  }
  // Runs from the topmost entity down, because each one inherits the result just worked out for
  // its parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Entity x = *it;
    const Visibility* v = world.get<Visibility>(x);
    result = resolve_visibility(v ? *v : Visibility::Inherited, result);
    if (x.index >= state_.size()) state_.resize(static_cast<std::size_t>(x.index) + 1, 0);
    state_[x.index] = result ? 2 : 1;
  }
  return result;
}

}  // namespace engine::ui_detail
