/*
 * Converts between inventory slots and canvas rectangles in both directions, and finds the columns
 * and side-window grids under a point. The queries branch on whether the layout is docked: the
 * original layout uses fixed offsets from a window's x, the docked one the rectangle and cell size
 * of the slot showing the wanted part. inventory_item_rect goes from slot to rectangle and
 * slot_at_point from point to slot, so the two repeat the same origins and must change together.
 * Nothing is kept between calls except the constant frame table.
 */
#include "windows_core/pointer_geometry.hpp"

#include "windows_core/grid_queries.hpp"

#include <algorithm>
#include <cmath>

namespace orv::windows {
namespace {

// 152 is the height of the frame table, y 44 to 196, so at this scale the equipment just fills a
// height of 349.8.
constexpr float kMaxEquipScale = 2.3013158f;  // 349.8 / 152

// Sorts the corners, so the rectangle stays well formed under a negative scale, which
// docked_equipment_scale gives for a slot narrower than 16.
PanelRect ordered(float ax, float ay, float bx, float by) {
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The cell (column, row) of a point in a grid at (ox, oy) with square cells, or none outside
// columns x rows.
std::optional<std::pair<std::int32_t, std::int32_t>> cell_of(float ox, float oy, float cell, std::int32_t columns,
                                                              std::int32_t rows, float x, float y) {
  // The negated test refuses a NaN cell along with zero and negative ones, before the divisions.
  if (!(cell > 0.0f)) return std::nullopt;
  // Flooring keeps out points just before the origin: with ox 15, cell 20 and x 14, the quotient
  // -0.05 becomes -1, where truncation would give column 0. The far edge counts as the next cell,
  // so it is outside the last column.
  const std::int32_t c = floor_to_i32((x - ox) / cell), r = floor_to_i32((y - oy) / cell);
  if (c < 0 || c >= columns || r < 0 || r >= rows) return std::nullopt;
  return std::pair{c, r};
}

// Clamps before narrowing, so 300 becomes 255 instead of wrapping to 44.
std::uint8_t slot_byte(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

const std::array<EquipFrame, 12>& equipment_slot_frames() {
  // inventory_item_rect indexes this table by slot number, so row i must hold slot i.
  static const std::array<EquipFrame, 12> kFrames = {{
      {15, 87, 61, 153, 0, "newui_item_weapon(L).OZT"},
      {135, 87, 181, 153, 1, "newui_item_weapon(R).OZT"},
      {75, 44, 121, 90, 2, "newui_item_cap.OZT"},
      {75, 87, 121, 153, 3, "newui_item_upper.OZT"},
      {75, 150, 121, 196, 4, "newui_item_lower.OZT"},
      {15, 150, 61, 196, 5, "newui_item_gloves.OZT"},
      {135, 150, 181, 196, 6, "newui_item_boots.OZT"},
      {120, 44, 181, 90, 7, "newui_item_wing.OZT"},
      {15, 44, 61, 90, 8, "newui_item_fairy.OZT"},
      {54, 87, 82, 115, 9, "newui_item_necklace.OZT"},
      {114, 150, 142, 178, 10, "newui_item_ring.OZT"},
      {54, 150, 82, 178, 11, "newui_item_ring.OZT"},
  }};
  return kFrames;
}

// 166 is the table's width, x 15 to 181, and 16 leaves 8 on each side. A slot 182 wide gives scale
// 1; from about 398 on, the height cap decides.
float docked_equipment_scale(float x0, float x1) { return std::min((x1 - x0 - 16.0f) / 166.0f, kMaxEquipScale); }

std::optional<PanelRect> inventory_item_rect(const DockLayout& layout, std::uint8_t slot, const items::Item* item) {
  // A single cell stands in for an absent item or one of unknown size. Equipment slots ignore this
  // and use their frame.
  float w = kCell, h = kCell;
  if (item) {
    if (const CellSize size = item_cell_size(*item); size.known) {
      w = kCell * static_cast<float>(size.w);
      h = kCell * static_cast<float>(size.h);
    }
  }
  if (slot < kBagFirst) {
    if (!layout.inventory.present) return std::nullopt;
    float s = 1.0f, ox = layout.inventory.x, oy = 0.0f;
    if (layout.docked()) {
      const DockedSlot* d = slot_showing(layout, SpotKind::Equip);
      if (!d) return std::nullopt;
      const float e = d->rect.x0, f = d->rect.x1;
      s = docked_equipment_scale(e, f);
      // 98 is the middle of the table's width. For a slot from 0 to 182 at scale 1, ox is -7 and
      // the frames run from 8 to 174.
      ox = (e + f) / 2.0f - 98.0f * s;
      // Centres the scaled table in the height of 349.8, then takes off the 44 units above its
      // topmost frame.
      oy = kDockedTop + (349.8f - 152.0f * s) / 2.0f - 44.0f * s;
    }
    const EquipFrame& fr = equipment_slot_frames()[slot];
    return ordered(fr.x0 * s + ox, fr.y0 * s + oy, fr.x1 * s + ox, fr.y1 * s + oy);
  }
  float scale = 1.0f, ox = 0.0f, oy = 0.0f;
  std::uint8_t cell = 0;
  if (slot < kExpansionFirst) {
    if (!layout.inventory.present) return std::nullopt;
    cell = slot - kBagFirst;
    if (layout.docked()) {
      const DockedSlot* d = slot_showing(layout, SpotKind::Bag);
      if (!d) return std::nullopt;
      // Positions and sizes below are multiples of kCell, and this ratio turns them into multiples
      // of the docked cell.
      scale = layout.cell / kCell;
      ox = d->rect.x0 + d->x_offset + 8.0f;
      oy = kDockedTop;
    } else {
      ox = layout.inventory.x + 15.0f;
      oy = 200.0f;
    }
  } else if (slot <= kExpansionLast) {
    // Blocks hold 32 cells, and docked, two blocks make a pack. Offset 100 is block 3, cell 4:
    // pack 2, lower half, first row, column 4.
    const std::uint8_t r = slot - kExpansionFirst, block = r / 32;
    cell = r % 32;
    if (layout.docked()) {
      if (!layout.inventory.present) return std::nullopt;
      const DockedSlot* d = slot_showing(layout, Spot::pack(static_cast<std::uint8_t>(r / 64 + 1)));
      if (!d) return std::nullopt;
      scale = layout.cell / kCell;
      ox = d->rect.x0 + d->x_offset + 8.0f;
      oy = block % 2 == 1 ? kDockedTop + 4.0f * layout.cell : kDockedTop;
    } else {
      if (!layout.expanded.present) return std::nullopt;
      ox = layout.expanded.x + 15.0f;
      oy = 45.0f + 87.0f * static_cast<float>(block);
    }
  } else {
    return std::nullopt;
  }
  const float cx = kCell * static_cast<float>(cell % 8), cy = kCell * static_cast<float>(cell / 8);
  return ordered(cx * scale + ox, cy * scale + oy, (cx + w) * scale + ox, (cy + h) * scale + oy);
}

std::optional<std::uint8_t> item_under_pointer(const SlotItems& inventory, std::uint8_t open_blocks,
                                               const DockLayout& layout, float x, float y) {
  for (const auto& [slot, item] : inventory) {
    // Stopping here relies on the slots coming in ascending order; otherwise later items would be
    // missed.
    if (slot >= kStoreFirst) break;
    // Skips items in blocks that are not open: with one open block, offsets from 32 up are passed
    // over.
    if (is_expansion_slot(slot) && (slot - kExpansionFirst) / 32 >= open_blocks) continue;
    const std::optional<PanelRect> r = inventory_item_rect(layout, slot, &item);
    if (r && r->contains(x, y)) return slot;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> slot_at_point(const DockLayout& layout, float x, float y) {
  // 1. The expansion blocks.
  if (!layout.docked()) {
    if (layout.expanded.present) {
      // Slots count 32 to a block and 8 to a row, so block 1, row 2, column 3 is offset 51.
      for (std::int32_t k = 0; k < 4; ++k) {
        const float top = 45.0f + 87.0f * static_cast<float>(k);
        if (auto c = cell_of(layout.expanded.x + 15.0f, top, kCell, 8, 4, x, y))
          return slot_byte(kExpansionFirst + 32 * k + 8 * c->second + c->first);
      }
    }
  } else if (layout.inventory.present) {
    for (const DockedSlot& d : layout.slots) {
      // Limiting the payload to 1 or 2 keeps first_block at 0 or 2; payload 0 would make it
      // negative.
      if (d.spot.kind != SpotKind::Pack || (d.spot.payload != 1 && d.spot.payload != 2)) continue;
      const std::int32_t first_block = 2 * (d.spot.payload - 1);
      for (std::int32_t b = 0; b < 2; ++b) {
        const float top = kDockedTop + static_cast<float>(b) * 4.0f * layout.cell;
        if (auto c = cell_of(d.rect.x0 + d.x_offset + 8.0f, top, layout.cell, 8, 4, x, y))
          return slot_byte(kExpansionFirst + 32 * (first_block + b) + 8 * c->second + c->first);
      }
    }
  }
  // Stands after the expansion test because the original layout's expanded window has its own
  // present flag.
  if (!layout.inventory.present) return std::nullopt;

  // 2. The equipment, in the window's own coordinates.
  std::optional<std::pair<float, float>> local;
  if (!layout.docked()) {
    local = std::pair{x - layout.inventory.x, y};
  } else if (const DockedSlot* d = slot_showing(layout, SpotKind::Equip)) {
    const float m = docked_equipment_scale(d->rect.x0, d->rect.x1);
    // Guards the divisions below: a slot 16 wide gives scale 0, and a narrower one a negative
    // scale.
    if (m > 0.0f) {
      // The point is taken back into table units. 120 is the middle of the table's height, so the
      // table stays centred on y 214.1 whatever the scale.
      const float ox = (d->rect.x0 + d->rect.x1) / 2.0f - 98.0f * m, oy = 214.1f - 120.0f * m;
      local = std::pair{(x - ox) / m, (y - oy) / m};
    }
  }
  if (local) {
    std::optional<std::uint8_t> best;
    float best_area = 0.0f;
    for (const EquipFrame& f : equipment_slot_frames()) {
      if (!(local->first >= f.x0 && local->first <= f.x1 && local->second >= f.y0 && local->second <= f.y1)) continue;
      const float area = (f.x1 - f.x0) * (f.y1 - f.y0);
      // At local (58, 100) the frames of slot 0 (46 x 66 = 3036) and slot 9 (28 x 28 = 784) both
      // hold the point, and slot 9 wins. Equal areas keep the earlier frame.
      if (!best || area < best_area) {
        best = f.slot;
        best_area = area;
      }
    }
    if (best) return best;
  }

  // 3. The bag.
  if (!layout.docked()) {
    if (auto c = cell_of(layout.inventory.x + 15.0f, 200.0f, kCell, 8, 8, x, y))
      return slot_byte(kBagFirst + 8 * c->second + c->first);
  } else if (const DockedSlot* d = slot_showing(layout, SpotKind::Bag)) {
    if (auto c = cell_of(d->rect.x0 + d->x_offset + 8.0f, kDockedTop, layout.cell, 8, 8, x, y))
      return slot_byte(kBagFirst + 8 * c->second + c->first);
  }
  return std::nullopt;
}

std::vector<std::pair<float, float>> inventory_column_spans(const DockLayout& layout) {
  if (!layout.docked()) {
    std::vector<std::pair<float, float>> out;
    if (layout.inventory.present) out.emplace_back(layout.inventory.x, layout.inventory.x + kColumnWidth);
    if (layout.expanded.present) out.emplace_back(layout.expanded.x, layout.expanded.x + kColumnWidth);
    return out;
  }
  return inventory_panel_spans(layout.slots);
}

bool over_inventory_column(const DockLayout& layout, float x, float y) {
  // Only the bottom is bounded, so a negative y still counts as over a column.
  if (!(y < kColumnBottom)) return false;
  const auto spans = inventory_column_spans(layout);
  // The right edge is excluded, so a point on the border of two touching columns belongs to the
  // right one alone.
  return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.first <= x && x < s.second; });
}

std::vector<std::pair<float, float>> inventory_panel_spans(const std::array<DockedSlot, 2>& slots) {
  std::vector<std::pair<float, float>> out;
  for (const DockedSlot& s : slots)
    if (is_inventory_spot(s.spot)) out.emplace_back(s.rect.x0, s.rect.x1);
  return out;
}

std::vector<std::pair<float, float>> side_panel_spans(const std::array<DockedSlot, 2>& slots) {
  std::vector<std::pair<float, float>> out;
  for (const DockedSlot& s : slots)
    if (s.spot.kind == SpotKind::Dock) out.emplace_back(s.rect.x0, s.rect.x1);
  return out;
}

namespace {

// The search shared by both side_panel functions, with takes filtering by grid kind. Where grids
// overlap, the earlier one in the vector wins. The hit points into grids, so it must not outlive
// that vector or a change that moves its elements.
template <typename Takes>
std::optional<GridHit> first_grid_under(const std::vector<WindowGrid>& grids, const DockLayout& layout, float x, float y,
                                        Takes takes) {
  for (const WindowGrid& g : grids) {
    if (g.kind == 253 || g.kind == kNpcGoodsGrid || !takes(g.kind)) continue;
    const GridPlacement p = trading_grid_placement(layout, g);
    if (!p.shown()) continue;
    if (point_over_grid(g.columns, g.rows, p, x, y)) return GridHit{&g, p};
  }
  return std::nullopt;
}

bool vault_kind(std::uint8_t kind) { return kind == kVaultGrid || kind == kExpandedVaultGrid; }

}  // namespace

std::optional<GridHit> side_panel_for_bag_item(const std::vector<WindowGrid>& grids, const DockLayout& layout, float x,
                                               float y) {
  return first_grid_under(grids, layout, x, y, [](std::uint8_t) { return true; });
}

std::optional<GridHit> side_panel_for_panel_item(const std::vector<WindowGrid>& grids, const DockLayout& layout,
                                                 std::uint8_t source, float x, float y) {
  return first_grid_under(grids, layout, x, y, [&](std::uint8_t kind) {
    return kind == source || (vault_kind(kind) && vault_kind(source));
  });
}

}  // namespace orv::windows
