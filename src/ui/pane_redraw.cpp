/*
 * Snapshots the named panes' rectangles and list positions and compares them with the previous
 * snapshot. Names are matched by position, so callers must pass the same list in the same order
 * each time.
 */
#include "ui/pane_redraw.hpp"

#include "ui/panes.hpp"

namespace orv::ui {
namespace {

DrawnPanes now_of(const engine::World& world, std::initializer_list<std::string_view> names) {
  const auto* panes = world.get_resource<Panes>();
  DrawnPanes out{true, {}, {}};
  for (std::string_view name : names) {
    const PaneEntry* entry = panes ? panes->find(name) : nullptr;
    out.rects.push_back(entry ? std::optional<canvas::Virt>(entry->rect) : std::nullopt);
    // Subtracting the start of the entries gives the index; without a Panes resource each name
    // counts as closed.
    out.order.push_back(entry ? entry - panes->entries.data() : -1);
  }
  return out;
}

}  // namespace

bool panes_moved(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn) {
  // The cheap flag test comes first; the comparison below filters out writes that changed nothing.
  if (drawn.seen && !world.resource_changed<Panes>()) return false;
  DrawnPanes now = now_of(world, names);
  if (drawn.seen && now.rects == drawn.rects && now.order == drawn.order) return false;
  drawn = std::move(now);
  return true;
}

void remember_panes(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn) {
  drawn = now_of(world, names);
}

}  // namespace orv::ui
