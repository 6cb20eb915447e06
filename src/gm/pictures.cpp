// The item maker's pictures in the game windows' shared picture list: one per shown catalogue
// row and one of the planned item, only while the console is open on that tab.
#include "engine/core/world.hpp"
#include "gm/console.hpp"
#include "gm/item_maker.hpp"
#include "gm/systems.hpp"
#include "items/item_def.hpp"
#include "shell/text.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "windows_core/records.hpp"

#include <algorithm>

namespace orv::gm {

// Builds this console's rows afresh on each run and swaps them for its old ones in the shared
// list. When the console is closed or on another tab nothing is built, which is how its pictures
// disappear.
void show_item_pictures(engine::World& world) {
  std::vector<windows::Picture> mine;
  const auto* panes = world.get_resource<ui::Panes>();
  const Console* console = world.get_resource<Console>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  if (rect && console && console->tab == ConsoleTab::Items) {
    const float x0 = rect->x0, y0 = rect->y0;
    const auto hits = search_item_catalogue(console->search, console->kind_filter);
    // A narrower search can leave the scroll position past the end. With 3 hits and a scroll of 10
    // the list starts at index 2, the last hit.
    const std::size_t first = hits.empty() ? 0 : std::min<std::size_t>(console->scroll[2], hits.size() - 1);
    for (std::size_t k = 0; k < 9 && first + k < hits.size(); ++k) {
      windows::Picture pic;
      pic.item.group = hits[first + k].group;
      pic.item.index = hits[first + k].index;
      pic.item.durability = 1;
      pic.pane = kPane;
      // Rows are 22 apart and pictures 20 high, so row 2 runs from y0 + 125 to y0 + 145.
      const float top = y0 + 81 + 22.0f * static_cast<float>(k);
      pic.x0 = x0 + 11;
      pic.x1 = x0 + 31;
      pic.y0 = top;
      pic.y1 = top + 20;
      mine.push_back(pic);
    }
    if (console->has_plan) {
      const ItemPlan& plan = console->plan;
      const auto def = items::item_def(plan.group, plan.index);
      const auto* fields = world.get_resource<ui::Fields>();
      // Read from the field because the typed durability is not stored in console.plan before
      // Create.
      const std::uint8_t typed = read_u8_field(fields ? fields->get(kPane, "dur") : std::string_view());
      windows::Picture pic;
      pic.item.group = plan.group;
      pic.item.index = plan.index;
      pic.item.level = plan.level;
      pic.item.option = plan.option;
      pic.item.excellent = plan.excellent;
      pic.item.ancient_set = plan.ancient;
      pic.item.ancient_bonus = plan.ancient == 0 ? 0 : std::clamp<std::uint8_t>(plan.ancient_bonus, 1, 2);
      pic.item.luck = plan.luck != 0;
      // A typed value wins. With 0 or an empty field the definition's durability is used, held
      // within 1 to 255; an item without a definition gets 1.
      pic.item.durability = typed != 0 || !def ? std::max<std::uint8_t>(typed, 1)
                                               : static_cast<std::uint8_t>(std::clamp<int>(def->durability, 1, 255));
      // Excellent items show the skill even if it was not chosen, provided the kind has one.
      pic.item.skill = def && def->skill != 0 && (plan.skill != 0 || plan.excellent != 0);
      pic.pane = kPane;
      pic.x0 = x0 + 359;
      pic.x1 = x0 + 407;
      pic.y0 = y0 + 65;
      pic.y1 = y0 + 135;
      mine.push_back(pic);
    }
  }
  std::vector<windows::Picture> rows;
  const auto* pictures = world.get_resource<windows::Pictures>();
  if (pictures)
    for (const windows::Picture& row : pictures->entries)
      if (row.pane != kPane) rows.push_back(row);
  rows.insert(rows.end(), mine.begin(), mine.end());
  // The shared list is replaced only when the rows differ, so an unchanged console leaves it
  // alone.
  if (!pictures || !windows::item_rows_equal(pictures->entries, rows)) world.insert_resource(windows::Pictures{std::move(rows)});
}

}  // namespace orv::gm
