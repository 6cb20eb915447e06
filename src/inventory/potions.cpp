/*
 * Chooses which bag item each potion key uses and holds back drinks that come too early. A key's
 * tied item, or its default list, becomes an ordered list of kinds for the bag search, and
 * try_drink_potion then checks the item found against the state in Drinks. tick_drinks ages that
 * state and clears finished drinks, while read_potion_wait sets the healing wait from the server's
 * messages.
 */
#include "inventory/potions.hpp"

#include "engine/log/log.hpp"
#include "inventory/log_target.hpp"
#include "net/events.hpp"
#include "shell/content.hpp"

#include <algorithm>

namespace orv::inventory {
namespace {

// One row per key, in the order passed to the bag search. Short rows are padded with zeroed kinds,
// which kDefaultCounts keeps out of the result, so the two tables must be changed together.
constexpr std::array<std::array<ItemKind, 4>, 4> kDefaultKinds = {{
    {{{14, 3}, {14, 2}, {14, 1}, {14, 0}}},
    {{{14, 6}, {14, 5}, {14, 4}}},
    {{{14, 8}}},
    {{{14, 37}, {14, 36}, {14, 35}, {14, 9}}},
}};
constexpr std::array<std::size_t, 4> kDefaultCounts = {4, 3, 1, 4};

std::vector<ItemKind> family_of(std::uint16_t top, std::uint16_t bottom) {
  std::vector<ItemKind> out;
  // Counts down from top to bottom, both included: family_of(3, 0) gives 3, 2, 1, 0. Comparing
  // before the decrement lets the unsigned index reach 0 and still end the loop.
  for (std::uint16_t i = top + 1; i-- > bottom;) out.push_back({14, i});
  return out;
}

// Full: the maximum less one below the value, in wrapping 32-bit arithmetic; a maximum of 0
// (the hero's figures not known yet) is never full.
bool full(std::uint32_t value, std::uint32_t maximum) { return maximum - 1u < value; }

}  // namespace

std::vector<ItemKind> quick_slot_kinds(const Inventory& inventory, std::size_t key) {
  const std::optional<QuickSlot>& q = inventory.quick_slots.at(key);
  if (!q) return {kDefaultKinds[key].begin(), kDefaultKinds[key].begin() + static_cast<std::ptrdiff_t>(kDefaultCounts[key])};
  // A tied potion stands for its whole family, largest index first, so a key tied to (14, 1) also
  // accepts (14, 3). Anything else stands only for itself.
  if (q->group == 14) {
    if (q->index <= 3) return family_of(3, 0);
    if (q->index >= 4 && q->index <= 6) return family_of(6, 4);
    if (q->index >= 35 && q->index <= 37) return family_of(37, 35);
    if (q->index >= 38 && q->index <= 40) return family_of(40, 38);
  }
  return {ItemKind{q->group, q->index}};
}

std::uint8_t quick_slot_level(const Inventory& inventory, std::size_t key) {
  const std::optional<QuickSlot>& q = inventory.quick_slots.at(key);
  return q ? q->level : 0;
}

BagFind find_quick_slot_item(const Inventory& inventory, std::size_t key) {
  const std::vector<ItemKind> kinds = quick_slot_kinds(inventory, key);
  return find_bag_item(inventory, kinds, true, quick_slot_level(inventory, key));
}

bool potion_key_may_take(std::uint8_t group, std::uint16_t index) {
  if (group != 14) return false;
  const bool listed = index <= 10 || index == 20 || (index >= 35 && index <= 40) || (index >= 46 && index <= 50);
  return listed && shell::content_enabled(shell::item_content_tier(group, index));
}

bool try_drink_potion(Drinks& drinks, const Inventory& inventory, std::uint8_t slot, const canvas::Stats& stats,
                      float min_gap) {
  const items::Item* item = item_at(inventory, slot);
  // An empty slot or another kind of item is not gated, so the answer is true and no drink is
  // recorded.
  if (!item) return true;
  if (is_healing_potion(item->group, item->index)) {
    // The server's wait holds back healing potions only; the mana branch does not look at it. A
    // refusal leaves Drinks unchanged, so repeated presses do not prolong the gap.
    if (drinks.wait > 0.0f || drinks.mana_age < 0.5f || drinks.heal_pending || full(stats.life, stats.max_life) ||
        drinks.heal_age < min_gap)
      return false;
    drinks.heal_pending = stats.life;
    drinks.heal_age = 0.0f;
    return true;
  }
  if (is_mana_potion(item->group, item->index)) {
    if (drinks.heal_age < 0.5f || drinks.mana_pending || full(stats.mana, stats.max_mana) || drinks.mana_age < min_gap)
      return false;
    drinks.mana_pending = stats.mana;
    drinks.mana_age = 0.0f;
    return true;
  }
  return true;
}

void tick_drinks(Drinks& drinks, float dt, const canvas::Stats& stats) {
  drinks.wait = std::max(drinks.wait - dt, 0.0f);
  drinks.heal_age += dt;
  // A drink stays pending while life still equals the value it was drunk at, for at most 4
  // seconds. A change in either direction ends it, and the time limit keeps a drink with no
  // visible effect from blocking the key for good.
  if (!(drinks.heal_pending && drinks.heal_age <= 4.0f && stats.life == *drinks.heal_pending)) drinks.heal_pending.reset();
  drinks.mana_age += dt;
  if (!(drinks.mana_pending && drinks.mana_age <= 4.0f && stats.mana == *drinks.mana_pending)) drinks.mana_pending.reset();
}

std::optional<float> potion_wait_of(std::span<const std::uint8_t> p) {
  if (p.size() < 6 || p[0] != 0xC1 || p[2] != 0x7A || p[3] != 0x00) return std::nullopt;
  // The wait is in milliseconds, low byte first: bytes 0x10 0x27 make 10000, which is 10 seconds.
  return static_cast<float>(p[4] | p[5] << 8) / 1000.0f;
}

void read_potion_wait(engine::World& world) {
  std::vector<float> waits;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event))
      if (auto w = potion_wait_of(raw->bytes)) waits.push_back(*w);
  for (float wait : waits) {
    Drinks& drinks = world.resource_mut<Drinks>();
    // Both are set together so that show_potion_wait starts with a full shade. When several waits
    // arrive in one frame, the last one stands.
    drinks.wait = drinks.wait_total = wait;
    ORV_LOG(info, kLog, "inventory: healing potions wait {:.1f} s (PvP)", wait);
  }
}

}  // namespace orv::inventory
