/*
 * Turns menu answers into jewel packing requests to the server. Opening the service sets a flag in
 * Talk and shows the first menu; the answers then arrive as messages carrying the menu's tag, and
 * the tag decides which step runs next. A menu that lists jewels or bundles also stores the
 * matching kinds or slots in Talk, because an answer brings back just the position of a label. The
 * last step sends a packet and leaves the bag as it is. A separate check takes the menu down once
 * the NPC talk is gone.
 */
#include "npc/dannoch.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "net/server.hpp"
#include "npc/choice.hpp"
#include "npc/log_target.hpp"
#include "npc/talk.hpp"
#include "ui/painter.hpp"
#include "windows_core/open.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

namespace orv::npc {
namespace {

// The position in this table is the kind number that the menus pass along and the packets carry,
// so reordering the rows changes what is asked of the server. Row {14, 22, 137} is kind 3: the
// loose jewel is group 14 index 22, its bundle group 12 index 137.
constexpr std::array<JewelKind, kJewelKinds> kJewels{{{14, 13, 30},
                                                      {14, 14, 31},
                                                      {14, 16, 136},
                                                      {14, 22, 137},
                                                      {14, 31, 138},
                                                      {14, 41, 139},
                                                      {14, 42, 140},
                                                      {12, 15, 141},
                                                      {14, 43, 142},
                                                      {14, 44, 143}}};
constexpr std::uint8_t kBundleGroup = 12;
// Charged for each ten jewels: a bundle of 30 costs 3 * 500000 = 1500000.
constexpr std::uint32_t kPricePerTen = 500000;
const engine::Color kRed = engine::Color::srgb_u8(255, 80, 80);

bool in_bag(std::uint8_t slot) { return slot >= windows::kBagFirst && slot <= windows::kExpansionLast; }

// Searches by the bundle's index alone, so callers compare the group with kBundleGroup first.
// Index 137 gives kind 3; an index outside the table gives null and leaves kind_out unwritten.
// kind_out may be null when the number is not wanted.
const JewelKind* bundle_kind(std::uint16_t index, std::uint32_t* kind_out) {
  for (std::uint32_t k = 0; k < kJewels.size(); ++k)
    if (kJewels[k].bundle == index) {
      if (kind_out) *kind_out = k;
      return &kJewels[k];
    }
  return nullptr;
}

std::string name_of(std::uint8_t group, std::uint16_t index, std::uint8_t level) {
  items::Item item;
  item.group = group;
  item.index = index;
  item.level = level;
  return items::item_name(item);
}

std::vector<std::string> texts(std::initializer_list<std::uint32_t> numbers) {
  std::vector<std::string> out;
  for (std::uint32_t n : numbers) out.push_back(item_info::game_text(n));
  return out;
}

// The order of the two labels is fixed by dannoch_answers: text 1801 is answer 0 and leads to
// combining, text 1800 is answer 1 and leads to disbanding.
void first_menu(Choice& choice, std::vector<ChoiceLine> lines) {
  set_choice(choice, "dannoch", 0, "Dannoch", lines, texts({1801, 1800}));
}

// The shared prefix covers the first menu and its three followers, so a new menu of this chain
// needs a tag that starts the same way.
bool is_dannoch(std::string_view what) { return what.starts_with("dannoch"); }

// Offers the kinds with at least one loose jewel in the bag. If kinds 0 and 3 are carried there
// are two labels, and answer 1 must mean kind 3, not kind 1. Without an inventory the menu opens
// with no labels.
void combine_menu(engine::World& world) {
  const auto* inventory = world.get_resource<inventory::Inventory>();
  std::vector<std::uint64_t> kinds;
  if (inventory)
    for (std::uint32_t k = 0; k < kJewelKinds; ++k)
      if (carries_listed_item(*inventory, k)) kinds.push_back(k);
  std::vector<std::string> labels;
  std::vector<std::uint64_t> kept;
  if (inventory)
    for (auto& [kind, label] : jewel_mix_labels(*inventory, kinds)) {
      kept.push_back(kind);
      labels.push_back(std::move(label));
    }
  // Must stay in step with the labels, entry by entry: dannoch_answers looks the chosen position
  // up here.
  world.resource_mut<Talk>().jewel_kinds = kept;
  const std::vector<ChoiceLine> lines{{item_info::game_text(1804), engine::colors::white},
                                      {item_info::game_text(1805), engine::colors::white}};
  set_choice(world.resource_mut<Choice>(), "dannoch jewel", 0, item_info::game_text(1801), lines, labels);
}

// Lists one label per bundle, not per kind, since each bundle is unpacked by its own slot. The
// group test comes before the table lookup, which knows indices only.
void disband_menu(engine::World& world) {
  const auto* inventory = world.get_resource<inventory::Inventory>();
  std::vector<std::uint8_t> slots;
  if (inventory)
    for (const auto& [slot, item] : inventory->items)
      if (in_bag(slot) && item.group == kBundleGroup && bundle_kind(item.index, nullptr)) slots.push_back(slot);
  std::vector<std::string> labels;
  std::vector<std::uint8_t> kept;
  if (inventory)
    for (auto& [slot, label] : jewel_bundle_labels(*inventory, slots)) {
      kept.push_back(slot);
      labels.push_back(std::move(label));
    }
  world.resource_mut<Talk>().bundle_slots = kept;
  const std::vector<ChoiceLine> lines{{item_info::game_text_fmt(1814, {1000000}), engine::colors::white}};
  set_choice(world.resource_mut<Choice>(), "dannoch disband", 0, item_info::game_text(1800), lines, labels);
}

// Indexes the table unchecked, so the caller must ensure kind < kJewelKinds. With 25 jewels in the
// bag the sizes are 10 for 500000 and 20 for 1000000; 30 is the largest however many are carried.
void size_menu(engine::World& world, std::uint64_t kind) {
  const JewelKind& jewel = kJewels[kind];
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const std::uint32_t n = inventory ? count_bag_items(*inventory, jewel.group, jewel.index) : 0;
  std::vector<std::string> sizes;
  if (!item_info::game_text(1808).empty())
    for (std::uint32_t s = 10; s <= 30 && s <= n; s += 10)
      sizes.push_back(item_info::game_text_fmt(1808, {s, s / 10 * kPricePerTen}));
  std::vector<ChoiceLine> lines;
  // Reached with fewer than ten jewels, and also when game text 1808 is empty, since no size can
  // then be labelled.
  if (sizes.empty()) lines.push_back({item_info::game_text(1817), kRed});
  // The kind travels with the menu as its extra number and comes back as c.extra in the answer, so
  // nothing has to be kept in Talk for this step.
  set_choice(world.resource_mut<Choice>(), "dannoch size", static_cast<std::uint32_t>(kind),
             name_of(jewel.group, jewel.index, 0), lines, sizes);
}

// size_code is the position in the size menu: 0, 1 and 2 stand for 10, 20 and 30 jewels. Code 2
// costs (2 + 1) * 500000 = 1500000.
void combine(engine::World& world, std::uint32_t kind, std::uint8_t size_code) {
  const std::uint32_t price = (size_code + 1u) * kPricePerTen;
  const auto* stats = world.get_resource<canvas::Stats>();
  // Missing stats count as too little pelk. The first menu then returns with the refusal in red
  // and no packet goes out.
  if (!stats || stats->pelk < price) {
    first_menu(world.resource_mut<Choice>(), {{item_info::game_text(1811), kRed}});
    return;
  }
  ORV_LOG(info, kLog, "dannoch: combine type {} x{}", kind, (size_code + 1) * 10);
  // The second byte is the packet's whole length, 7. The fourth tells the two requests apart: 0
  // here, 1 in disband.
  if (const auto* server = world.get_resource<net::Server>())
    net::send_packet(*server, net::Packet{0xC1, 0x07, 0xBC, 0x00, static_cast<std::uint8_t>(kind), size_code, 0x00});
}

// Looks the slot up again because the bag can have changed between the menu and its answer. A slot
// that is now empty or holds something other than a bundle ends the request silently.
void disband(engine::World& world, std::uint8_t slot) {
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!inventory) return;
  const auto it = inventory->items.find(slot);
  std::uint32_t kind = 0;
  if (it == inventory->items.end() || it->second.group != kBundleGroup || !bundle_kind(it->second.index, &kind)) return;
  ORV_LOG(info, kLog, "dannoch: disband slot {}", slot);
  if (const auto* server = world.get_resource<net::Server>())
    net::send_packet(*server, net::Packet{0xC1, 0x07, 0xBC, 0x01, static_cast<std::uint8_t>(kind), it->second.level, slot});
}

}  // namespace

