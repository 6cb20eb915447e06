/*
 * Builds the text and colour shown for an item, in layers: item_name finds the words,
 * item_display_name adds the level and picks a colour, and item_name_suffixes adds the skill,
 * option and luck marks. special_item_name may replace the usual name, and its answer also decides
 * whether the level is shown. Texts come through function pointers held in atomics; the overloads
 * without a sources argument gather them with installed_name_sources and pass them down, so one
 * call works from one set. A text source that is not installed yields empty text, not a failure.
 */
#include "items/item_names.hpp"

#include "items/item_def.hpp"
#include "i18n/text_table.hpp"
#include "monsters/monster_info.hpp"

#include <atomic>

namespace orv::items {
namespace {

std::atomic<GameTextSource> g_game_text{nullptr};
std::atomic<SkillNameSource> g_skill_name{nullptr};
// Has the same type as g_game_text but feeds spaced(), which the special names use; game_text()
// serves only the three variants of group 13, index 37.
std::atomic<GameTextSource> g_spaced_text{nullptr};

constexpr Rgb8 kGold{255, 204, 26};
constexpr Rgb8 kOrange{230, 135, 33};
constexpr Rgb8 kWhite{255, 255, 255};
constexpr Rgb8 kAncientGreen{0, 255, 0};
constexpr Rgb8 kSpecialWeapon{255, 26, 255};
constexpr Rgb8 kExcellent{26, 255, 128};
constexpr Rgb8 kBlue{102, 179, 255};
constexpr Rgb8 kGrey{179, 179, 179};
constexpr Rgb8 kLight{230, 230, 230};
constexpr Rgb8 kAmber{255, 128, 51};

bool between(std::uint16_t i, std::uint16_t first, std::uint16_t last) { return i >= first && i <= last; }

std::string game_text(const NameSources& s, std::uint32_t number) {
  return s.game_text ? s.game_text(number) : std::string();
}
std::string spaced(const NameSources& s, std::uint32_t number) {
  return s.spaced_text ? s.spaced_text(number) : std::string();
}

// For timed items the level is a code for the duration, not an upgrade: level 2 means 7 days, and
// level 3 or more means 30.
std::uint32_t days_for_level(std::uint8_t level) {
  switch (level) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 7;
    default: return 30;
  }
}

std::string days_text(std::uint8_t level) { return i18n::tr_plural("items.days", days_for_level(level)); }

std::string with_days(std::string_view key, std::uint8_t level) {
  return i18n::fill_placeholders(i18n::tr(key), {{"l", days_text(level)}});
}

// Matters at levels where special_item_name gives nothing. Group 13, index 14 has a special name
// only at level 1, so at level 2 this is what keeps +2 off its name.
bool never_shows_level(std::uint8_t g, std::uint16_t i) {
  switch (g) {
    case 12: return i == 11;
    case 13: return i == 7 || i == 10 || i == 11 || i == 14 || i == 15 || i == 19 || i == 20 || i == 31;
    case 14: return i == 7 || i == 11 || i == 21 || between(i, 23, 26);
    default: return false;
  }
}

bool is_special_weapon(std::uint8_t g, std::uint16_t i) {
  return (g == 0 && i == 19) || (g == 2 && i == 13) || (g == 4 && i == 18) || (g == 5 && i == 10);
}

// Excellent bits that count for the name's colour: some wings and two group-13 kinds carry the
// bits for other purposes.
bool counts_as_excellent(const Item& item) {
  if (!is_excellent(item)) return false;
  if (item.group == 12)
    return !(between(item.index, 3, 6) || between(item.index, 36, 43) || item.index == 49 || item.index == 50);
  if (item.group == 13) return item.index != 30 && item.index != 37;
  return true;
}

}  // namespace

// Release in these setters pairs with the acquire loads in installed_name_sources, so what was
// prepared before installing a source is visible to the thread that calls it.
void set_game_text_source(GameTextSource source) { g_game_text.store(source, std::memory_order_release); }
void set_skill_name_source(SkillNameSource source) { g_skill_name.store(source, std::memory_order_release); }
void set_spaced_text_source(GameTextSource source) { g_spaced_text.store(source, std::memory_order_release); }

NameSources installed_name_sources() {
  const std::optional<ItemSets>& sets = item_sets();
  return NameSources{sets ? &*sets : nullptr, g_game_text.load(std::memory_order_acquire),
                     g_skill_name.load(std::memory_order_acquire), g_spaced_text.load(std::memory_order_acquire)};
}

