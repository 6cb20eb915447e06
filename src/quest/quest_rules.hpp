#pragma once
// The rules both quest windows and the answers share: the acts of the hero's class, whether the
// hero meets an act's requirement and a quest's conditions, and which dialog page a quest shows;
// with the small helpers of the quest packets (counted pairs, the quests an NPC gives, the state
// labels of the log).
#include "quest/quest_tables.hpp"
#include "quest/quests.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::inventory {
struct Inventory;
}

namespace orv::quest {

// What the rules read of the hero.
struct HeroFacts {
  std::span<const std::uint8_t> states;
  std::span<const std::pair<std::uint32_t, std::uint32_t>> kills;
  const inventory::Inventory* inventory = nullptr;
  std::uint32_t class_index = 0;  // the base class: class code / 4
  std::uint16_t level = 0;
  std::uint32_t pelk = 0;
};

std::optional<std::uint8_t> state_of(std::span<const std::uint8_t> states, std::size_t quest);

// The acts whose class flag for the index is set, in file order; none for an index above 6.
std::vector<const QuestAct*> class_acts(const QuestDef& quest, std::uint32_t class_index);
// Kind 2: a kill entry for the act's monster with at least its count; any other kind: at least
// `count` bag entries (slots 12..203) of the act's item and level.
bool requirement_met(const QuestAct& act, const HeroFacts& hero);
// The first failing condition of those that apply to the class's acts, or none.
const QuestCondition* conditions_pass(const QuestDef& quest, std::span<const QuestAct* const> acts, const HeroFacts& hero,
                                      bool pelk_counts);

enum class PageKind : std::uint8_t { NotStarted, Active, Complete };
struct Page {
  std::int16_t dialog = -1;
  PageKind kind = PageKind::NotStarted;
  friend bool operator==(const Page&, const Page&) = default;
};
// The page of quest q: -1 for a quest beyond the table or without an act of the hero's class.
Page choose_dialog(std::span<const QuestDef> table, std::size_t q, const HeroFacts& hero, bool pelk_counts);

// The pairs (i32, i32) at offsets 8 + 8i and 12 + 8i for i in from..to-1 whose first is not 0;
// pairs that the bytes do not hold whole are not read.
std::vector<std::pair<std::int32_t, std::int32_t>> nonzero_pairs(std::span<const std::uint8_t> bytes, std::size_t from,
                                                                 std::size_t to);
// The quests in from..to-1, in order, given by `npc` with an act for the class index.
std::vector<std::size_t> quests_for_npc(std::span<const QuestDef> quests, std::size_t from, std::size_t to,
                                        std::uint16_t npc, std::uint32_t class_index);
// "n=word" for each state at position i (n = first + i): undefined, active, complete, inactive;
// a state above 3 is labelled by its number.
std::vector<std::string> quest_state_labels(std::span<const std::uint8_t> states, std::size_t first);

// A list of named numbers in the order they came: the entry of exactly this name takes the value,
// or a new entry is added at the end. `name_of` and `value_of` name the entry's two fields.
template <class Entry, class Value>
void set_named_value(std::vector<Entry>& list, std::string_view name, Value value, std::string Entry::*name_of,
                     Value Entry::*value_of) {
  for (Entry& e : list)
    if (e.*name_of == name) {
      e.*value_of = value;
      return;
    }
  Entry added{};
  added.*name_of = std::string(name);
  added.*value_of = value;
  list.push_back(std::move(added));
}
using NamedValues = std::vector<std::pair<std::string, std::int32_t>>;
void set_named_value(NamedValues& list, std::string_view name, std::int32_t value);

}  // namespace orv::quest
