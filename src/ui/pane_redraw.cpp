#include "ui/pane_redraw.hpp"

#include "ui/panes.hpp"

namespace orv::ui {
namespace {

std::vector<std::optional<canvas::Virt>> rects_of(const engine::World& world, std::initializer_list<std::string_view> names) {
  const auto* panes = world.get_resource<Panes>();
  std::vector<std::optional<canvas::Virt>> out;
  out.reserve(names.size());
  for (std::string_view name : names) out.push_back(panes ? panes->rect_of(name) : std::nullopt);
  return out;
}

}  // namespace

bool panes_moved(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn) {
  if (drawn.seen && !world.resource_changed<Panes>()) return false;
  std::vector<std::optional<canvas::Virt>> now = rects_of(world, names);
  if (drawn.seen && now == drawn.rects) return false;
  drawn = {true, std::move(now)};
  return true;
}

void remember_panes(const engine::World& world, std::initializer_list<std::string_view> names, DrawnPanes& drawn) {
  drawn = {true, rects_of(world, names)};
}

}  // namespace orv::ui
