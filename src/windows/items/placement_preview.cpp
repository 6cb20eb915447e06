/*
 * Shows where the carried item would land by laying coloured squares over the cells or the
 * equipment slot under the pointer. show_placement_preview gathers the world's state into a
 * PreviewInput, and placement_squares works out the squares from that input alone. preview_areas
 * first brings the bag, the expansion blocks and the side window's grids into one common form, so
 * a single loop can test them all. The squares last drawn are remembered, and entities are
 * replaced only when the new list differs.
 */
#include "windows/items/placement_preview.hpp"

#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/stacking.hpp"
#include "ui/window_env.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows/items/item_rules.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/item_cells.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>

namespace orv::windows {
namespace {

constexpr std::int32_t kSquareZ = 7;

// Position and size are in cells of its own area. The pointer refers into the inventory or a side
// grid, so it must not outlive the call that built the area.
struct AreaItem {
  const items::Item* item = nullptr;
  std::int32_t column = 0, row = 0, w = 1, h = 1;
  bool skip = false;  // the held item's own cell
};

// A block of cells in canvas units, with x and y as the corner of cell 0,0. The clip rectangle is
// read only when clipped is set, and the default of 8 by 8 cells is what the bag uses.
struct Area {
  bool clipped = false;
  PanelRect clip;
  float x = 0.0f, y = 0.0f, scale = 1.0f;
  std::int32_t columns = 8, rows = 8;
  std::vector<AreaItem> items;
  float cell() const { return kCell * scale; }
};

// The inventory's slots first..last as the items of an 8-column area.
void add_inventory_items(Area& area, const inventory::Inventory& inv, std::uint8_t first, std::uint8_t last,
                         const HeldItem& held) {
  // Relies on the items being ordered by slot: it starts at the first slot in range and stops
  // after the last.
  for (auto it = inv.items.lower_bound(first); it != inv.items.end() && it->first <= last; ++it) {
    // Counted from the area's first slot: 19 slots further on is column 3, row 2.
    const std::int32_t cell = it->first - first;
    const CellSize size = item_cell_size(it->second);
    area.items.push_back({&it->second, cell % 8, cell / 8, size.w, size.h,
                          held.held && held.kind == kOwnInventory && held.slot == it->first});
  }
}

std::vector<Area> preview_areas(const Open& open, const inventory::Inventory& inv, const DockLayout& layout) {
  std::vector<Area> areas;
  const float docked_scale = layout.cell / kCell;
  // The bag.
  if (layout.inventory.present) {
    Area bag;
    bool placed = true;
    if (!layout.docked()) {
      bag.x = layout.inventory.x + 15.0f, bag.y = 200.0f;
    } else if (const DockedSlot* d = slot_showing(layout, SpotKind::Bag)) {
      bag.x = d->rect.x0 + d->x_offset + 8.0f, bag.y = kDockedTop, bag.scale = docked_scale;
    } else {
      // A docked layout that isn't showing the bag has no cells to mark, so no area is added.
      placed = false;
    }
    if (placed) {
      add_inventory_items(bag, inv, kBagFirst, kExpansionFirst - 1, open.held);
      areas.push_back(std::move(bag));
    }
  }
  // The open expansion blocks.
  for (std::uint8_t j = 0; j < std::min<std::uint8_t>(inv.open_extensions, 4); ++j) {
    Area block;
    // Half the bag's height: 4 rows of 8 make the 32 slots by which the blocks' first slots are
    // spaced.
    block.rows = 4;
    if (!layout.docked()) {
      if (!layout.expanded.present) continue;
      // Undocked blocks are stacked 87 units apart, so block 2 starts at 45 + 174 = 219.
      block.x = layout.expanded.x + 15.0f, block.y = 45.0f + 87.0f * j;
    } else {
      // Two blocks share one docked slot: 0 and 1 look for pack 1, 2 and 3 for pack 2. The odd one
      // sits four cells lower, directly below its partner.
      const DockedSlot* d = slot_showing(layout, Spot::pack(static_cast<std::uint8_t>(j / 2 + 1)));
      if (!d) continue;
      block.x = d->rect.x0 + d->x_offset + 8.0f;
      block.y = j % 2 == 1 ? kDockedTop + 4.0f * layout.cell : kDockedTop;
      block.scale = docked_scale;
    }
    const std::uint8_t first = static_cast<std::uint8_t>(kExpansionFirst + 32 * j);
    add_inventory_items(block, inv, first, static_cast<std::uint8_t>(first + 31), open.held);
    areas.push_back(std::move(block));
  }
  // The side window's grids that take items.
  if (open.side && layout.trading.present) {
    for (const WindowGrid& grid : open.side->grids) {
      // Neither of these grids gets squares, so an item held over the shop shows no landing place.
      if (grid.kind == 253 || grid.kind == kNpcGoodsGrid) continue;
      const GridPlacement p = trading_grid_placement(layout, grid);
      if (!p.shown()) continue;
      Area area;
      area.clipped = p.kind == GridPlacement::Kind::Clipped;
      area.clip = p.clip;
      area.x = p.x, area.y = p.y, area.scale = p.scale;
      area.columns = grid.columns, area.rows = grid.rows;
      for (const GridItemCell& c : grid_item_cells(grid, open.held))
        area.items.push_back({c.item, c.column, c.row, c.w, c.h, c.held_source});
      areas.push_back(std::move(area));
    }
  }
  return areas;
}

// The area's rectangle on the canvas, its visible part when clipped.
PanelRect area_rect(const Area& a) {
  // Taking the smaller and larger ends keeps the corners in order even if the scale is negative.
  PanelRect r{std::min(a.x, a.x + a.cell() * a.columns), std::min(a.y, a.y + a.cell() * a.rows),
              std::max(a.x, a.x + a.cell() * a.columns), std::max(a.y, a.y + a.cell() * a.rows)};
  if (a.clipped) {
    r = {std::max(r.x0, a.clip.x0), std::max(r.y0, a.clip.y0), std::min(r.x1, a.clip.x1), std::min(r.y1, a.clip.y1)};
    // When the clip misses the area, the cut corners would cross. Pulling the first onto the
    // second leaves a rectangle of no size.
    r.x0 = std::min(r.x0, r.x1), r.y0 = std::min(r.y0, r.y1);
  }
  return r;
}

bool jewel_kind(const items::Item& held) {
  if (held.group != 14) return false;
  const std::uint16_t i = held.index;
  return i == 13 || i == 14 || i == 16 || i == 42 || i == 43 || i == 44;
}

// The grid kinds whose items never go onto the hero's empty equipment slots.
bool refused_source_for_equipment(std::uint8_t kind) { return kind == 1 || kind == 4 || (kind >= 9 && kind <= 250) || kind >= 252; }

}  // namespace

// Looks the carried item up afresh from its kind and slot and returns a copy. The result is empty
// when nothing is held, or when the side window, the grid or the item is gone.
std::optional<items::Item> held_item(const Open& open, const inventory::Inventory& inv) {
  if (!open.held.held) return std::nullopt;
  if (open.held.kind == kOwnInventory) {
    const items::Item* item = inventory_item(inv, open.held.slot);
    return item ? std::optional(*item) : std::nullopt;
  }
  if (!open.side) return std::nullopt;
  const WindowGrid* grid = find_grid(*open.side, open.held.kind);
  if (!grid) return std::nullopt;
  const auto it = grid->items.find(open.held.slot);
  return it != grid->items.end() ? std::optional(it->second) : std::nullopt;
}

// Returns no squares without a pointer position or a held item, which is how the preview is
// cleared after a put-down.
PreviewResult placement_squares(const PreviewInput& in) {
  PreviewResult out;
  if (!in.open || !in.inventory || !in.has_point) return out;
  const std::optional<items::Item> held = held_item(*in.open, *in.inventory);
  if (!held) return out;
  const float x = in.x, y = in.y;

  // Grid cells.
  const CellSize size = item_cell_size(*held);
  for (const Area& area : preview_areas(*in.open, *in.inventory, in.layout)) {
    const PanelRect bounds = area_rect(area);
    // The cell size must be above zero because the pointer offset is divided by it next.
    if (!bounds.contains(x, y) || !(area.cell() > 0.0f)) continue;
    // Centres the item on the pointer. For a width of 2 half a cell is taken off: a pointer 3.3
    // cells in gives floor(2.8) = 2, and 3.7 cells gives floor(3.2) = 3.
    const std::int32_t column = floor_to_i32((x - area.x) / area.cell() - static_cast<float>(size.w - 1) * 0.5f);
    const std::int32_t row = floor_to_i32((y - area.y) / area.cell() - static_cast<float>(size.h - 1) * 0.5f);
    // If any part sticks out of the area, the squares still inside all turn Blocked, since the
    // item as a whole can't go there.
    const bool outside = column < 0 || row < 0 || column + size.w > area.columns || row + size.h > area.rows;
    for (std::int32_t j = 0; j < size.h; ++j) {
      for (std::int32_t k = 0; k < size.w; ++k) {
        const std::int32_t c = column + k, r = row + j;
        if (c < 0 || r < 0 || c >= area.columns || r >= area.rows) continue;
        SquareStatus status = SquareStatus::Free;
        if (outside) {
          status = SquareStatus::Blocked;
        } else {
          // The held item's own cells are passed over, so it can be shown moving by less than its
          // own size.
          const auto occupant = std::find_if(area.items.begin(), area.items.end(), [&](const AreaItem& i) {
            return !i.skip && c >= i.column && c < i.column + i.w && r >= i.row && r < i.row + i.h;
          });
          if (occupant != area.items.end()) {
            status = SquareStatus::Blocked;
            // A jewel turns an occupied cell into a target, but only when its whole footprint is
            // inside, as the outside case is settled before occupants are looked at.
            if (jewel_kind(*held) && jewel_applies_to(held->index, *occupant->item)) {
              status = SquareStatus::JewelTarget;
              out.jewel_target = *occupant->item;
            }
          }
        }
        const float sx = area.x + area.cell() * static_cast<float>(c), sy = area.y + area.cell() * static_cast<float>(r);
        PanelRect square{sx, sy, sx + area.cell(), sy + area.cell()};
        if (area.clipped) {
          square = {std::max(square.x0, bounds.x0), std::max(square.y0, bounds.y0), std::min(square.x1, bounds.x1),
                    std::min(square.y1, bounds.y1)};
          // After the cut, slivers of half a canvas unit or less are not drawn.
          if (square.x1 - square.x0 <= 0.5f || square.y1 - square.y0 <= 0.5f) continue;
        }
        out.squares.push_back({square, status});
      }
    }
  }

  // The equipment slot under the pointer.
  if (in.layout.inventory.present) {
    const std::optional<std::uint8_t> at = slot_at_point(in.layout, x, y);
    // Bag slots found here are ignored, because the grid loop has already marked them.
    if (at && *at < kBagFirst) {
      const std::uint8_t s = *at;
      const HeldItem& from = in.open->held;
      // An item held over the slot it came from doesn't count as blocking itself. It goes on to
      // the wearing test like an item over an empty slot.
      const bool own_here = from.kind == kOwnInventory && from.slot == s;
      bool refused = false;
      // The order matters: a slot filled by another item is refused outright, then the source grid
      // is checked, and only then whether the hero can wear the item.
      if (inventory_item(*in.inventory, s) && !own_here) refused = true;
      else if (!inventory_item(*in.inventory, s) && from.kind != kOwnInventory && refused_source_for_equipment(from.kind)) refused = true;
      else refused = !can_wear_in_slot(*held, s, in.stats, in.class_code, in.map);
      if (const std::optional<PanelRect> r = inventory_item_rect(in.layout, s)) {
        float o = 1.0f;
        if (in.layout.docked())
          if (const DockedSlot* d = slot_showing(in.layout, SpotKind::Equip)) o = docked_equipment_scale(d->rect.x0, d->rect.x1);
        // The insets of 1, 3 and 4 units follow the docked scale. At scale 1 a slot from 100,50 to
        // 146,96 is marked from 101,50 to 143,92.
        out.squares.push_back({{r->x0 + o, r->y0, r->x1 - 3.0f * o, r->y1 - 4.0f * o},
                               refused ? SquareStatus::Refused : SquareStatus::Free});
        out.equipment = std::pair{s, refused};
      }
    }
  }
  return out;
}

engine::Color square_colour(SquareStatus status) {
  switch (status) {
    case SquareStatus::Free: return engine::Color::linear_rgba(0.1f, 0.4f, 0.8f, 0.4f);
    case SquareStatus::Blocked: return engine::Color::linear_rgba(1.0f, 0.2f, 0.2f, 0.4f);
    case SquareStatus::JewelTarget: return engine::Color::linear_rgba(0.2f, 0.4f, 0.2f, 0.4f);
    case SquareStatus::Refused: return engine::Color::linear_rgba(0.9019608f, 0.10196079f, 0.10196079f, 0.4f);
  }
  // Reached only by a value outside the four statuses, which is drawn fully transparent.
  return engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.0f);
}