// Nothing means the item keeps its ordinary name. item_display_name calls this again with an empty
// base, just to learn whether a special name exists, so whether a case answers must depend on the
// item and never on base.
std::optional<std::string> special_item_name(const Item& item, std::string_view base, const NameSources& s) {
  const std::uint8_t level = item.level;
  const std::uint16_t i = item.index;
  // The level is the position in the list: with {1460, 1461}, level 0 reads 1460, level 1 reads
  // 1461, and level 2 is past the end and gives nothing.
  auto pick = [&](std::initializer_list<std::uint32_t> texts) -> std::optional<std::string> {
    if (level >= texts.size()) return std::nullopt;
    return spaced(s, texts.begin()[level]);
  };
  switch (item.group) {
    case 12:
      if (i == 11) {
        // Levels 0 to 7 map to skills 30 to 37, level 9 to 29, and any other level to 0.
        const std::uint16_t skill = level <= 7 ? 30 + level : level == 9 ? 29 : 0;
        const std::string skill_name = s.skill_name ? s.skill_name(skill) : std::string();
        return skill_name + " " + spaced(s, 102);
      }
      return std::nullopt;
    case 13:
      switch (i) {
        case 7: return pick({1460, 1461});
        case 10: {
          constexpr std::uint16_t kClasses[] = {2, 7, 14, 8, 9, 41};
          // Guards the array read below: there are six entries, so level 5 is the last valid one.
          if (level > 5) return std::nullopt;
          const auto monster = monsters::monster_info(kClasses[level]);
          return std::string(monster ? monster->name : std::string_view()) + " " + spaced(s, 103);
        }
        case 11: return pick({1416, 1462});
        case 14:
          if (level == 1) return spaced(s, 1235);
          return std::nullopt;
        case 15: {
          // The text numbers do not rise with the level, so the list order carries the meaning:
          // level 2 reads 167 and level 3 reads 166.
          auto prefix = pick({168, 169, 167, 166, 1900});
          if (!prefix) return std::nullopt;
          return *prefix + " " + std::string(base);
        }
        case 19: return spaced(s, 809);
        case 20:
          if (level == 1 || level == 2) return spaced(s, 922);
          if (level == 3) return spaced(s, 929);
          return std::nullopt;
        case 31:
          if (level > 1) return std::nullopt;
          return std::string(base) + " of " + spaced(s, level == 0 ? 1187 : 1214);
        case 44: return with_days("items.golden_member_l", level);
        case 80: return std::string(i18n::tr("items.rudav"));
        case 125: return with_days("items.lucky_clover_l", level);
        case 145: return with_days("items.golden_cowbell_l", level);
        default: return std::nullopt;
      }
    case 14:
      switch (i) {
        case 7: return pick({1413, 1414});
        case 9:
          if (level == 1) return spaced(s, 108);
          return std::nullopt;
        case 11:
          switch (level) {
            case 1: return spaced(s, 105);
            case 2: return spaced(s, 106);
            case 3: return spaced(s, 107);
            case 5: return spaced(s, 109);
            case 6: return spaced(s, 110);
            case 7: return spaced(s, 111);
            case 13: return spaced(s, 117);
            case 8: case 9: case 10: case 11: case 12:
              // Levels 8 to 12 count as +1 to +5, so level 10 gives +3. As this is a special name,
              // item_display_name does not add the real level after it.
              return spaced(s, 115) + " +" + std::to_string(level - 7);
            default: return std::nullopt;
          }
        case 21:
          if (level >= 1 && level <= 3) return spaced(s, level == 1 ? 810 : level == 2 ? 1098 : 1290);
          return std::nullopt;
        case 23:
          if (level == 1) return spaced(s, 906);
          return std::nullopt;
        case 24:
          if (level == 1) return spaced(s, 907);
          return std::nullopt;
        case 53: return std::string(i18n::tr("items.charm_of_luck"));
        case 72: case 73: case 74: case 75: case 76: case 77:
          return std::string(base) + " (" + days_text(level) + ")";
        case 170: return std::string(i18n::tr("items.stat_reset"));
        case 171: return with_days("items.scroll_of_taunt_l", level);
        case 172: return std::string(i18n::tr("items.pk_clear_scroll"));
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

std::optional<std::string> special_item_name(const Item& item, std::string_view base) {
  return special_item_name(item, base, installed_name_sources());
}

// Goes by kind alone, whatever the level or options. A result also makes item_name_suffixes leave
// off its marks.
std::optional<Rgb8> special_item_colour(std::uint8_t g, std::uint16_t i) {
  switch (g) {
    case 12:
      if (i == 15 || between(i, 30, 31) || between(i, 136, 143)) return kGold;
      if (between(i, 130, 135)) return kOrange;
      if (i == 35 || i == 48) return kWhite;
      return std::nullopt;
    case 13:
      if (between(i, 14, 15) || i == 31 || between(i, 49, 51)) return kGold;
      if (between(i, 64, 65) || between(i, 67, 68) || i == 76 || i == 80 || i == 106 || between(i, 122, 123) ||
          i == 125)
        return kOrange;
      return std::nullopt;
    case 14:
      if (i == 11 || between(i, 13, 14) || between(i, 16, 19) || i == 22 || between(i, 28, 29) || i == 31 ||
          between(i, 41, 44) || between(i, 101, 109) || i == 111)
        return kGold;
      if (between(i, 45, 50) || between(i, 84, 87) || i == 90) return kOrange;
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::string item_name(const Item& item, const NameSources& s) {
  const auto def = item_def(item.group, item.index);
  // A definition still waiting for its data has an empty name; show the kind instead.
  const std::string base = def && !def->name.empty()
                               ? std::string(def->name)
                               : "Item " + std::to_string(item.group) + "/" + std::to_string(item.index);
  // Special names win outright: they return before the variants and the set prefix below are
  // considered.
  if (auto special = special_item_name(item, base, s)) return *special;
  if (item.group == 13 && item.index == 37) {
    // Only the low six bits are compared, and only 1, 2 or 4 alone names a variant; a mix such as
    // 3 falls through to the steps below.
    switch (item.excellent & 0x3F) {
      case 1: return base + " " + game_text(s, 1863);
      case 2: return base + " " + game_text(s, 1864);
      case 4: return base + " " + game_text(s, 1866);
      default: break;
    }
  }
  if (s.sets)
    if (const ItemSet* set = ancient_set_of(item, *s.sets)) return set->name + " " + base;
  return base;
}

std::string item_name(const Item& item) { return item_name(item, installed_name_sources()); }

ColouredName item_display_name(const Item& item, const NameSources& s) {
  ColouredName out{item_name(item, s), {}};
  if (item.level != 0 && !special_item_name(item, {}, s) && !never_shows_level(item.group, item.index))
    out.text += " +" + std::to_string(item.level);

  const bool excellent = counts_as_excellent(item);
  // The first match decides, so the order is the precedence: an item that counts as excellent at
  // level 9 takes kExcellent, not kGold. When the level branches are reached, 7 and up is gold, 5
  // and 6 blue, 3 and 4 amber, 1 and 2 light and 0 grey, but an option, luck or skill turns any
  // level below 7 blue.
  if (auto fixed = special_item_colour(item.group, item.index)) out.colour = *fixed;
  else if (s.sets && ancient_set_of(item, *s.sets)) out.colour = kAncientGreen;
  else if ((item.group == 0 || item.group == 2 || item.group == 4 || item.group == 5) &&
           is_special_weapon(item.group, item.index))
    out.colour = kSpecialWeapon;
  else if (excellent) out.colour = kExcellent;
  else if (item.level >= 7) out.colour = kGold;
  else if (item.level >= 5 || item.option != 0 || item.luck || item.skill) out.colour = kBlue;
  else if (item.level == 0) out.colour = kGrey;
  else if (item.level <= 2) out.colour = kLight;
  else out.colour = kAmber;
  return out;
}

ColouredName item_display_name(const Item& item) { return item_display_name(item, installed_name_sources()); }

ColouredName item_name_suffixes(const Item& item, const NameSources& s) {
  ColouredName out = item_display_name(item, s);
  // Kinds with a fixed colour get no marks even when the flags are set. For others the marks
  // follow the level, as in Name +7 +Skill +Luck.
  if (special_item_colour(item.group, item.index)) return out;
  if (item.skill) out.text += " +Skill";
  if (item.option != 0) out.text += " +Option";
  if (item.luck) out.text += " +Luck";
  return out;
}

ColouredName item_name_suffixes(const Item& item) { return item_name_suffixes(item, installed_name_sources()); }

}  // namespace orv::items