// Kinds count from 0, so 9 is the last valid one and 10 gives null.
const JewelKind* jewel_kind(std::uint32_t kind) { return kind < kJewels.size() ? &kJewels[kind] : nullptr; }

std::uint32_t count_bag_items(const inventory::Inventory& inventory, std::uint8_t group, std::uint16_t index) {
  std::uint32_t n = 0;
  for (const auto& [slot, item] : inventory.items)
    if (in_bag(slot) && item.group == group && item.index == index) ++n;
  return n;
}

bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n) {
  const JewelKind* jewel = jewel_kind(n);
  if (!jewel) std::abort();  // the callers ask for the table's ten entries only
  return count_bag_items(inventory, jewel->group, jewel->index) > 0;
}

// Keeps the order of the kinds given and returns each kind beside its label, which lets
// combine_menu fill both of its lists from one pass.
std::vector<std::pair<std::uint64_t, std::string>> jewel_mix_labels(const inventory::Inventory& inventory,
                                                                    std::span<const std::uint64_t> kinds) {
  std::vector<std::pair<std::uint64_t, std::string>> out;
  for (std::uint64_t kind : kinds) {
    // Compared in 64 bits. Going through jewel_kind would narrow the number first, and 4294967299
    // would pass as kind 3.
    const JewelKind* jewel = kind < kJewels.size() ? &kJewels[kind] : nullptr;
    if (!jewel) std::abort();  // the combine menu offers the table's kinds only
    out.emplace_back(kind, name_of(jewel->group, jewel->index, 0) + " (" +
                               std::to_string(count_bag_items(inventory, jewel->group, jewel->index)) + ")");
  }
  return out;
}

