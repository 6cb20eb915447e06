/*
 * Spawns the hidden panel of the set tooltip and lists the ancient sets of which at least two
 * pieces are worn, each with one worn item to stand for it.
 */
#include "windows/windows_state.hpp"

#include "canvas/on_top.hpp"
#include "engine/ui/node.hpp"
#include "item_info/set_options.hpp"

namespace orv::windows {

engine::Entity spawn_set_tooltip_panel(engine::World& world) {
  engine::Node node;
  node.display = engine::Display::None;
  node.position_type = engine::PositionType::Absolute;
  node.flex_direction = engine::FlexDirection::Column;
  return world.spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.8f)},
                     engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::colors::black},
                     engine::GlobalZIndex{57}, canvas::OnTop{}, SetTooltipPanel{});
}

// The record pointers in the result point into sets, so sets must outlive the result and keep its
// elements in place; the items are copies.
std::vector<WornSetEntry> worn_set_summary(const item_info::Equipment& worn, const items::ItemSets& sets) {
  std::vector<WornSetEntry> out;
  for (const item_info::WornSet& w : item_info::count_worn_set_pieces(worn, sets)) {
    // The index check guards the access to sets.sets further down.
    if (w.pieces < 2 || w.set >= sets.sets.size()) continue;
    for (std::size_t slot = 0; slot < worn.size(); ++slot) {
      if (slot == item_info::slot::kWings || slot == item_info::slot::kPet || !worn[slot]) continue;
      const items::Item& item = *worn[slot];
      // A set whose matching items all have durability 0 gets no entry, even with two or more
      // pieces counted.
      if (item.durability == 0) continue;
      const items::ItemSet* set = items::ancient_set_of(item, sets);
      if (set != &sets.sets[w.set]) continue;
      out.push_back({w.set, set, item});
      break;
    }
  }
  return out;
}

}  // namespace orv::windows
