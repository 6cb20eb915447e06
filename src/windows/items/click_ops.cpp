/*
 * Answers the questions an item click raises, mostly as plain functions of the item, the inventory
 * and the hero's numbers. sell_item is the one that acts: it adds notices and questions to
 * ClickOut, sends the sale and marks it in the open windows' pending move. Its checks run in a
 * fixed order, and an earlier one hides the later ones.
 */
#include "windows/items/click_ops.hpp"

#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "orv/terrain/terrain.hpp"
#include "ui/painter.hpp"
#include "windows/items/item_rules.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/ask.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/log_target.hpp"

#include <array>
#include <initializer_list>

namespace orv::windows {
namespace {

bool ops_in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

bool ops_listed(std::uint16_t v, std::initializer_list<std::uint16_t> list) {
  for (std::uint16_t x : list)
    if (x == v) return true;
  return false;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Kinds a shop never buys.
bool shop_never_buys(const items::Item& t) {
  // Both ends of each range below are included. A group without a list here is never refused by
  // this test.
  const std::uint16_t i = t.index;
  if (t.group == 12) return ops_in(i, 130, 135);
  if (t.group == 13)
    return ops_listed(i, {19, 20, 76}) || ops_in(i, 43, 48) || ops_in(i, 54, 66) || ops_in(i, 80, 94) ||
           ops_in(i, 103, 107) || ops_in(i, 109, 116) || ops_in(i, 121, 127) || ops_in(i, 135, 144);
  // Here the level can decide as well: index 20 is refused at levels 1 to 5 but passes at 0 and 6.
  if (t.group == 14)
    return ops_listed(i, {11, 53, 54, 123, 124, 160, 161}) || ops_in(i, 58, 62) || ops_in(i, 70, 82) || ops_in(i, 91, 98) ||
           ops_in(i, 112, 120) || ops_in(i, 126, 140) || ops_in(i, 145, 150) || (i == 20 && ops_in(t.level, 1, 5)) ||
           (i == 21 && t.level == 1);
  return false;
}

}  // namespace

std::string fruit_name(const items::Item& item) {
  // This also guards the table below, which has entries for levels 0 to 4 only.
  if (item.level >= 5) return items::item_name(item);
  static constexpr std::array<std::uint32_t, 5> kStatTexts = {168, 169, 167, 166, 1900};
  return i18n::fill_placeholders(i18n::tr("windows.fruit_of_l"), {{"l", trimmed(item_info::game_text(kStatTexts[item.level]))}});
}

std::optional<GroundTile> ground_tile_of(float x, float y) {
  const std::int32_t tx = orv::terrain::tile_of(x), ty = orv::terrain::tile_of(y);
  // Tested before the narrowing to a byte, since tile 256 would otherwise turn into 0 and name the
  // opposite edge of the map.
  if (tx < 0 || tx > 255 || ty < 0 || ty > 255) return std::nullopt;
  return GroundTile{static_cast<std::uint8_t>(tx), static_cast<std::uint8_t>(ty)};
}

std::optional<GroundTile> ground_drop_tile(const engine::Window& window, std::span<const DropCamera> cameras,
                                           const player::HeightAt& height) {
  if (cameras.size() != 1 || !cameras[0].camera || !cameras[0].transform) return std::nullopt;
  const std::optional<glm::vec2> physical = player::cursor_in_window(window);
  if (!physical) return std::nullopt;
  const float scale = window.resolution.effective_scale();
  // Written as a negation so that a scale that is not a number is turned away along with zero and
  // negative ones.
  if (!(scale > 0.0f)) return std::nullopt;
  const std::optional<player::GroundPoint> ground =
      player::cursor_ground_point(*cameras[0].camera, *cameras[0].transform, height, *physical / scale);
  if (!ground) return std::nullopt;
  return ground_tile_of(ground->x, ground->y);
}

UseVerdict item_use_verdict(const items::Item& item, std::uint32_t class_number, std::uint16_t level) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (g == 14 && i == 19) return {3, 0};
  if (g == 13 && i == 15) {
    // The level test comes first, so a hero below level 10 gets text 749 whatever the fruit. From
    // level 10 on, a level-4 fruit gives {1, 1905} to class 3 and {2, 1905} to class 5.
    if (level < 10) return {1, 749};
    // The level-4 fruit belongs to class 5 alone.
    return {static_cast<std::uint8_t>(class_number == 5 || item.level != 4 ? 2 : 1), 1905};
  }
  if (g == 13 && (i == 18 || i == 29)) return {3, 0};
  // Any kind not named above is simply used.
  return {0, 0};
}

std::optional<std::uint8_t> equip_target_slot(const items::Item& item, const inventory::Inventory& inventory,
                                              const canvas::Stats& stats, std::uint8_t class_code, std::uint16_t map) {
  const std::optional<std::uint8_t> s = wear_slot_of(item.group, item.index);
  if (!s) return std::nullopt;
  std::optional<std::uint8_t> other;
  // Slots 0 and 10 each have a partner, 1 and 11, which is tried when the first is taken or
  // refuses the item. Other kinds have one slot only.
  if (*s == 0) other = 1;
  if (*s == 10) other = 11;
  if (!inventory::item_at(inventory, *s) && can_wear_in_slot(item, *s, stats, class_code, map)) return s;
  if (other && !inventory::item_at(inventory, *other) && can_wear_in_slot(item, *other, stats, class_code, map))
    return other;
  return std::nullopt;
}

bool is_flight_gear(std::uint8_t slot, const items::Item& t) {
  // A worn-out piece does not count as flight gear, even in the right slot.
  if (t.durability == 0) return false;
  if (slot == 7)
    return (t.group == 12 && (ops_in(t.index, 0, 6) || ops_in(t.index, 36, 43) || t.index == 49 || t.index == 50 ||
                              ops_in(t.index, 130, 135))) ||
           (t.group == 13 && t.index == 30);
  if (slot == 8) return t.group == 13 && (t.index == 3 || t.index == 4 || t.index == 37);
  return false;
}

bool only_flight_gear(std::uint16_t map, std::uint8_t slot, const inventory::Inventory& inventory) {
  if (map != 10 || (slot != 7 && slot != 8) || inventory.items.empty()) return false;
  const items::Item* here = inventory::item_at(inventory, slot);
  // Taking off something that gives no flight is not held back by this rule.
  if (!here || !is_flight_gear(slot, *here)) return false;
  const std::uint8_t other_slot = slot == 7 ? 8 : 7;
  const items::Item* other = inventory::item_at(inventory, other_slot);
  // With working wings in slot 7 and a working mount in slot 8 either may come off. If the mount's
  // durability is 0, the wings are the only gear and the answer is true.
  return !other || !is_flight_gear(other_slot, *other);
}

// False does not mean sold: a kind the shop refuses and a valuable item that asks first return
// false too.
bool sell_item(std::uint8_t slot, const items::Item& item, std::uint32_t hero_pelk, Open& open, ClickOut& out,
               const net::Server* server) {
  // 1. A move or a sale waits for the server.
  if (open.pending.held) return true;
  // 2. The pelk the hero may carry.
  const std::int64_t value = std::max<std::int64_t>(item_value(item, ValueMode::Sell), 0);
  // The sum is made in 64 bits so it cannot wrap. Reaching the cap exactly is allowed: with
  // 1999999900 pelk a sale worth 100 passes and one worth 101 is refused.
  if (value + static_cast<std::int64_t>(hero_pelk) > 2000000000) {
    out.notices.push_back({item_info::game_text(3148), ui::rgb255(100, 150, 255)});
    return true;
  }
  // 3. Harmony options are not sold.
  if (item.harmony_kind != 0) {
    out.notices.push_back({item_info::game_text(2211), kRefusalRed});
    return true;
  }
  // 4. Kinds no shop buys; the unlit ring (level 0, worn out) goes on to the valuable test.
  const bool unlit_ring = item.group == 13 && item.index == 20 && item.level == 0 && item.durability == 0;
  // The ring is on the never-bought list, so the unlit one needs its exception below. At level 1
  // and up it is neither lit nor unlit here and the list refuses it.
  const bool lit_ring = item.group == 13 && item.index == 20 && item.level == 0 && item.durability != 0;
  if (lit_ring || (!unlit_ring && shop_never_buys(item))) {
    out.notices.push_back({item_info::game_text(668), kRefusalRed});
    return false;
  }
  // 5. Valuable items ask first.
  const bool sold_without_asking = (item.group == 14 && ops_listed(item.index, {17, 18, 29})) ||
                                   (item.group == 13 && (item.index == 16 || item.index == 17));
  // The listed kinds are sold at once even when they count as valuable.
  if (is_high_value_item(item) && !sold_without_asking) {
    ORV_LOG(info, kLog, "windows: sell slot {} asks first (high value)", slot);
    ui::Asks asks;
    // The question carries the slot, so its answer can tell which item was meant. It is built in a
    // local queue and then moved to ClickOut, and no pending move is set while it is open.
    open_ask(asks, "sell", slot,
             item_info::game_text(536) + "\n" + item_info::game_text(537) + "\n" + item_info::game_text(538));
    out.asks.push_back(std::move(asks.queue.front()));
    return false;
  }
  // 6. The sale.
  ORV_LOG(info, kLog, "windows: sell slot {}", slot);
  if (server) net::send_sell_item(*server, slot);
  // From here the first check stops further sales for as long as this stays held.
  open.pending = PendingMove{true, kOwnInventory, slot};
  return false;
}

}  // namespace orv::windows