std::vector<std::pair<std::uint8_t, std::string>> jewel_bundle_labels(const inventory::Inventory& inventory,
                                                                      std::span<const std::uint8_t> slots) {
  std::vector<std::pair<std::uint8_t, std::string>> out;
  for (std::uint8_t slot : slots) {
    const auto it = inventory.items.find(slot);
    if (it == inventory.items.end()) std::abort();  // the bundle menu offers filled slots only
    const items::Item& item = it->second;
    // The level encodes the size: level 0 reads x10, level 2 reads x30.
    out.emplace_back(slot, name_of(item.group, item.index, item.level) + " x" + std::to_string(10 * (item.level + 1)));
  }
  return out;
}

void open_dannoch_menu(engine::World& world) {
  // This flag is what lets dannoch_talk_gone remove the menu if the talk ends some other way.
  world.resource_mut<Talk>().dannoch_open = true;
  first_menu(world.resource_mut<Choice>(), {{item_info::game_text(1803), engine::colors::white},
                                            {item_info::game_text(1802), engine::colors::white}});
}

void dannoch_answers(engine::World& world, std::span<const Chosen> answers) {
  for (const Chosen& c : answers) {
    if (!is_dannoch(c.what)) continue;
    // An answer without a choice means the menu was left, which ends the NPC talk as well.
    if (!c.choice) {
      world.resource_mut<Talk>().dannoch_open = false;
      if (auto* open = world.get_resource_mut<windows::Open>()) end_npc_talk(*open, world.get_resource<net::Server>());
      continue;
    }
    const std::uint8_t i = *c.choice;
    const Talk& talk = world.resource<Talk>();
    if (c.what == "dannoch") {
      if (i == 0) combine_menu(world);
      else if (i == 1) disband_menu(world);
    } else if (c.what == "dannoch jewel") {
      // The first test guards the stored list, the second the table that size_menu indexes without
      // checking.
      if (i < talk.jewel_kinds.size() && talk.jewel_kinds[i] < kJewelKinds) size_menu(world, talk.jewel_kinds[i]);
    } else if (c.what == "dannoch size") {
      if (i <= 2 && c.extra < kJewelKinds) combine(world, c.extra, i);
    } else if (c.what == "dannoch disband") {
      if (i < talk.bundle_slots.size()) disband(world, talk.bundle_slots[i]);
    }
  }
}

// Does nothing while a talk is open or Dannoch's service is not. A missing Open resource counts as
// a talk that has ended.
void dannoch_talk_gone(engine::World& world) {
  const auto* talk = world.get_resource<Talk>();
  const auto* open = world.get_resource<windows::Open>();
  if (!talk || !talk->dannoch_open || (open && open->talk)) return;
  world.resource_mut<Talk>().dannoch_open = false;
  // The tag is tested so that a menu belonging to another NPC stays up.
  if (const auto* choice = world.get_resource<Choice>(); choice && choice->menu && is_dannoch(choice->menu->what))
    world.resource_mut<Choice>().menu.reset();
}

}  // namespace orv::npc
