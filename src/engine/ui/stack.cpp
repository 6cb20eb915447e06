// Stacking order: roots and GlobalZIndex nodes sorted by their rank (StackRank), then their z
// (equal ones in the order they were spawned), each followed by its subtree, siblings sorted by ZIndex
// (stable, so equal ones keep the children's order). Viewports stack in their own order, so a
// later camera's UI is above an earlier one's.
#include "engine/ui/detail/tree.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <algorithm>

namespace engine {

namespace {

using namespace ui_detail;

struct Ranked {
  std::int64_t rank = 0;
  std::int32_t z = 0;
  Entity entity;
  // Ties: the node spawned first goes first. Not the storage's order, which a despawn shuffles (it
  // moves the last node into the hole), so that nodes drawn together keep the order of their drawing.
  std::uint64_t spawned = 0;
};

void push_subtree(const World& world, Entity e, UiStack& out, std::int64_t rank, int depth) {
  out.nodes.push_back(e);
  out.ranks.push_back(rank);
  const Children* children = world.get<Children>(e);
  if (!children || depth > 256) return;
  std::vector<Ranked> ranked;
  for (Entity c : *children) {
    const Node* node = world.get<Node>(c);
    if (!node || node->display == Display::None || world.has<GlobalZIndex>(c)) continue;
    const ZIndex* z = world.get<ZIndex>(c);
    ranked.push_back({0, z ? z->value : 0, c});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.z < b.z; });
  for (const Ranked& r : ranked) push_subtree(world, r.entity, out, rank, depth + 1);
}

struct StackState {
  bool first = true;
};

}  // namespace

void ui_stack_system(World& world) {
  UiStack* stack = world.get_resource_mut<UiStack>();
  const UiViewports* viewports = world.get_resource<UiViewports>();
  if (!stack || !viewports) return;
  StackState& st = world.local<StackState>();
  bool update = stack->needs_update || st.first;
  if (!world.query<const ZIndex>(Changed<ZIndex>{}).empty()) update = true;
  if (!world.query<const GlobalZIndex>(Changed<GlobalZIndex>{}).empty()) update = true;
  if (!world.query<const StackRank>(Changed<StackRank>{}).empty()) update = true;
  {
    auto removed_z = world.removed<ZIndex>();
    auto removed_global = world.removed<GlobalZIndex>();
    auto removed_rank = world.removed<StackRank>();
    if (!removed_z.empty() || !removed_global.empty() || !removed_rank.empty()) update = true;
    removed_z.clear();
    removed_global.clear();
    removed_rank.clear();
  }
  if (!update) return;
  st.first = false;
  stack->needs_update = false;

  // Per viewport: the roots and the GlobalZIndex nodes, ranked.
  std::vector<std::vector<Ranked>> per_viewport(viewports->list.size());
  auto viewport_index = [&](Entity root) -> int {
    const UiViewport* vp = viewport_for_root(world, *viewports, root);
    return vp ? static_cast<int>(vp - viewports->list.data()) : -1;
  };
  for (auto [e, node] : world.query<const Node>()) {
    const bool root = is_root_node(world, e);
    const GlobalZIndex* global = world.get<GlobalZIndex>(e);
    if (!root && !global) continue;
    if (!is_displayed(world, e)) continue;
    const Entity tree_root = root ? e : root_for(world, e);
    const int v = viewport_index(tree_root);
    if (v < 0) continue;
    std::int32_t z = 0;
    if (global) z = global->value;
    else if (const ZIndex* local = world.get<ZIndex>(e)) z = local->value;
    const StackRank* rank = world.get<StackRank>(e);
    if (!rank) rank = world.get<StackRank>(tree_root);
    per_viewport[static_cast<std::size_t>(v)].push_back({rank ? rank->value : 0, z, e, world.spawn_order(e)});
  }

  stack->nodes.clear();
  stack->ranks.clear();
  for (std::vector<Ranked>& ranked : per_viewport) {
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
      if (a.rank != b.rank) return a.rank < b.rank;
      return a.z != b.z ? a.z < b.z : a.spawned < b.spawned;
    });
    for (const Ranked& r : ranked) push_subtree(world, r.entity, *stack, r.rank, 0);
  }
  for (std::uint32_t i = 0; i < stack->nodes.size(); ++i) {
    const Entity e = stack->nodes[i];
    const ComputedNode* cn = world.get<ComputedNode>(e);
    if (cn && cn->stack_index != i) world.get_mut<ComputedNode>(e)->stack_index = i;
  }
}

}  // namespace engine
