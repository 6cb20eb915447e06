/*
 * Rebuilds the inventory, vault and character window texts from the world's current resources and
 * writes back just what differs. refresh_window_texts drives it: it gathers the tagged entities,
 * turns stats, worn equipment, effects and buffs into one CharacterView, then passes each
 * character line through character_line and write_text_line. window_totals must run before the
 * lines are made, since it folds scrolls and buffs into the figures that derived_line prints. The
 * small formula functions keep no state, so the same inputs give the same text. Absent resources
 * are replaced by empty defaults, and a line whose text changed may also be logged.
 */
#include "windows/panels/window_texts.hpp"

#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud_core/buff_clocks.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "windows/character/set_tooltip.hpp"
#include "windows/character/worn_sets.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/log_target.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace orv::windows {
namespace {

using engine::Color;
using item_info::game_text;
using item_info::game_text_fmt;

// Takes 0..255 channels but stores them as linear values, so 150 becomes about 0.588 linear with
// no sRGB conversion. The class and server lines use Color::srgba instead; the two are not
// interchangeable for greys.
constexpr Color text_rgb(float r, float g, float b) { return Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

constexpr Color kLineWhite = text_rgb(255, 255, 255);
constexpr Color kLineBlue = text_rgb(100, 150, 255);
constexpr Color kLineMagenta = text_rgb(255, 0, 240);
constexpr Color kLineYellow = text_rgb(230, 230, 0);

// Effect codes whose presence in the hero's list scales a figure in window_totals and also turns
// its line magenta. The codes 44, 48 and 49 in derived_line affect the colour alone.
constexpr std::uint8_t kDefenceScroll = 45, kDamageScroll = 46, kMagicScroll = 47;

// Works in double because a float cannot hold every 32-bit integer, and clamps before the cast
// because converting an out-of-range double to an integer is undefined. A value of 100 with factor
// 1.1 gives 110.
std::uint32_t scaled_by(std::uint32_t value, float factor) {
  const double v = std::round(static_cast<double>(value) * static_cast<double>(factor));
  return static_cast<std::uint32_t>(std::clamp(v, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

bool effect_listed(const std::vector<std::uint8_t>& list, std::uint8_t code) { return std::ranges::find(list, code) != list.end(); }

std::string trimmed_text(std::uint32_t number) {
  const std::string t = game_text(number);
  const auto first = t.find_first_not_of(" \t\r\n"), last = t.find_last_not_of(" \t\r\n");
  // A text that is empty or all blanks has no first character to keep, so it yields an empty
  // string before substr can be given npos.
  return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
}

// The first "%u" of `text` replaced by `value`.
void replace_first_u(std::string& text, std::uint64_t value) {
  // Each call consumes one placeholder, so successive calls fill them from left to right. A text
  // with no "%u" left stays as it is.
  if (const std::size_t at = text.find("%u"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
}

Color standing_colour(std::uint8_t standing) {
  static constexpr std::array<Color, 7> kColours{text_rgb(150, 255, 240), text_rgb(100, 120, 255), text_rgb(140, 180, 255),
                                                 text_rgb(200, 220, 255), text_rgb(255, 150, 60),  text_rgb(255, 80, 30),
                                                 text_rgb(255, 0, 0)};
  // The table has seven entries, so standings above 6 share the last one, pure red.
  return kColours[std::min<std::uint8_t>(standing, 6)];
}

// Returns the figures for texts 2044 (first) and 2045 (second); g is agility with the set bonus
// already added. Products are taken before the integer division to keep precision: class 2 at
// level 100 with g 50 gives 300 + 2250 / 10 = 525 and 200 + 25 = 225.
std::pair<std::uint32_t, std::uint32_t> attack_rates(std::uint32_t class_number, std::uint32_t level, std::uint32_t g) {
  switch (class_number) {
    case 2: return {3 * level + 45 * g / 10, 2 * level + g / 2};
    case 3: return {3 * level + 6 * g / 10, 2 * level + g / 10};
    case 4: return {3 * level + 35 * g / 10, 2 * level + g / 4};
    case 5: return {3 * level + 4 * g, 2 * level + g / 2};
    default: return {3 * level + 4 * g, 2 * level + g / 4};
  }
}

// The section order here must match WindowTotals::bonus and kNames in character_line, because the
// same index picks the base value, the bonus and the label.
std::uint16_t base_stat(const canvas::Stats& s, std::uint8_t section) {
  switch (section) {
    case 0: return s.strength;
    case 1: return s.agility;
    case 2: return s.vitality;
    case 3: return s.energy;
    default: return s.command;
  }
}

// A derived line of a stat section: its text, the scroll code that turns it magenta, its colour.
struct Derived {
  std::string text;
  std::optional<std::uint8_t> scroll;
  Color colour = kLineWhite;
};

// Picks the text by section and class. A combination with no figure returns an empty Derived,
// which blanks the line instead of leaving the previous class's text on it.
Derived derived_line(const CharacterView& v, std::uint8_t section, std::uint8_t row) {
  const canvas::Stats& s = v.stats;
  const WindowTotals& t = v.totals;
  const std::uint32_t cls = s.class_code;
  const std::uint32_t agility = s.agility + t.bonus[1], energy = s.energy + t.bonus[3];
  const auto rates = attack_rates(cls, s.level, agility);
  // Packs section and row into one number, eight rows to a section: section 1 row 2 is 10, section
  // 3 row 1 is 25. Rows must stay below 8 or they would run into the next section.
  switch (section * 8 + row) {
    case 0: {
      Derived d{t.extra_damage != 0 ? game_text_fmt(203, {t.damage_min, t.damage_max, t.extra_damage})
                                    : game_text_fmt(204, {t.damage_min, t.damage_max}),
                kDamageScroll, kLineWhite};
      // Blue marks either paired equipment or buff 1. A damage scroll still wins, because
      // character_line replaces this colour with magenta.
      if (t.damage_highlight || t.damage_buff) d.colour = kLineBlue;
      return d;
    }
    case 1: return {game_text_fmt(2044, {rates.first}), std::nullopt, kLineWhite};
    case 8: {
      std::string text;
      if (t.full_set) {
        // With a full set and no second figure, a tenth of the defence is shown beside it. That
        // tenth comes from the final defence, scroll and buff included: 140 shows 140 and 14.
        text = t.defence_second != 0 ? game_text_fmt(206, {t.defence, t.defence_second, t.defence_third})
                                     : game_text_fmt(207, {t.defence, t.defence / 10});
      } else {
        text = t.defence_second != 0 ? game_text_fmt(208, {t.defence, t.defence_second}) : game_text_fmt(209, {t.defence});
      }
      return {std::move(text), kDefenceScroll, t.defence_buff ? kLineBlue : kLineWhite};
    }
    // Class 1 shows its magic speed in this line, the others their attack speed.
    case 9: return {game_text_fmt(64, {cls == 1 ? s.magic_speed : s.attack_speed}), std::uint8_t{44}, v.speed_buff ? kLineBlue : kLineWhite};
    case 10: return {game_text_fmt(2045, {rates.second}), std::nullopt, kLineWhite};
    case 16: return {game_text_fmt(211, {s.life, s.max_life}), std::uint8_t{48}, kLineWhite};
    case 24: return {game_text_fmt(213, {s.mana, s.max_mana}), std::uint8_t{49}, kLineWhite};
    case 25:
      if (cls == 1 || cls == 4)
        return {t.extra_magic ? game_text_fmt(215, {t.magic_min, t.magic_max, t.magic_third}) : game_text_fmt(216, {t.magic_min, t.magic_max}),
                kMagicScroll, kLineWhite};
      // Energy includes the set bonus and is divided as an integer: 300 energy gives 230 for class
      // 2 and 215 for class 5. Class 4 gets the fixed 200 on the next row, since this row holds
      // its magic damage.
      if (cls == 2) return {game_text_fmt(582, {energy / 10 + 200}), std::nullopt, kLineWhite};
      if (cls == 5) return {game_text_fmt(582, {energy / 20 + 200}), std::nullopt, kLineWhite};
      return {};
    case 26:
      if (cls == 4) return {game_text_fmt(582, {200}), std::nullopt, kLineWhite};
      return {};
    default: return {};
  }
}

template <class T>
void put_if_changed(engine::World& world, engine::Entity e, T value) {
  // An equal component is left untouched. A missing one is inserted, unlike in write_text_line,
  // which skips entities lacking the component.
  if (const T* now = world.get<T>(e); now && *now == value) return;
  world.insert(e, std::move(value));
}

// Writes a line's text and colour where they differ; true when the text changed.
bool write_text_line(engine::World& world, engine::Entity e, const std::string& text, std::optional<Color> colour) {
  bool changed = false;
  // Compares through the read-only get and calls get_mut just for a real difference, so an
  // unchanged line is never accessed for writing.
  if (const engine::Text* now = world.get<engine::Text>(e); now && now->text != text) {
    world.get_mut<engine::Text>(e)->text = text;
    changed = true;
  }
  if (colour)
    if (const engine::TextColor* now = world.get<engine::TextColor>(e); now && !(now->color == *colour))
      world.get_mut<engine::TextColor>(e)->color = *colour;
  // A change of colour alone is not reported, so it does not cause a log entry in
  // refresh_window_texts.
  return changed;
}

// Called after a text has changed, which keeps a per-frame refresh from logging the same line
// again and again.
void log_character_line(const CharacterView& v, CharLine line, const LineLook& look) {
  const WindowTotals& t = v.totals;
  // The section test comes before the index, as bonus has five entries.
  if (line.kind == 8 && line.section < 5 && t.bonus[line.section] != 0)
    ORV_LOG(info, kLog, "windows: stat line \"{}\", {} of it from ancient pieces", look.text, t.bonus[line.section]);
  if (line.kind != 9) return;
  if (look.magenta) ORV_LOG(info, kLog, "windows: \"{}\" with a stat scroll, magenta", look.text);
  if (line.section == 0 && line.row == 0)
    ORV_LOG(info, kLog, "windows: damage line \"{}\"{}", look.text, look.colour == kLineBlue ? ", blue" : "");
  if (line.section == 1 && line.row == 0) {
    if (t.full_set) ORV_LOG(info, kLog, "windows: full set, defense line \"{}\"", look.text);
    if (t.defence_buff) ORV_LOG(info, kLog, "windows: defense line \"{}\", buffed", look.text);
  }
  if (line.section == 1 && line.row == 1 && v.speed_buff)
    ORV_LOG(info, kLog, "windows: speed line \"{}\", Ale's bonus, blue", look.text);
  if (line.section == 3 && line.row == 1 && (v.stats.class_code == 1 || v.stats.class_code == 4))
    ORV_LOG(info, kLog, "windows: wizardry line \"{}\"", look.text);
}

}  // namespace

// Tests run from the largest threshold down, so the first match decides: 1,000,000 is orange while
// 999,999 is green.
Color pelk_colour(std::uint64_t amount) {
  if (amount >= 10'000'000) return text_rgb(255, 0, 0);
  if (amount >= 1'000'000) return text_rgb(255, 150, 0);
  if (amount >= 100'000) return text_rgb(0, 201, 24);
  return text_rgb(255, 220, 150);
}

// The fraction is cut off before the lock surcharge. Level 100 gives 400, or 600 when locked;
// level 3 gives 0.36, cut to 0 and raised to 1, or 6 when locked. These are the amounts before
// rounded_down.
std::uint32_t vault_fee(std::uint16_t level, bool locked) {
  const double f = std::clamp(0.04 * static_cast<double>(level) * static_cast<double>(level), 0.0, 4294967295.0);
  std::uint64_t fee = static_cast<std::uint64_t>(f);
  if (locked) fee += 2u * level;
  if (fee == 0) fee = 1;
  return static_cast<std::uint32_t>(rounded_down(static_cast<std::int64_t>(fee)));
}

// Computed in 64 bits, since high levels exceed 32. Level 10 needs 10 * 100 * 19 = 19,000.
std::uint64_t next_level_experience(std::uint16_t level) {
  const std::uint64_t l = level;
  std::uint64_t exp = 10 * l * l * (l + 9);
  // The extra term starts at level 256, where it adds 1 * 10,000 to 173,670,400. The condition
  // also keeps the unsigned l - 255 from wrapping at lower levels.
  if (l > 255) exp += (l - 255) * (l - 255) * (1000 * l - 246000);
  return exp;
}

// Compares the points used beyond 10, times 100, with percentages of the limit, avoiding division.
// With 30 used of 100, z is 2000: not below 1000 but below 3000, so the chance is 80. A limit of 0
// needs no special case and gives 50 from 11 points on.
std::uint32_t fruit_chance(std::uint16_t used, std::uint16_t limit) {
  if (used < 11) return 100;
  const std::uint64_t z = (static_cast<std::uint64_t>(used) - 10) * 100, w = limit;
  if (z < 10 * w) return 90;
  if (z < 30 * w) return 80;
  if (z < 50 * w) return 70;
  if (z < 80 * w) return 60;
  return 50;
}

// Falls in a straight line from about 1.2 at level 1 to about 1.1 at level 220, where the cap on
// the subtracted part holds it.
float scroll_factor(std::uint16_t level) {
  return 1.2004566f - std::min(static_cast<float>(level) * 0.000456621f, 0.1004566f);
}

WindowTotals window_totals(const item_info::HeroFigures& f, const std::vector<std::uint8_t>& effects,
                           const canvas::Stats& stats, std::optional<std::uint32_t> damage_buff,
                           std::optional<std::uint32_t> defence_buff) {
  WindowTotals t;
  t.damage_min = f.damage_min, t.damage_max = f.damage_max, t.extra_damage = f.attack_rate;
  t.magic_min = f.magic_min, t.magic_max = f.magic_max, t.magic_third = f.staff_extra, t.extra_magic = f.staff_rise != 0;
  t.defence = f.defence, t.defence_second = f.defence_rate, t.defence_third = f.full_set_rate_bonus;
  t.bonus = {f.stat_bonus[0], f.stat_bonus[1], f.stat_bonus[2], f.stat_bonus[3], f.command_bonus};
  t.damage_highlight = f.paired != 0;
  t.full_set = f.full_set != 0;

  const float factor = scroll_factor(stats.level);
  // Scrolls multiply before the buffs are added, so a buff is not itself scaled: defence 100 with
  // factor 1.1 and a buff of 30 gives 140, not 143. The second and third defence figures are not
  // scaled.
  if (effect_listed(effects, kDefenceScroll)) t.defence = scaled_by(t.defence, factor);
  if (effect_listed(effects, kDamageScroll)) t.damage_min = scaled_by(t.damage_min, factor), t.damage_max = scaled_by(t.damage_max, factor);
  if (effect_listed(effects, kMagicScroll)) {
    t.magic_min = scaled_by(t.magic_min, factor);
    t.magic_max = scaled_by(t.magic_max, factor);
    t.magic_third = scaled_by(t.magic_third, factor);
  }
  // Tests whether an amount is present, not whether it is above zero, so a buff of amount 0 still
  // sets the flag and colours the line blue.
  if (defence_buff) t.defence += *defence_buff, t.defence_buff = true;
  if (damage_buff) t.damage_min += *damage_buff, t.damage_max += *damage_buff, t.damage_buff = true;
  return t;
}

std::pair<float, float> class_and_server_alpha(float seconds) {
  const float s = std::sin(seconds);
  const float a = std::min(3.0f * std::abs(s), 1.0f);
  return {s < 0.0f ? a : 0.0f, s >= 0.0f ? a : 0.0f};
}

// Maps a line's kind to its text and colour without touching the world. An unknown kind gives
// empty text and no colour.
LineLook character_line(const CharacterView& v, CharLine line) {
  const canvas::Stats& s = v.stats;
  switch (line.kind) {
    case 0: return {s.name, standing_colour(v.standing)};
    case 1: return {"(" + item_info::class_name(v.class_code) + ")", Color::srgba(1, 1, 1, v.class_alpha)};
    case 2: return {game_text_fmt(461, {"Tarnvale", 1}), Color::srgba(1, 1, 1, v.server_alpha)};
    case 3: return {game_text_fmt(200, {s.level}), std::nullopt};
    case 4: return {s.free_points > 0 ? game_text_fmt(217, {s.free_points}) : std::string(), std::nullopt};
    case 5: {
      // The order of the two replacements matters: the first placeholder takes the current
      // experience and the second the goal. Digits put in by the first call cannot be mistaken for
      // a placeholder.
      std::string text = game_text(201);
      replace_first_u(text, s.experience);
      replace_first_u(text, next_level_experience(s.level));
      return {std::move(text), std::nullopt};
    }
    case 6: return {game_text_fmt(1907, {fruit_chance(v.fruits[0], v.fruits[1]), fruit_chance(v.fruits[2], v.fruits[3])}), std::nullopt};
    case 7: {
      // Below level 10 all four numbers show as zero, whatever the fruit record holds.
      const bool counted = s.level >= 10;
      const std::int32_t added = counted ? v.fruits[0] : 0, added_limit = counted ? v.fruits[1] : 0;
      // Widened to signed before negation so that removed points print with a minus: 3 of 20 reads
      // "-3/-20".
      const std::int32_t removed = counted ? -std::int32_t{v.fruits[2]} : 0, removed_limit = counted ? -std::int32_t{v.fruits[3]} : 0;
      return {game_text(1412) + " " + std::to_string(added) + "/" + std::to_string(added_limit) + " | " + game_text(1903) + " " +
                  std::to_string(removed) + "/" + std::to_string(removed_limit),
              std::nullopt};
    }
    case 8: {
      // Indexed by section, so the text numbers follow the stat order and not their own: 169
      // belongs to vitality and 168 to energy.
      static constexpr std::array<std::uint32_t, 5> kNames{166, 167, 169, 168, 1900};
      const std::uint8_t section = std::min<std::uint8_t>(line.section, 4);
      const std::uint32_t bonus = v.totals.bonus[section];
      return {trimmed_text(kNames[section]) + " " + std::to_string(base_stat(s, section) + bonus), bonus != 0 ? kLineBlue : kLineYellow};
    }
    case 9: {
      Derived d = derived_line(v, line.section, line.row);
      // Magenta takes precedence over the blue of a buff or highlight. The flag is passed on
      // separately so that logging need not compare colours.
      const bool magenta = d.scroll && effect_listed(v.effects, *d.scroll);
      return {std::move(d.text), magenta ? kLineMagenta : d.colour, magenta};
    }
    default: return {};
  }
}

void refresh_window_texts(engine::World& world) {
  const auto* stats_res = world.get_resource<canvas::Stats>();
  // Static because the reference below, and later the view, may point to it for the rest of the
  // call.
  static const canvas::Stats kNoStats;
  const canvas::Stats& stats = stats_res ? *stats_res : kNoStats;

  // 1. The inventory's pelk.
  std::vector<engine::Entity> lines;
  // Entities are collected first and written afterwards, so no component is changed while its
  // query is being walked. The later steps follow the same pattern.
  for (auto [e, text] : world.query<const engine::Text>(engine::With<PelkText>{})) lines.push_back(e);
  for (engine::Entity e : lines) write_text_line(world, e, thousands_text(stats.pelk), pelk_colour(stats.pelk));

  // 2. The vault's lines.
  const auto* vault_res = world.get_resource<Vault>();
  const Vault vault = vault_res ? *vault_res : Vault{};
  std::vector<std::pair<engine::Entity, std::uint8_t>> vault_lines;
  for (auto [e, line] : world.query<const VaultLine>(engine::With<engine::Text>{})) vault_lines.emplace_back(e, line.line);
  for (auto [e, number] : vault_lines) {
    if (number == 0) {
      write_text_line(world, e, game_text(234) + " (" + game_text(vault.locked ? 241 : 240) + ")",
                 vault.locked ? text_rgb(240, 32, 32) : text_rgb(216, 216, 216));
    } else if (number == 1) {
      write_text_line(world, e, thousands_text(vault.pelk), pelk_colour(vault.pelk));
    } else {
      write_text_line(world, e, thousands_text(vault_fee(stats.level, vault.locked)), std::nullopt);
    }
  }

  // 3. The worn-set header.
  const auto* inventory = world.get_resource<inventory::Inventory>();
  lines.clear();
  for (auto [e, colour] : world.query<const engine::TextColor>(engine::With<SetHeader>{})) lines.push_back(e);
  if (!lines.empty()) {
    const SetTables* given = world.get_resource<SetTables>();
    // A SetTables resource replaces the global tables even when its pointer is null; in that case
    // the header goes grey, as it does without an inventory.
    const items::ItemSets* sets = given ? given->sets : items::item_sets() ? &*items::item_sets() : nullptr;
    const bool worn_set = inventory && sets && !worn_set_summary(*inventory, *sets).empty();
    for (engine::Entity e : lines) put_if_changed(world, e, engine::TextColor{worn_set ? text_rgb(255, 204, 25) : text_rgb(100, 100, 100)});
  }

  // 4-6. The hero's class code, figures and the cross-fade.
  std::vector<std::pair<engine::Entity, CharLine>> char_lines;
  for (auto [e, line] : world.query<const CharLine>(engine::With<engine::Text>{})) char_lines.emplace_back(e, line);
  const auto* hero = world.get_resource<Hero>();
  static const Hero kNoHero;
  const Hero& h = hero ? *hero : kNoHero;
  const item_info::HeroStats figure_stats{stats.class_code, stats.level, stats.strength, stats.agility,
                                          stats.vitality,   stats.energy, stats.command};
  const item_info::HeroFigures figures =
      inventory ? item_info::hero_combat_figures(figure_stats, inventory::worn_equipment(*inventory)) : item_info::HeroFigures{};
  std::vector<std::uint8_t> effects;
  if (const auto* buffs = world.get_resource<effects::Buffs>())
    if (auto it = buffs->by_index.find(effects::kHeroNumber); it != buffs->by_index.end()) effects = it->second;
  const auto* amounts = world.get_resource<hud::BuffAmounts>();
  const auto* own = world.get_resource<hud::OwnBuffs>();
  // A recorded amount comes first; otherwise an active own buff is computed from base energy,
  // without the set bonus. An empty result means the buff is not in force, which window_totals
  // treats differently from zero.
  auto buff_amount = [&](std::uint8_t type) -> std::optional<std::uint32_t> {
    if (amounts)
      if (auto it = amounts->amounts.find(type); it != amounts->amounts.end()) return it->second;
    if (own && own->types.contains(type)) return hud::own_buff_amount(type, stats.energy);
    return std::nullopt;
  };
  const auto* clocks = world.get_resource<hud::BuffClock>();
  // Without a clock the time stays 0, where the sine is 0 and both the class and the server line
  // are fully transparent.
  const float seconds = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  const auto [class_alpha, server_alpha] = class_and_server_alpha(seconds);
  // Filled by position, so these values must keep the field order of CharacterView. It holds stats
  // by reference and must not outlive them.
  const CharacterView view{stats,
                           hero_class_code(h, stats.name, stats.class_code),
                           h.pk_level,
                           h.fruits,
                           window_totals(figures, effects, stats, buff_amount(1), buff_amount(2)),
                           effects,
                           clocks && clocks->clocks.contains(11),
                           class_alpha,
                           server_alpha};

  // 7. The character window's lines.
  for (const auto& [e, line] : char_lines) {
    const LineLook look = character_line(view, line);
    if (write_text_line(world, e, look.text, look.colour)) log_character_line(view, line, look);
  }

  // 8. The plus buttons show while there are points to spend on their stat.
  std::vector<std::pair<engine::Entity, engine::Display>> buttons;
  for (auto [e, button, node] : world.query<const StatButton, const engine::Node>()) {
    // Rows 0 to 3 are open to every class, while later rows need class code 5. With no free points
    // every button is hidden.
    const bool shown = stats.free_points > 0 && (button.row < 4 || stats.class_code == 5);
    const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
    if (node.display != want) buttons.emplace_back(e, want);
  }
  for (auto [e, display] : buttons) world.get_mut<engine::Node>(e)->display = display;
}

}  // namespace orv::windows
