/*
 * Sorts item kinds into content tiers and decides which tiers are on. A tier comes from the kind's
 * class bytes when they settle it, otherwise from group and index ranges; whether it is on comes
 * from the ORV_CONTENT words, parsed once and kept. The two halves share only the tier number, so
 * an item's gate takes item_content_tier() and then content_enabled(). The class lookup is a
 * process-wide atomic pointer, and the ranges decide alone while it is null.
 */
#include "shell/content.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include "engine/os/once_cell.hpp"

#include <algorithm>
#include <atomic>

namespace orv::shell {
namespace {

std::atomic<ItemClassesLookup> g_classes_lookup{nullptr};

bool holds(const std::vector<std::string>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool in(std::uint16_t index, std::uint16_t first, std::uint16_t last) { return index >= first && index <= last; }

}  // namespace

std::vector<std::string> parse_content_list(std::optional<std::string_view> value) {
  std::vector<std::string> words;
  if (!value) return words;
  std::string_view rest = *value;
  while (true) {
    auto comma = rest.find(',');
    std::string_view piece = trim(rest.substr(0, comma));
    if (!piece.empty()) words.push_back(ascii_lower(piece));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return words;
}

const std::vector<std::string>& content_list() {
  static engine::OnceCell<std::vector<std::string>> cell;
  return cell.get_or_init([] {
    auto value = env_text("ORV_CONTENT");
    return parse_content_list(value ? std::optional<std::string_view>(*value) : std::nullopt);
  });
}

bool content_enabled_in(const std::vector<std::string>& list, std::uint8_t tier) {
  // The literals must be lower case, because the parser lower-cases the list and the comparison is
  // exact. Tiers that skip this helper do not react to "all".
  auto word_or_all = [&](std::string_view word) { return holds(list, word) || holds(list, "all"); };
  switch (tier) {
    case 0: case 2: case 5: return true;
    case 1: return word_or_all("third_wings");
    case 3: return word_or_all("later");
    case 4: return word_or_all("siege");
    case 6: return holds(list, "third_class");
    case 7: return word_or_all("ombrath_court_7");
    case 8: return word_or_all("zaldrin_castle_7");
    case 9: return word_or_all("skarvane_keep_8");
    case 10: return word_or_all("duel_arena");
    case 11: return !holds(list, "no_shield");
    case 12: return !holds(list, "no_lunethe_reach");
    case 13: return !holds(list, "no_evil_spirit_wide");
    default: return false;
  }
}

bool content_enabled(std::uint8_t tier) { return content_enabled_in(content_list(), tier); }

std::uint8_t item_content_tier(std::uint8_t group, std::uint16_t index, const std::optional<ItemClasses>& classes) {
  if (classes) {
    const ItemClasses& c = *classes;
    // Classes 0 to 4 must all be barred and class 5 or 6 allowed: bytes 0,0,0,0,0,1,0 give tier 3.
    // Seven zeros settle nothing and fall through to the ranges.
    bool first_five_none = std::all_of(c.begin(), c.begin() + 5, [](std::uint8_t v) { return v == 0; });
    if (first_five_none && (c[5] != 0 || c[6] != 0)) return 3;
  }
  // These five groups share one cut: index 33 is tier 0, index 34 is tier 3. The test must precede
  // the switch, whose default would give them 0.
  if (group >= 7 && group <= 11) return index >= 34 ? 3 : 0;
  switch (group) {
    // The || binds tighter than the ?:, so both tests form the condition: 27 and 36 give 3, 30
    // gives 0.
    case 0: return in(index, 26, 28) || index >= 36 ? 3 : 0;
    case 1: return 0;
    case 2: return index >= 16 ? 3 : 0;
    case 3: return index >= 11 ? 3 : 0;
    case 4: return index >= 23 ? 3 : 0;
    case 5: return index >= 14 ? 3 : 0;
    case 6: return in(index, 17, 21) || index >= 27 ? 3 : 0;
    case 12:
      // The ranges of this group do not overlap; what they leave, 0 to 29 and 35, is tier 0.
      if (index == 30 || index == 31 || in(index, 136, 143)) return 2;
      if (in(index, 36, 40)) return 1;
      if (in(index, 32, 34) || in(index, 41, 135) || index >= 144) return 3;
      return 0;
    case 13:
      // 52, 53 and 80 also satisfy the test for 43 and up, so they must be picked out first.
      if (index == 52 || index == 53) return 1;
      if (index == 80) return 5;
      return index >= 43 ? 3 : 0;
    case 14: return in(index, 35, 40) || in(index, 54, 161) || index >= 164 ? 3 : 0;
    case 15: return index >= 28 ? 3 : 0;
    default: return 0;  // groups above 15
  }
}

std::uint8_t item_content_tier(std::uint8_t group, std::uint16_t index) {
  // Pairs with the release store in set_item_classes_lookup(), so a thread that sees the pointer
  // also sees what was written before it was installed.
  ItemClassesLookup lookup = g_classes_lookup.load(std::memory_order_acquire);
  return item_content_tier(group, index, lookup ? lookup(group, index) : std::nullopt);
}

void set_item_classes_lookup(ItemClassesLookup lookup) { g_classes_lookup.store(lookup, std::memory_order_release); }

}  // namespace orv::shell
