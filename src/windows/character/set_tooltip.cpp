/*
 * Decides on each call whether the set tooltip stands, then fills, sizes and places the single
 * SetTip box. The steps run from the hover zone through the pointer test and the worn sets to the
 * text lines, and a step that finds nothing to show leaves through hide. A world-local Shown
 * records the line count and scale that the box's children were built for; it drives both the
 * width correction and the decision to rebuild them.
 */
#include "windows/character/set_tooltip.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/node.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "item_info/help_lines.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"
#include "windows/character/worn_sets.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace orv::windows {
namespace {

// Only panes in the Free column are collected; without a Panes resource the list is empty and
// blocks nothing.
std::vector<ui::CanvasRect> free_pane_rects(const ui::Panes* panes) {
  std::vector<ui::CanvasRect> out;
  if (!panes) return out;
  for (const ui::PaneEntry& e : panes->entries)
    if (e.column == ui::Column::Free) out.push_back({e.rect.x0, e.rect.y0, e.rect.x1, e.rect.y1});
  return out;
}

item_info::FontSet tip_fonts(engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  return {engine::text::kDefaultFont, bold ? std::optional(bold->font) : std::nullopt};
}

// The set tooltip's lines for the worn sets: each set's name, then the lines after the set
// heading of one worn item's description.
std::vector<item_info::DescLine> set_lines(const std::vector<WornSetEntry>& entries, const canvas::Stats& hero,
                                           std::span<const item_info::ItemSlot> worn, const items::ItemSets& sets) {
  // Must equal the heading line of the item description in every field, not just the text, or the
  // search below misses it and the set shows its name alone.
  const item_info::DescLine marker{item_info::game_text(1089) + " " + item_info::game_text(159), 0, 3};
  inventory::DescTables tables = inventory::installed_desc_tables();
  // Points the description at the same set tables that the summary was made from, so tables given
  // through SetTables apply to both.
  tables.sets = &sets;
  std::vector<item_info::DescLine> lines;
  for (const WornSetEntry& e : entries) {
    lines.push_back({e.record->name + " " + item_info::game_text(1089), 1, 3});
    const std::vector<item_info::DescLine> desc = inventory::item_description_tooltip(e.item, hero, worn, tables);
    auto at = std::find(desc.begin(), desc.end(), marker);
    // Takes everything after the heading to the end of the description, leaving the heading out.
    if (at != desc.end()) lines.insert(lines.end(), at + 1, desc.end());
  }
  return lines;
}

}  // namespace

