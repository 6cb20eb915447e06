// The fixed rows particular item kinds add to their description: wings and capes, jewels and
// bundles, the weapon of (13, 19), texts by level, the two tables of level ranges, fruits,
// scrolls and boosts, and the add-option records.
#include "inventory/item_desc.hpp"

#include "inventory/desc_colours.hpp"

#include "i18n/text_table.hpp"
#include "item_info/desc_lines.hpp"
#include "item_info/game_text.hpp"

#include <fmt/format.h>

#include <array>

namespace orv::inventory {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

using namespace colour;

constexpr bool within(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

void add(DescRows& rows, std::string text, std::uint8_t colour = kWhite, std::uint8_t font = 0) {
  rows.push_back({std::move(text), font, colour});
}
// A numbered text row without arguments ("T N" inside a row stays the raw text).
void add_text(DescRows& rows, std::uint32_t number, std::uint8_t colour = kWhite) {
  add(rows, game_text_fmt(number, {}), colour);
}
void add_gap(DescRows& rows) { rows.push_back({}); }
void add_key(DescRows& rows, std::string_view key, std::uint8_t colour = kWhite) { add(rows, std::string(i18n::tr(key)), colour); }

// Low byte first. The bounds are not checked here: the caller must make sure that at + 1 lies
// inside `b`, as item_add_option does for a whole record.
std::uint16_t le16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The weapon of (13, 19) by its three forms.
struct Form19 {
  std::uint32_t name;
  std::uint16_t low, high, speed, strength, agility;
};

void weapon_19_rows(DescRows& rows, const items::Item& item, const SkillValue& skill_value) {
  constexpr std::array<Form19, 3> kForms = {{{42, 107, 110, 20, 132, 32}, {40, 110, 120, 35, 381, 149},
                                             {41, 120, 140, 35, 140, 350}}};
  const std::uint8_t l = item.level;
  // Level 2 and above share the last form, and the clamp keeps the index inside the table. Level 1
  // shows 110 ~ 120, speed 35, strength 381 and agility 149.
  const Form19& f = kForms[std::min<std::uint8_t>(l, 2)];
  add_text(rows, 730);
  add_text(rows, 815, kRedBar);
  add_gap(rows);
  add(rows, game_text(f.name) + ": " + std::to_string(f.low) + " ~ " + std::to_string(f.high));
  add(rows, game_text_fmt(64, {f.speed}));
  add(rows, game_text_fmt(73, {f.strength}));
  add(rows, game_text_fmt(75, {f.agility}));
  add_gap(rows);
  add_text(rows, 87, kLightBlue);
  add_text(rows, 94, kLightBlue);
  // Only levels from 1 up ask for a skill value: skill 22 at level 1 and skill 24 above it. Level
  // 0 shows a fixed 53 in bold. An empty function has to be tested for, since calling it would
  // throw.
  if (l >= 1) {
    const std::uint16_t skill = l == 1 ? 22 : 24;
    add(rows, game_text_fmt(l == 1 ? 84 : 86, {skill_value ? skill_value(skill) : std::uint16_t{0}}), kLightBlue);
    add_text(rows, 629, kLightBlue);
    add(rows, game_text_fmt(630, {2}), kLightBlue);
  } else {
    add(rows, game_text_fmt(79, {53}), kLightBlue, 1);
    add_text(rows, 631, kLightBlue);
    add(rows, game_text_fmt(632, {2}), kLightBlue);
  }
  add_text(rows, 628, kLightBlue);
  add(rows, game_text_fmt(633, {7}), kLightBlue);
  add_text(rows, 634, kLightBlue);
  add_text(rows, 635, kLightBlue);
}

void bundle_rows(DescRows& rows, const items::Item& item) {
  constexpr std::array<std::uint32_t, 8> kNames = {3312, 3313, 3314, 2081, 3315, 3316, 3317, 3318};  // 136..143
  const std::uint16_t i = item.index;
  // Indices 30 and 31 lie outside the run and are tested first; any other index must be 136 to
  // 143, which middle_rows checks before calling. Index 138 reads entry 2, text 3314.
  const std::uint32_t name = i == 30 ? 1806 : i == 31 ? 1807 : kNames[i - 136];
  // The count goes up in tens from level 0, so level 2 gives 30.
  add(rows, game_text_fmt(1819, {10 * (item.level + 1), game_text(name)}));
  add_text(rows, 1820);
}

// middle_rows calls this for (14, 11) at every level, after the row the level chose, so level 13
// shows 571, 733 and 731.
void cap_rows(DescRows& rows, const items::Item& item) {
  add_text(rows, 733, kRed);
  if (item.level == 13) add_text(rows, 731, kRed);
}

void wing_rows(DescRows& rows, const items::Item& item) {
  const std::uint16_t i = item.index;
  const int l = item.level;
  auto pair = [&](int first, int second, bool note) {
    add(rows, game_text_fmt(577, {first}));
    add(rows, game_text_fmt(578, {second}));
    if (note) add_text(rows, 579);
  };
  // body_rows sends all of group 12 here, so an index that matches no branch must add nothing. The
  // two values can grow at different rates: at level 10, indices 3 to 6 give 42 and 45, and index
  // 40 gives 59 and 44.
  if (i <= 2 || i == 41) pair(2 * l + 12, 2 * l + 12, true);
  else if (within(i, 3, 6) || i == 42) pair(l + 32, 2 * l + 25, true);
  else if (within(i, 36, 39) || i == 43) pair(2 * l + 39, 2 * l + 39, true);
  else if (i == 40 || i == 50) pair(2 * l + 39, 2 * l + 24, true);
  else if (i == 49) pair(2 * l + 20, 2 * l + 10, false);
}

// Chooses the second row of both level tables, in which grades 2 to 6 start twenty levels earlier.
bool of_late_class(const canvas::Stats& hero) { return hero.class_code == 4 || hero.class_code == 5; }

std::string right3(unsigned v) { return fmt::format("{:>3}", v); }

// (14, 28): the entry levels of its seven grades, the item's own lit.
void level_table_a(DescRows& rows, const items::Item& item, const canvas::Stats& hero) {
  constexpr std::array<std::array<unsigned, 7>, 2> kLows = {{{40, 131, 181, 231, 281, 331, 350},
                                                             {20, 111, 161, 211, 261, 311, 350}}};
  const auto& lows = kLows[of_late_class(hero) ? 1 : 0];
  add(rows, game_text(58) + " " + game_text(368) + std::string(7, ' ') + game_text(935) + std::string(4, ' '));
  // Grades count from 1, so an item of level 0 or above 7 lights no row.
  for (unsigned n = 1; n <= 7; ++n)
    add(rows, std::string(8, ' ') + std::to_string(n) + std::string(13, ' ') + right3(lows[n - 1]) + "~" + right3(400),
        n == item.level ? kAmberBar : kWhite);
  add_gap(rows);
  add_text(rows, 1184, kBlueBar);
  // Measured against the first grade, not the item's own: at level 35 a hero of the first row
  // falls short of 40 and gets the red text, while a late class, starting at 20, does not.
  if (hero.level < lows[0]) {
    add_gap(rows);
    add(rows, game_text_fmt(1123, {lows[0]}), kRedBar);
  }
}

// (13, 29): the level ranges of its six grades with their rewards, the hero's own range lit.
void level_table_b(DescRows& rows, const canvas::Stats& hero) {
  using Range = std::pair<unsigned, unsigned>;
  // Both ends are inclusive and each range starts right after the one before, so at most one row
  // lights, and none below level 15. A level 110 hero falls in grade 2 of the first set and grade
  // 3 of the second. The 999 leaves the last range open and is shown as 400.
  constexpr std::array<std::array<Range, 6>, 2> kRanges = {{
      {{{15, 49}, {50, 119}, {120, 179}, {180, 239}, {240, 299}, {300, 999}}},
      {{{15, 29}, {30, 99}, {100, 159}, {160, 219}, {220, 279}, {280, 999}}},
  }};
  // In thousands: the row appends ",000", so 25 reads 25,000.
  constexpr std::array<unsigned, 6> kRewards = {25, 80, 150, 250, 400, 650};
  const auto& ranges = kRanges[of_late_class(hero) ? 1 : 0];
  add(rows, game_text(57) + " " + game_text(368) + std::string(4, ' ') + game_text(935) + std::string(6, ' ') +
                game_text(198) + std::string(4, ' '));
  for (unsigned n = 1; n <= 6; ++n) {
    const auto [lo, hi] = ranges[n - 1];
    const bool lit = lo <= hero.level && hero.level <= hi;
    add(rows,
        std::string(8, ' ') + std::to_string(n) + std::string(13, ' ') + right3(lo) + "~" + right3(std::min(hi, 400u)) +
            std::string(5, ' ') + right3(kRewards[n - 1]) + ",000",
        lit ? kAmberBar : kWhite);
  }
  add_gap(rows);
  add_text(rows, 1157, kBlueBar);
}

void fruit_rows(DescRows& rows, const items::Item& item) {
  constexpr std::array<std::uint32_t, 4> kWords = {168, 169, 167, 166};
  // The level picks the word in the table's own order: 0 gives text 168 and 3 gives 166. From
  // level 4 up text 1900 is used, which keeps the index inside the table.
  const std::uint32_t word = item.level < kWords.size() ? kWords[item.level] : 1900;
  add(rows, i18n::fill_placeholders(i18n::tr("tooltip.adds_1_to_3_stat"), {{"stat", game_text(word)}}));
  if (item.level == 4) add(rows, game_text_fmt(61, {game_text(24)}));
}

void body_rows_13(DescRows& rows, const items::Item& item, const canvas::Stats& hero) {
  const std::uint8_t l = item.level;
  switch (item.index) {
    case 0: add(rows, game_text_fmt(578, {20})); add(rows, game_text_fmt(739, {50})); break;
    case 3: add(rows, game_text_fmt(577, {15})); add(rows, game_text_fmt(578, {10})); break;
    // This kind, like 11, 14 and 31 below, only tells level 0 from the rest, so all higher levels
    // share one text.
    case 7: add_text(rows, l == 0 ? 1460 : 1461, kGold); break;
    case 11: add_text(rows, l == 0 ? 1416 : 1462, kGold); break;
    case 14: add_text(rows, l == 0 ? 748 : 1236); break;
    case 15: fruit_rows(rows, item); break;
    case 16: case 17: add_text(rows, 816); break;
    case 18: add_text(rows, 814); add_gap(rows); add_text(rows, 638); add_text(rows, 639); break;
    case 29: level_table_b(rows, hero); break;
    case 30: add(rows, game_text_fmt(577, {2 * l + 20})); add(rows, game_text_fmt(578, {l + 10})); break;
    case 31: add_text(rows, l == 0 ? 1215 : 1216); break;
    case 38: add_text(rows, 2207); break;
    case 44: add(rows, "EXP +35%"); add(rows, "Item drop +15%"); add(rows, "Pelk +25%"); break;
    case 80:
      add_key(rows, "tooltip.given_for_bringing_friends_to", kGold);
      add_gap(rows);
      add_key(rows, "tooltip.picks_up_your_pelk_and");
      add_key(rows, "tooltip.cannot_be_traded_dropped_or", kRed);
      break;
    case 125: add(rows, "Event boxes from monsters +50%"); break;
    default: break;
  }
}

void body_rows_14(DescRows& rows, const items::Item& item, const canvas::Stats& hero) {
  const std::uint8_t l = item.level;
  const std::uint16_t i = item.index;
  if (i == 7) {
    for (std::uint32_t n : item_info::alternate_text_numbers({1417, 1418, 1419}, l >= 1)) add_text(rows, n, kRedBar);
  } else if (i == 10 && l >= 1 && l <= 8) {
    add(rows, game_text_fmt(157, {3}));
  } else if (i == 21 && l >= 1 && l <= 3) {
    constexpr std::array<std::uint32_t, 3> kTexts = {813, 1099, 1291};
    add_text(rows, kTexts[l - 1]);
  } else if (i == 28) {
    level_table_a(rows, item, hero);
  } else if (i == 29) {
    // Durability counts towards 5: a value of 2 puts 2 and 5 in the first row and 5 - 2 = 3 in the
    // second. From 5 up a text without a number takes the second row's place, so the difference
    // shown never drops below 1.
    const std::uint8_t d = item.durability;
    add(rows, game_text_fmt(1181, {d, 5}));
    if (d <= 4) add(rows, game_text_fmt(1183, {5 - d}), kGold);
    else add_text(rows, 1182, kGold);
  } else if (i == 41) {
    add_text(rows, 2208);
  } else if (i == 42) {
    add_text(rows, 2209);
  } else if (i == 43 || i == 44) {
    add_text(rows, 2210);
  } else if (i == 53) {
    add_key(rows, "tooltip.adds_10_points_to_the");
    add_key(rows, "tooltip.or_of_a_jewel_of");
  } else if (within(i, 72, 77)) {
    constexpr std::array<const char*, 6> kBoosts = {
        "Attack speed +15",
        "Defense +20%, down to +10% at level 220 (monsters only, no PvP)",
        "Attack power +20%, down to +10% at level 220 (monsters only, no PvP)",
        "Wizardry +20%, down to +10% at level 220 (monsters only, no PvP)",
        "Max HP +20%",
        "Max MP +20%"};
    add(rows, kBoosts[i - 72]);
    add_key(rows, "tooltip.one_scroll_at_a_time");
  }
}

}  // namespace

AddOption item_add_option(std::span<const std::uint8_t> table, std::uint8_t group, std::uint16_t index) {
  // A group holds 512 records of 16 bytes, so an index must stay below 512 to remain in its group.
  // (14, 46) starts at 114,688 + 736 = 115,424.
  const std::size_t at = std::size_t{group} * 8192 + std::size_t{index} * 16;
  if (table.size() < at + 16) return {};
  // The fields come from byte 0, bytes 2 and 3, byte 4, and bytes 6 and 7; the rest of the record
  // is not read.
  return {table[at], le16_at(table, at + 2), table[at + 4], le16_at(table, at + 6)};
}

void head_rows(DescRows& rows, const items::Item& item, const SkillValue& skill_value) {
  const std::uint16_t i = item.index;
  const std::uint8_t l = item.level;
  if (item.group == 14) {
    // price_rows names the same four indices and gives them no price row.
    if (within(i, 23, 26)) {
      add_text(rows, 730);
      add_text(rows, 731, kRed);
      add_text(rows, 732, kRed);
    } else if (i == 19) {
      add_text(rows, 638);
      add_text(rows, 639);
    }
  } else if (item.group == 13) {
    if (i == 19) {
      weapon_19_rows(rows, item, skill_value);
    } else if (i == 20 && (l == 1 || l == 2)) {
      add(rows, game_text_fmt(924, {40 * l}));
      for (std::uint32_t n : {731u, 732u, 733u}) add_text(rows, n, kRed);
    } else if ((i == 20 && (l == 0 || l == 3)) || i == 38) {
      add_text(rows, 926, kRed);
    } else if (within(i, 46, 48)) {
      constexpr std::array<std::uint32_t, 3> kPlaces = {39, 56, 58};
      add(rows, game_text_fmt(2259, {game_text(kPlaces[i - 46])}), kLightBlue);
      add_text(rows, 2270, kLightBlue);
      add_gap(rows);
    }
  }
}

void middle_rows(DescRows& rows, const items::Item& item, const DescTables& tables) {
  const std::uint16_t i = item.index;
  const std::uint8_t l = item.level;
  if (item.group == 12) {
    if (within(i, 32, 34)) {
      constexpr std::array<std::uint8_t, 3> kColours = {kRed, kGreen, kLightBlue};
      add_text(rows, 571, kColours[i - 32]);
    } else if (within(i, 136, 143) || i == 30 || i == 31) {
      bundle_rows(rows, item);
    } else if (i == 15) {
      add_text(rows, 574);
    }
  } else if (item.group == 13 && i == 1) {
    add_text(rows, 576);
  } else if (item.group == 14) {
    switch (i) {
      case 11:
        // Levels 7 and 14 have their own texts and every other level takes 571; the rows of
        // cap_rows then follow in each case.
        if (l == 7) {
          for (std::uint32_t n : {112u, 113u, 114u}) add_text(rows, n);
        } else if (l == 14) {
          add_text(rows, 1652);
          add_text(rows, 1653);
        } else {
          add_text(rows, 571);
        }
        cap_rows(rows, item);
        break;
      case 45: add_text(rows, 2011, kAmberBar); break;
      case 46: case 47: case 48: case 49: case 50: {
        constexpr std::array<std::uint32_t, 5> kTexts = {2229, 2230, 2231, 960, 961};
        // The number comes from the add-option table. A table too short for the record gives 0,
        // and the row still appears. Index 48 picks text 2231.
        add(rows, game_text_fmt(kTexts[i - 46], {item_add_option(tables.add_options, 14, i).value1}), kAmberBar);
        break;
      }
      case 13: add_text(rows, 572); break;
      case 14: add_text(rows, 573); break;
      case 16: add_text(rows, 621); break;
      case 17: case 18: add_text(rows, 637); break;
      case 22: add_text(rows, 619); break;
      case 31: add_text(rows, 1289); break;
      default: break;
    }
  }
}

void body_rows(DescRows& rows, const items::Item& item, const canvas::Stats& hero) {
  switch (item.group) {
    case 12: wing_rows(rows, item); break;
    case 13: body_rows_13(rows, item, hero); break;
    case 14: body_rows_14(rows, item, hero); break;
    default: break;
  }
}

void tail_rows(DescRows& rows, const items::Item& item, const canvas::Stats& hero, const SkillValue& skill_value) {
  if (item.group != 13) return;
  switch (item.index) {
    case 10: add_text(rows, 3088, kRed); return;
    case 32: case 33: add_text(rows, 1917, kGold); return;
    case 34: case 35: add_text(rows, 1918, kGold); return;
    case 36: add_text(rows, 1919, kGold); return;
    // Index 37 alone goes on past the switch, so everything below it belongs to (13, 37).
    case 37: break;
    default: return;
  }
  // Keeps the low six bits. The tests below compare the whole value and not single bits, so 3
  // takes neither the branch for 1 nor the one for 2 and gets just the skill row, the gap and text
  // 1920.
  const unsigned e = item.excellent & 0x3F;
  const unsigned h = hero.level;
  add(rows, game_text_fmt(1928, {skill_value ? skill_value(76) : std::uint16_t{0}}), kLightBlue);
  if (e == 1 || e == 2) {
    add(rows, game_text_fmt(e == 1 ? 1860 : 1861, {10}), kLightBlue);
    add_text(rows, 579, kLightBlue);
  } else if (e == 4) {
    // The divisions round down: a level 100 hero sees 50, 50, 8 and 4.
    add(rows, game_text_fmt(1867, {h / 2}), kLightBlue);
    add(rows, game_text_fmt(1868, {h / 2}), kLightBlue);
    add(rows, game_text_fmt(1869, {h / 12}), kLightBlue);
    add(rows, game_text_fmt(1870, {h / 25}), kLightBlue);
    add_gap(rows);
    add_text(rows, 1871, kGreen);
    add_text(rows, 1872, kGreen);
  }
  add_gap(rows);
  add_text(rows, 1920, kGold);
  if (e == 0) add_text(rows, 1929, kGold);
}

}  // namespace orv::inventory
