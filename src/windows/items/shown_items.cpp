/*
 * Builds the list of items to draw in one frame, each with its rectangle, tint and count.
 * shown_items walks the inventory, the side window's grids, the four quick slots and the requested
 * pictures in that order, and asks the smaller functions for the look of each. Worn slots get
 * equipment_tint_colour, while bag and grid cells get cell_tint_colour and stack_count. Both tints
 * rest on the same durability thresholds.
 */
#include "windows/items/shown_items.hpp"

#include "engine/log/log.hpp"
#include "inventory/potions.hpp"
#include "item_info/item_figures.hpp"
#include "windows/items/item_rules.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <algorithm>
#include <string>

namespace orv::windows {
namespace {

bool shown_in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

engine::Color rgba255(float r, float g, float b, float a) { return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// The durability shades (red, then two oranges, then yellow), or none while the item is in good
// repair or has no full durability.
std::optional<engine::Color> wear_shade(const items::Item& item, float orange_low, float orange_high, float alpha) {
  // The tests run from worst to best and the first match wins. With a full durability of 50, 0 is
  // red, 1 to 10 the low orange, 11 to 15 the high orange, 16 to 25 yellow, and from 26 on there
  // is no shade.
  if (!wearing_item(item)) return std::nullopt;
  const float full = static_cast<float>(item_info::item_max_durability(item));
  if (!(full > 0.0f)) return std::nullopt;
  const float d = static_cast<float>(item.durability);
  if (item.durability == 0) return rgba255(255, 0, 0, alpha);
  if (d <= 0.2f * full) return rgba255(255, orange_low, 0, alpha);
  if (d <= 0.3f * full) return rgba255(255, orange_high, 0, alpha);
  if (d <= 0.5f * full) return rgba255(255, 255, 0, alpha);
  return std::nullopt;
}

bool same_source(const HeldItem& held, std::uint8_t kind, std::uint8_t slot) {
  // The held flag must be tested too, since emptying the hand clears only that flag and leaves the
  // old kind and slot behind.
  return held.held && held.kind == kind && held.slot == slot;
}

}  // namespace

float inventory_scale(const DockLayout& layout) {
  if (!layout.docked()) return 1.0f;
  const DockedSlot* slot = slot_showing(layout, SpotKind::Equip);
  return slot ? docked_equipment_scale(slot->rect.x0, slot->rect.x1) : 1.0f;
}

bool wearing_item(const items::Item& item) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (g <= 11) return !(g == 4 && (i == 7 || i == 15));
  if (g == 12) return shown_in(i, 0, 6) || shown_in(i, 36, 43) || i == 49 || i == 50;
  if (g == 13) {
    if (i == 20) return item.level != 1 && item.level != 2;
    return shown_in(i, 0, 5) || i == 8 || i == 9 || i == 10 || i == 12 || i == 13 || shown_in(i, 21, 28) || i == 30;
  }
  return false;
}

engine::Color cell_tint_colour(const items::Item& item) {
  if (auto shade = wear_shade(item, 84.0f, 168.0f, 0.4f)) return *shade;
  return rgba255(80, 128, 128, 0.6f);
}

std::optional<engine::Color> equipment_tint_colour(const items::Item& item, std::uint8_t slot, const canvas::Stats& stats,
                                                   std::uint8_t class_code, std::uint16_t map) {
  constexpr float kAlpha = 64.0f / 255.0f;
  // These cases return before the requirement test as well, so they are not turned red either.
  if ((slot == 10 || slot == 11) && (item.level == 2 || (item.group == 13 && item.index == 20 && item.level == 1)))
    return std::nullopt;
  // Durability comes before requirements: an item at half durability that the hero may not wear
  // shows yellow, not red.
  if (auto shade = wear_shade(item, 38.0f, 128.0f, kAlpha)) return *shade;
  if (!can_wear_in_slot(item, slot, stats, class_code, map)) return rgba255(255, 0, 0, kAlpha);
  return std::nullopt;
}

std::optional<std::uint32_t> stack_count(const items::Item& item) {
  const std::uint16_t i = item.index;
  // Here durability holds the pile size: 5 draws a 5, while a single item draws no number.
  if (item.group == 14 && (i <= 8 || shown_in(i, 35, 40) || shown_in(i, 46, 50) || i == 53 || shown_in(i, 85, 90)) &&
      item.durability >= 2)
    return item.durability;
  // Bundles carry their size in the level, in tens: level 0 gives 10, level 2 gives 30.
  if (item.group == 12 && (i == 30 || i == 31 || shown_in(i, 136, 143))) return (std::uint32_t{item.level} + 1) * 10;
  return std::nullopt;
}

std::vector<DigitBox> count_digit_boxes(std::uint32_t count, const PanelRect& cell, float cell_scale) {
  const std::string digits = std::to_string(count);
  // For 12 at scale 1 in a cell ending at x = 100, the first box starts at 100 - 6 - 4.2 * 2 =
  // 85.6 and the second at 85.6 + 0.8 * 8.4 = 92.32. The step is shorter than the 8.4 box width,
  // so neighbours overlap. Above scale 1.6 the digits stop growing.
  const float a = std::min(cell_scale, 1.6f);
  const float w = 8.4f * a, h = 11.2f * a;
  float x = cell.x1 - 6.0f * a - 4.2f * a * static_cast<float>(digits.size());
  std::vector<DigitBox> out;
  for (char c : digits) {
    out.push_back({{x, cell.y0 + a, x + w, cell.y0 + a + h}, static_cast<std::uint8_t>(c - '0')});
    x += 0.8f * w;
  }
  return out;
}

std::vector<ShownItem> shown_items(const ShownItemsInput& in) {
  std::vector<ShownItem> out;
  if (!in.open || !in.inventory) return out;
  const Open& open = *in.open;
  const DockLayout layout = dock_slots(open);
  const float s = inventory_scale(layout);
  const std::uint8_t class_code = in.hero ? hero_class_code(*in.hero, in.stats.name, in.stats.class_code) : 0;

  const auto with_cell_look = [&](ShownItem& shown) {
    // The cell an item was picked up from has neither tint nor count while the item is carried.
    if (shown.held_source) return;
    shown.tint = TintQuad{shown.rect, cell_tint_colour(shown.item), false};
    shown.count = stack_count(shown.item);
  };

  // 1. The inventory.
  for (const auto& [slot, item] : in.inventory->items) {
    if (slot >= kStoreFirst) break;
    // Expansion blocks are 32 slots each: with one open, offsets 0 to 31 fall in block 0 and are
    // shown, while offset 32 falls in block 1 and is skipped.
    if (is_expansion_slot(slot) && (slot - kExpansionFirst) / 32 >= in.inventory->open_extensions) continue;
    const std::optional<PanelRect> rect = inventory_item_rect(layout, slot, &item);
    if (!rect) continue;
    ShownItem shown{item, *rect, 1.0f, kOwnInventory, slot, {}, same_source(open.held, kOwnInventory, slot), {}, {}};
    if (slot < kBagFirst) {
      // The tint covers the inset slot box; the body armour's model alone sits higher in it.
      const PanelRect inset{rect->x0 + s, rect->y0, rect->x1 - 3.0f * s, rect->y1 - 4.0f * s};
      shown.rect = inset;
      if (slot == 3) shown.rect.y0 -= 10.0f * s, shown.rect.y1 -= 10.0f * s;
      // Worn items do not go through with_cell_look, so they have no count and keep their tint
      // while carried.
      shown.cell_scale = s;
      if (const auto colour = equipment_tint_colour(item, slot, in.stats, class_code, in.map))
        shown.tint = TintQuad{inset, *colour, true};
    } else {
      shown.cell_scale = layout.docked() ? layout.cell / kCell : 1.0f;
      with_cell_look(shown);
    }
    out.push_back(shown);
  }

  // 2. The side window's grids.
  PlacedItems placed(open, layout);
  std::size_t vault_tinted = 0;
  while (const std::optional<PlacedItem> p = placed.next()) {
    ShownItem shown{*p->item, p->rect, p->scale, p->kind, p->slot, {}, same_source(open.held, p->kind, p->slot), {}, {}};
    with_cell_look(shown);
    if (shown.tint && p->kind == kVaultGrid) ++vault_tinted;
    out.push_back(shown);
  }
  if (vault_tinted != 0) ORV_LOG(info, kLog, "windows: vault cells tinted {}", vault_tinted);

  // 3. The potion quick slots on the bottom bar.
  for (std::uint8_t k = 0; k < 4; ++k) {
    const inventory::BagFind found = inventory::find_quick_slot_item(*in.inventory, k);
    if (!found.found) continue;
    const items::Item* item = inventory::item_at(*in.inventory, found.slot);
    if (!item) continue;
    const float x0 = 10.0f + 38.0f * k;
    out.push_back({*item, {x0, 443.0f, x0 + 20.0f, 463.0f}, 1.0f, kQuickSlotSource, k, {}, false, {}, {}});
  }

  // 4. The pictures other windows ask for.
  if (in.pictures) {
    // The index is stored in the 8-bit slot, so the list stops at 256 pictures; index 256 would
    // wrap round to 0.
    for (std::size_t n = 0; n < in.pictures->entries.size() && n < 256; ++n) {
      const Picture& p = in.pictures->entries[n];
      ORV_LOG(info, kLog, "windows: picture of {}/{}+{} for {}", p.item.group, p.item.index, p.item.level, p.pane);
      out.push_back({p.item, {p.x0, p.y0, p.x1, p.y1}, 1.0f, kPictureSource, static_cast<std::uint8_t>(n), p.pane, false, {}, {}});
    }
  }
  return out;
}

}  // namespace orv::windows
