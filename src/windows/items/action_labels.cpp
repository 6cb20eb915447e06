/*
 * Works out the labels for a click at the pointer and draws them beside it. action_labels decides
 * from its arguments alone; update_action_labels feeds it the world's state and stores the answer
 * in Pointed, which show_action_labels reads to place and fill the box. The box must have been
 * spawned before, or nothing is drawn, and the labels are of the same frame only when the update
 * runs ahead of the drawing.
 */
#include "windows/items/action_labels.hpp"

#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/window_env.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows/items/item_rules.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orv::windows {
namespace {

std::string label(std::string_view key) { return std::string(i18n::tr(key)); }

// The limit is the leftmost edge of what is shown: with columns at x 450 and 260 it is 260, and
// with none it stays at the canvas width of 640.
float right_limit(const DockLayout& layout) {
  float limit = 640.0f;
  if (!layout.docked()) {
    for (const DockColumn* c : {&layout.inventory, &layout.trading, &layout.character, &layout.trading_extra, &layout.expanded})
      if (c->present) limit = std::min(limit, c->x);
  } else {
    for (const DockedSlot& s : layout.slots)
      if (s.spot.kind != SpotKind::None) limit = std::min(limit, s.rect.x0);
  }
  return limit;
}

bool any_grid(const SideWindow& side, bool (*wanted)(std::uint8_t)) {
  return std::any_of(side.grids.begin(), side.grids.end(), [&](const WindowGrid& g) { return wanted(g.kind); });
}

// The second label of one of the hero's bag items: what the side window would do with it.
std::optional<std::string> bag_item_action(const Open& open, const items::Item& item) {
  // Worked out first because it is the answer in two cases: no side window is open, or the open
  // one has no grid that takes the item.
  const std::optional<std::string> use = right_click_usable(item) ? std::optional(label("windows.use")) : std::nullopt;
  if (!open.side) return use;
  const SideWindow& side = *open.side;
  // The first matching grid decides, so a window with both a goods grid and a vault grid would
  // offer to sell.
  if (any_grid(side, [](std::uint8_t k) { return k == kNpcGoodsGrid; })) return label("windows.sell");
  if (any_grid(side, [](std::uint8_t k) { return k == kVaultGrid; })) return label("windows.store");
  if (any_grid(side, [](std::uint8_t k) { return is_mix_box(k); })) return label("windows.add");
  // The trade box needs the window's name as well as the grid's kind.
  if (side.name == "trade" && any_grid(side, [](std::uint8_t k) { return k == kTradeBoxGrid; })) return label("windows.add");
  return use;
}

}  // namespace

Pointed action_labels(const Open& open, const SlotItems& inventory, std::uint8_t open_blocks,
                      std::optional<std::pair<float, float>> point) {
  const DockLayout layout = dock_slots(open);
  Pointed out;
  // Set before the early return, so the limit holds even when there are no labels.
  out.right_limit = right_limit(layout);
  // While an item is held or clicks are blocked, both labels stay empty.
  if (!point || open.held.held || open.click_blocking) return out;
  const auto [x, y] = *point;

  if (over_inventory_column(layout, x, y)) {
    if (const std::optional<std::uint8_t> slot = item_under_pointer(inventory, open_blocks, layout, x, y)) {
      if (open.repair_mode) {
        out.primary = label("windows.repair");
      } else {
        out.primary = label("windows.move");
        // Worn items and store cells get the first label alone. at() throws for a slot without an
        // item, so this relies on item_under_pointer naming only slots found in the same
        // inventory.
        if (*slot >= kBagFirst && *slot < kStoreFirst) out.secondary = bag_item_action(open, inventory.at(*slot));
      }
      return out;
    }
  }
  // Also reached from the inventory column when no item lies under the pointer there.
  if (over_trading_column(layout, x, y) && open.side && layout.trading.present && !open.side->grids.empty()) {
    for (const WindowGrid& grid : open.side->grids) {
      const GridPlacement placement = trading_grid_placement(layout, grid);
      // Grids are tried in their stored order and the first one under the pointer settles the
      // labels; the rest are not looked at.
      if (!drop_slot_at(grid, placement, x, y)) continue;
      if (grid.kind == 253) return out;
      if (grid.kind == kNpcGoodsGrid) {
        out.primary = label("windows.buy");
      } else {
        out.primary = label("windows.move");
        // Grids of kind 4 offer the move only.
        if (grid.kind != 4) out.secondary = label("windows.take");
      }
      return out;
    }
  }
  return out;
}

