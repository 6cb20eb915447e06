/*
 * Works out which boxes in the two letter windows stand for items, and uses that one list for both
 * the item pictures and the tooltip, so the two agree on place and content. The boxes are computed
 * afresh from the messenger, the open panes and the bag. Publishing replaces only its own rows in
 * a picture list shared with other panes, while the tooltip keeps the box it last showed, and its
 * node, between calls.
 */
#include "friends/shown_items.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "friends/letter_windows.hpp"
#include "i18n/text_table.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/help_lines.hpp"
#include "ui/stacking.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"
#include "windows_core/records.hpp"

#include "engine/ui/node.hpp"

#include <algorithm>
#include <cmath>

namespace orv::friends {
namespace {

CanvasBox box_rect(ui::Rect r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

ui::Rect pane_rect(const canvas::Virt& v) { return {v.x0, v.y0, v.width(), v.height()}; }

// The rows carry kShownPictures as their pane, the mark by which publish_shown_items tells its own
// from the others. A box without an item gets no picture.
std::vector<windows::Picture> rows_for(const std::vector<ItemBox>& boxes) {
  std::vector<windows::Picture> rows;
  for (const ItemBox& b : boxes)
    if (b.item) rows.push_back({*b.item, kShownPictures, b.rect.x0, b.rect.y0, b.rect.x1, b.rect.y1});
  return rows;
}

// Empty while the letter's text is absent or the letter is not in the list.
std::string reading_sender(const Messenger& m) {
  const auto it = m.letters.find(m.shown_letter.id);
  return m.shown_letter.text && it != m.letters.end() ? it->second.sender : std::string();
}

}  // namespace

// The flag tells the tooltip what a box is: 2 an item in the letter being written, 1 one still
// with the sender of the letter being read, 0 one that is not.
std::vector<ItemBox> shown_item_boxes(const Messenger& m, const ui::Panes& panes, const inventory::Inventory& inventory) {
  std::vector<ItemBox> out;
  if (const auto write = panes.rect_of("letter_write")) {
    for (std::size_t i = 0; i < kShowSlotCount; ++i) {
      const auto& slot = m.show_slots[i];
      if (!slot) continue;
      // The slot holds a bag position and an item; if the bag now has a different item there, or
      // none, the box is left out.
      const items::Item* now = inventory::item_at(inventory, slot->bag_slot);
      if (now && *now == slot->item) out.push_back({*now, box_rect(show_box(pane_rect(*write), i, false)), 2});
    }
  }
  const auto read = panes.rect_of("letter_read");
  // The ids must agree, or items received for one letter would appear beside another.
  if (read && m.shown_letter.text && m.shown_items.items && m.shown_items.letter == m.shown_letter.id) {
    const std::vector<ShownItem>& items = *m.shown_items.items;
    for (std::size_t i = 0; i < items.size() && i < kShowSlotCount; ++i) {
      const ShownItem& s = items[i];
      // The item is dropped but its box stays, so the tooltip can still say that it is gone.
      out.push_back({s.still_with ? s.item : std::nullopt, box_rect(show_box(pane_rect(*read), i, true)),
                     static_cast<std::uint8_t>(s.still_with ? 1 : 0)});
    }
  }
  return out;
}

void publish_shown_items(engine::World& world) {
  const auto* m = world.get_resource<Messenger>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const auto* pictures = world.get_resource<windows::Pictures>();
  if (!m || !panes || !pictures) return;
  static const inventory::Inventory kEmpty{};
  const std::vector<windows::Picture> ours = rows_for(shown_item_boxes(*m, *panes, inventory ? *inventory : kEmpty));
  std::vector<windows::Picture> rows;
  for (const windows::Picture& p : pictures->entries)
    if (p.pane != kShownPictures) rows.push_back(p);
  rows.insert(rows.end(), ours.begin(), ours.end());
  // Compared before resource_mut, so the shared list is not written while nothing has changed.
  if (windows::item_rows_equal(rows, pictures->entries)) return;
  world.resource_mut<windows::Pictures>().entries = std::move(rows);
}

void shown_item_tooltip(engine::World& world) {
  struct Kept {
    std::optional<ItemBox> box;
    std::optional<engine::Entity> node;
  };
  Kept& kept = world.local<Kept>();
  // Returns at once when no box is shown, so the node is switched off once and then left alone,
  // ready for reuse.
  const auto hide = [&] {
    if (!kept.box) return;
    kept.box.reset();
    if (!kept.node) kept.node = item_info::spawn_item_tip_box(world);
    if (const auto* node = world.get<engine::Node>(*kept.node); node && node->display != engine::Display::None)
      world.get_mut<engine::Node>(*kept.node)->display = engine::Display::None;
  };
  const auto window = ui::primary_window_metrics(world);
  const auto* m = world.get_resource<Messenger>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!window || !m || !panes) return hide();
  const ui::PlacementEnv env = ui::placement_env();
  const std::optional<ui::CanvasPoint> point = ui::cursor_virtual_pos(*window, env);
  static const inventory::Inventory kEmpty{};
  const auto* inventory = world.get_resource<inventory::Inventory>();
  std::optional<ItemBox> hovered;
  // Edges count as inside and the first matching box wins. The window the box belongs to must also
  // have the pointer, not merely lie under it.
  if (point)
    for (const ItemBox& b : shown_item_boxes(*m, *panes, inventory ? *inventory : kEmpty))
      if ((b.flag != 2 || b.item) && b.rect.x0 <= point->x && point->x <= b.rect.x1 && b.rect.y0 <= point->y &&
          point->y <= b.rect.y1 && ui::has_pointer(world, b.flag == 2 ? "letter_write" : "letter_read", point->x, point->y)) {
        hovered = b;
        break;
      }
  if (!hovered) return hide();
  // The tip stays as it stands while the hovered box equals the one kept; the lines below are
  // built only for a new or changed box.
  if (kept.box == hovered) return;
  kept.box = hovered;
  const ItemBox& box = *hovered;

  std::vector<item_info::DescLine> lines;
  const std::string sender = reading_sender(*m);
  // Flag 0 gives one sentence; flag 1 a sentence, a blank row and the description; flag 2 the
  // description alone.
  if (box.flag == 0) lines.push_back({i18n::fill_placeholders(i18n::tr("friends.no_longer_with"), {{"name", sender}}), 1, 2});
  if (box.flag == 1) {
    lines.push_back({i18n::fill_placeholders(i18n::tr("friends.still_with"), {{"name", sender}}), 1, 4});
    lines.push_back({});
  }
  if (box.item) {
    const auto* stats = world.get_resource<canvas::Stats>();
    const canvas::Stats hero = stats ? *stats : canvas::Stats{};
    const auto worn = inventory::worn_item_slots(inventory ? *inventory : kEmpty);
    // The set rows stay unlit here: the letter's item is not the hero's own.
    const auto description = inventory::item_description(*box.item, hero, inventory::DescContext{}, worn, false, {});
    lines.insert(lines.end(), description.begin(), description.end());
  }
  // Measured before placing, because the placement needs the tip's width and height.
  const item_info::LinesBox size = item_info::desc_lines_box(lines);
  const ui::TooltipPlace place = ui::place_tooltip({box.rect.x0, box.rect.y0, box.rect.x1, box.rect.y1},
                                                   ui::tooltip_layout(*window, env), box.rect.y1 + 4, size.width, size.height);
  if (!kept.node) kept.node = item_info::spawn_item_tip_box(world);
  item_info::show_item_tip_box(world, *kept.node, place.x, place.y, place.scale, lines);
}

}  // namespace orv::friends