void show_placement_preview(engine::World& world) {
  // Holds the squares of the last redraw and survives between calls, so it must always match the
  // PlaceSquare entities that exist.
  std::vector<PlaceSquareRect>& drawn = world.local<std::vector<PlaceSquareRect>>();
  const Open* open = world.get_resource<Open>();
  const inventory::Inventory* inv = world.get_resource<inventory::Inventory>();
  if (!open || !inv) return;
  PreviewInput in;
  in.open = open;
  in.inventory = inv;
  in.layout = dock_slots(*open);
  // With nothing held the pointer isn't looked up, has_point stays false and the result is empty.
  // Differing from the drawn list, it removes the old squares.
  if (open->held.held) {
    if (const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world)) in.has_point = true, in.x = p->x, in.y = p->y;
  }
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  if (stats) in.stats = *stats;
  const Hero* hero = world.get_resource<Hero>();
  // Without a hero the class code is 0, and without a terrain map the map number below is 0 as
  // well.
  in.class_code = hero ? hero_class_code(*hero, in.stats.name, in.stats.class_code) : 0;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  in.map = map ? map->record.map : 0;

  const PreviewResult result = placement_squares(in);
  // Also keeps the log quiet: the messages below appear only when the squares change, not on each
  // call with a resting pointer.
  if (result.squares == drawn) return;
  if (result.equipment)
    ORV_LOG(info, kLog, "windows: placement over equipment slot {}: {}", result.equipment->first,
            result.equipment->second ? "red" : "blue");
  if (result.jewel_target) {
    const std::optional<items::Item> jewel = held_item(*open, *inv);
    const items::Item& t = *result.jewel_target;
    // The jewel can be dereferenced here: a target is set only after held_item found the item, and
    // neither the windows nor the inventory has changed since.
    ORV_LOG(info, kLog, "windows: placement: jewel {}/{} would go on {}/{} +{} (option {})", jewel->group, jewel->index,
            t.group, t.index, t.level, t.option);
  }
  auto commands = world.commands();
  // All old squares go before the new ones are spawned, so none has to be matched to its
  // successor.
  for (auto [e] : world.query<>(engine::With<PlaceSquare>{})) commands.entity(e).despawn();
  for (const PlaceSquareRect& s : result.squares) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    commands.spawn(std::move(node), canvas::Virt::from_rect(s.rect.x0, s.rect.y0, s.rect.x1 - s.rect.x0, s.rect.y1 - s.rect.y0),
                   engine::BackgroundColor{square_colour(s.status)}, engine::GlobalZIndex{kSquareZ}, engine::Pickable::ignore(),
                   ui::WindowOf{ui::kDockedWindows}, PlaceSquare{});
  }
  // Stored last, once the new squares are requested. Without it the next call would compare
  // against an outdated list and rebuild again.
  drawn = result.squares;
}

}  // namespace orv::windows