void update_action_labels(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const Pointed* pointed = world.get_resource<Pointed>();
  if (!open || !pointed) return;
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  std::optional<std::pair<float, float>> point;
  // Off the panels the point stays empty, which makes action_labels return no labels and so clears
  // the old ones.
  if (const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world)) point = std::pair{p->x, p->y};
  // Without an inventory resource the hero counts as having no items and no open blocks; the side
  // window's grids are still labelled.
  const Pointed next = action_labels(*open, inventory ? inventory_items(*inventory) : SlotItems{},
                                     inventory ? open_blocks(*inventory) : 0, point);
  if (!(next == *pointed)) world.resource_mut<Pointed>() = next;
}

void spawn_action_label_box(engine::World& world) {
  engine::Node node;
  node.display = engine::Display::None;
  node.position_type = engine::PositionType::Absolute;
  node.flex_direction = engine::FlexDirection::Column;
  // Lines of different widths line up at the right edge, the one nearest the pointer.
  node.align_items = engine::AlignItems::FlexEnd;
  // The box stands right beside the pointer, so it is made to ignore picking; otherwise it could
  // take the hover from the item it describes.
  const engine::Entity box = world.spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.7f)},
                                         engine::GlobalZIndex{58}, canvas::OnTop{}, canvas::InLayer{canvas::Layer::Tips},
                                         engine::Pickable::ignore(), ActionLabelBox{});
  // The primary line is spawned first and so stands above the secondary in the column.
  for (std::uint8_t line = 0; line < 2; ++line)
    world.spawn(engine::Node{}, engine::Text{}, engine::TextFont{.font_size = 11.0f},
                engine::TextColor{engine::Color::linear_rgba(0.91f, 0.77f, 0.42f, 1.0f)}, engine::Pickable::ignore(),
                ActionLabelLine{line}, engine::ChildOf{box});
}

void show_action_labels(engine::World& world) {
  auto found = world.single<const engine::Node>(engine::With<ActionLabelBox>{});
  if (!found) return;
  const engine::Entity box = std::get<0>(*found);
  // The node is changed as a copy and written back through set_if_neq, so a frame in which nothing
  // moved marks nothing changed.
  engine::Node next = std::get<1>(*found);
  const Pointed* pointed = world.get_resource<Pointed>();
  const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
  const std::optional<ui::CanvasPoint> point = ui::panel_under_pointer(world);
  const bool any = pointed && (pointed->primary || pointed->secondary);
  if (!any || !window || !point) {
    next.display = engine::Display::None;
    world.set_if_neq(box, next);
    return;
  }

  // By the pointer: its bottom right corner just above and left of the pointer's tip, clear of
  // the arrow below it and of the item's tip, which stands below the item. (The windows the labels
  // are for lie well right of the canvas's left edge.)
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*window, ui::placement_env());
  next.display = engine::Display::Flex;
  // With left and top on auto the box is held by its right and bottom edges, so longer text grows
  // it leftwards and a second line upwards.
  next.left = engine::Val::Auto;
  // Canvas units become window pixels, counted from the right edge. In a window 1280 wide with
  // scale 2 and no offset, a pointer at x 300 gives 1280 - 298 * 2 = 684.
  next.right = engine::Val::px(std::round(window->width() - (fit.x + (point->x - 2.0f) * fit.scale)));
  next.top = engine::Val::Auto;
  next.bottom = engine::Val::px(std::round(window->height() - (fit.y + (point->y - 2.0f) * fit.scale)));
  next.padding = engine::UiRect::px(3.0f * fit.scale, 3.0f * fit.scale, 1.0f * fit.scale, 1.0f * fit.scale);
  world.set_if_neq(box, next);

  const std::array<const std::optional<std::string>*, 2> texts{&pointed->primary, &pointed->secondary};
  std::vector<std::pair<engine::Entity, std::uint8_t>> lines;
  // The lines are collected before the loop that writes to them, so no component is changed while
  // the query is being walked.
  for (auto [e, line] : world.query<const ActionLabelLine>()) lines.emplace_back(e, line.line);
  for (auto [e, line] : lines) {
    // The index is capped at 1 to stay inside the two texts.
    const std::optional<std::string>& wanted = *texts[std::min<std::size_t>(line, 1)];
    world.set_if_neq(e, engine::Text{wanted.value_or(std::string())});
    engine::TextFont font = *world.get<engine::TextFont>(e);
    // Scaled from the base size each time, so the text follows the canvas when the window is
    // resized: at scale 1.5 it is 16.5.
    font.font_size = 11.0f * fit.scale;
    world.set_if_neq(e, font);
    engine::Node node = *world.get<engine::Node>(e);
    // A line without a label leaves the layout altogether, so a single label has no blank line
    // beside it.
    node.display = wanted ? engine::Display::Flex : engine::Display::None;
    world.set_if_neq(e, node);
  }
}

}  // namespace orv::windows
