/*
 * Decides which dialog page a quest shows, and whether the hero meets its demands, from the quest
 * table and a HeroFacts value alone. choose_dialog reads the quest's state, narrows its acts to
 * the hero's class, then tests the requirements of an active quest or the conditions of one not
 * started. The functions keep no state and leave the world alone, so callers gather fresh facts
 * before each decision. The packet helpers share the same class and state lookups or decode raw
 * bytes.
 */
#include "quest/quest_rules.hpp"

#include "inventory/inventory.hpp"
#include "windows_core/open.hpp"

#include <algorithm>

namespace orv::quest {
namespace {

// Lowest byte first: 2C 01 00 00 gives 300. The bytes are widened to unsigned before the shift, so
// a high byte of 0x80 or more is no signed overflow. The caller must make sure that four bytes are
// there.
std::int32_t le_i32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
                                   std::uint32_t{b[at + 3]} << 24);
}

}  // namespace

std::optional<std::uint8_t> state_of(std::span<const std::uint8_t> states, std::size_t quest) {
  if (quest >= states.size()) return std::nullopt;
  return states[quest];
}

// The pointers lead into quest.acts and hold only as long as that list is unchanged.
std::vector<const QuestAct*> class_acts(const QuestDef& quest, std::uint32_t class_index) {
  std::vector<const QuestAct*> out;
  if (class_index > 6) return out;
  for (const QuestAct& a : quest.acts)
    if (a.classes[class_index] != 0) out.push_back(&a);
  return out;
}

bool requirement_met(const QuestAct& act, const HeroFacts& hero) {
  if (act.kind == 2) {
    return std::any_of(hero.kills.begin(), hero.kills.end(),
                       [&](const auto& k) { return k.first == act.number && k.second >= act.count; });
  }
  // Each matching entry counts as one; without an inventory the count is 0.
  std::uint32_t held = 0;
  if (hero.inventory)
    for (const auto& [slot, item] : hero.inventory->items)
      if (slot >= windows::kBagFirst && slot <= windows::kExpansionLast && item.index == act.number &&
          item.group == act.group && item.level == act.item_level)
        ++held;
  return held >= act.count;
}

const QuestCondition* conditions_pass(const QuestDef& quest, std::span<const QuestAct* const> acts, const HeroFacts& hero,
                                      bool pelk_counts) {
  for (const QuestCondition& c : quest.conditions) {
    // Group 255 applies to every class; another group applies only when one of the given acts
    // carries it.
    const bool applies = c.group == 255 || std::any_of(acts.begin(), acts.end(),
                                                       [&](const QuestAct* a) { return a->condition_group == c.group; });
    if (!applies) continue;
    // 0xFFFF means no prerequisite. A prerequisite without a stored state counts as missing.
    const bool prerequisite_missing = c.prerequisite != 0xFFFF && state_of(hero.states, c.prerequisite) != kComplete;
    // Both level limits are inclusive, and a maximum of 0 means none: with 10 and 0, level 9 fails
    // and level 300 passes.
    if (prerequisite_missing || hero.level < c.min_level || (c.max_level != 0 && c.max_level < hero.level) ||
        (pelk_counts && hero.pelk < c.pelk))
      return &c;
  }
  return nullptr;
}

Page choose_dialog(std::span<const QuestDef> table, std::size_t q, const HeroFacts& hero, bool pelk_counts) {
  const std::optional<std::uint8_t> state = state_of(hero.states, q);
  // An unknown quest, or one in a state other than active or complete, counts as not started.
  const PageKind kind = state == kActive ? PageKind::Active : state == kComplete ? PageKind::Complete : PageKind::NotStarted;
  if (q >= table.size()) return {-1, kind};
  const QuestDef& quest = table[q];
  const std::vector<const QuestAct*> acts = class_acts(quest, hero.class_index);
  if (acts.empty()) return {-1, kind};
  // The pages come from the first act of the class, even when the quest has several.
  const QuestAct& first = *acts.front();
  if (kind == PageKind::Active) {
    const bool all = std::all_of(acts.begin(), acts.end(), [&](const QuestAct* a) { return requirement_met(*a, hero); });
    // dialogs[2] is the page once all acts are met, dialogs[1] while one is still open.
    return {all ? first.dialogs[2] : first.dialogs[1], kind};
  }
  if (kind == PageKind::Complete) return {first.dialogs[3], kind};
  if (const QuestCondition* failing = conditions_pass(quest, acts, hero, pelk_counts))
    return {static_cast<std::int16_t>(failing->dialog), kind};
  return {first.dialogs[0], kind};
}

std::vector<std::pair<std::int32_t, std::int32_t>> nonzero_pairs(std::span<const std::uint8_t> bytes, std::size_t from,
                                                                 std::size_t to) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  // Pair i ends at byte 16 + 8i, so the loop stops at the first pair that is cut off.
  for (std::size_t i = from; i < to && bytes.size() >= 16 + 8 * i; ++i) {
    const std::int32_t first = le_i32(bytes, 8 + 8 * i);
    if (first != 0) out.emplace_back(first, le_i32(bytes, 12 + 8 * i));
  }
  return out;
}

std::vector<std::size_t> quests_for_npc(std::span<const QuestDef> quests, std::size_t from, std::size_t to,
                                        std::uint16_t npc, std::uint32_t class_index) {
  std::vector<std::size_t> out;
  for (std::size_t i = from; i < std::min(to, quests.size()); ++i)
    if (quests[i].npc == npc && !class_acts(quests[i], class_index).empty()) out.push_back(i);
  return out;
}

std::vector<std::string> quest_state_labels(std::span<const std::uint8_t> states, std::size_t first) {
  static constexpr const char* kWords[] = {"undefined", "active", "complete", "inactive"};
  std::vector<std::string> out;
  for (std::size_t i = 0; i < states.size(); ++i)
    out.push_back(std::to_string(first + i) + "=" + (states[i] < 4 ? std::string(kWords[states[i]]) : std::to_string(states[i])));
  return out;
}

void set_named_value(NamedValues& list, std::string_view name, std::int32_t value) {
  set_named_value(list, name, value, &NamedValues::value_type::first, &NamedValues::value_type::second);
}

}  // namespace orv::quest