void show_set_tooltip(engine::World& world) {
  struct Shown {
    bool shown = false;
    std::size_t count = 0;
    float scale = 0.0f;
  };
  Shown& state = world.local<Shown>();
  auto box_found = world.single<const engine::Node>(engine::With<SetTip>{});
  if (!box_found) return;
  const engine::Entity box = std::get<0>(*box_found);

  // Writes the node only when it is still displayed, so repeated calls change nothing. Clearing
  // shown makes the next showing rebuild the lines and ignore the old measured width.
  auto hide = [&] {
    const engine::Node* node = world.get<engine::Node>(box);
    if (node->display != engine::Display::None) world.get_mut<engine::Node>(box)->display = engine::Display::None;
    state.shown = false;
  };

  const Open* open = world.get_resource<Open>();
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  const auto window = ui::primary_window_metrics(world);
  if (!open || !inventory || !window) return hide();

  // 1-2. The hover zone over the shown equipment, and the anchor below it.
  const DockLayout d = dock_slots(*open);
  if (!d.inventory.present) return hide();
  canvas::Virt zone;
  ui::CanvasRect anchor;
  if (!d.docked()) {
    const float i = d.inventory.x;
    // With the column at 450 the zone is x 450 to 545, y 20 to 35, and the anchor a point at (545,
    // 40).
    zone = {i, 20.0f, i + 95.0f, 35.0f};
    anchor = {i + 95.0f, 40.0f, i + 95.0f, 40.0f};
  } else {
    const DockedSlot* slot = slot_showing(d, SpotKind::Equip);
    if (!slot) return hide();
    const float c = (slot->rect.x0 + slot->rect.x1) / 2.0f;
    // Docked, the zone reaches 47 units either side of the slot's middle: a slot from 100 to 300
    // gives 153 to 247, with the anchor at x 200.
    zone = {c - 47.0f, 23.5f, c + 47.0f, 35.0f};
    anchor = {c, 38.0f, c, 38.0f};
  }

  // 3. The pointer, off the floating panes and without an item in hand.
  const ui::PlacementEnv env = ui::placement_env();
  const std::vector<ui::CanvasRect> panes = free_pane_rects(world.get_resource<ui::Panes>());
  const std::optional<ui::CanvasPoint> p = ui::pointer_off_panes(*window, env, panes);
  // The zone's edges count as inside.
  if (!p || open->held.held || p->x < zone.x0 || p->x > zone.x1 || p->y < zone.y0 || p->y > zone.y1) return hide();
  if (!ui::has_pointer(world, ui::kDockedWindows, p->x, p->y)) return hide();  // a window over the equipment

  // 4-5. The worn sets and their option lines.
  const SetTables* given = world.get_resource<SetTables>();
  // A SetTables resource takes precedence even when its pointer is null, in which case the tooltip
  // stays hidden; the process-wide sets are used only when there is no such resource.
  const items::ItemSets* sets = given ? given->sets : items::item_sets() ? &*items::item_sets() : nullptr;
  if (!sets) return hide();
  const std::vector<WornSetEntry> entries = worn_set_summary(*inventory, *sets);
  if (entries.empty()) return hide();
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  // Without Stats, default values stand in, so the descriptions can still be made.
  const std::vector<item_info::DescLine> lines =
      set_lines(entries, stats ? *stats : canvas::Stats{}, inventory::worn_item_slots(*inventory), *sets);

  // 6. The box, corrected by the laid-out width once the same lines stand.
  const item_info::LinesBox lines_box = item_info::desc_lines_box(lines);
  float width = lines_box.width;
  // The measured width is trusted only if the box already shows the same number of lines; a box
  // just coming up has not been laid out for them. Dividing by the scale it was built at turns
  // pixels back into unscaled units: 330 at 1.5 gives 220. The maximum means the measurement can
  // widen the estimate but not shrink it.
  if (state.shown && state.count == lines.size() && state.scale > 0.0f) {
    if (const engine::ComputedNode* computed = world.get<engine::ComputedNode>(box))
      width = std::max(width, computed->logical_size().x / state.scale);
  }

  // 7-8. Placed and shown; the lines rebuilt only when they come up, their count or scale changes.
  const ui::TooltipPlace place = ui::place_tooltip(anchor, ui::tooltip_layout(*window, env), 40.0f, width, lines_box.height);
  // Works on a copy, so fields not set here survive and set_if_neq can skip the write when the box
  // has not moved.
  engine::Node next = *world.get<engine::Node>(box);
  next.display = engine::Display::Flex;
  // Rounded to whole pixels after placement.
  next.left = engine::Val::px(std::round(place.x));
  next.top = engine::Val::px(std::round(place.y));
  next.padding = engine::UiRect::px(2.0f * place.scale, 2.0f * place.scale, 0.0f, 0.0f);
  world.set_if_neq(box, next);
  if (!state.shown || state.count != lines.size() || state.scale != place.scale) {
    state = {true, lines.size(), place.scale};
    auto commands = world.commands();
    // The old lines have to go first, or the new ones would be added beneath them in the same box.
    if (const engine::Children* children = world.get<engine::Children>(box))
      for (engine::Entity c : *children) commands.entity(c).despawn();
    item_info::item_help_line(commands, box, lines, tip_fonts(world), place.scale);
  }
}

}  // namespace orv::windows
