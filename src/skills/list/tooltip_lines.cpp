/*
 * Builds the tooltip's text lines and its position from plain values, with no access to the world.
 * skill_tooltip_lines puts together name, effect, costs and requirements in a fixed order, with
 * blank lines between the groups, and relies on tip_effect_line and tip_requirement for the parts
 * that depend on the hero. raven_command_lines does the same for numbers 120 to 123. tooltip_place
 * then turns an anchor and a box size into a corner inside the window.
 */
#include "skills/list/tooltip_lines.hpp"

#include "item_info/game_text.hpp"
#include "player_core/skill_kinds.hpp"
#include "skills/skill_table.hpp"

#include <algorithm>
#include <cmath>

namespace orv::skills {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

constexpr const char* kTipRavenDescriptions[4] = {
    "Follow around the character",
    "Attack any monsters around the character",
    "Attack the monster together with the character",
    "Attack the monster selected by the character",
};

void tip_spacer(std::vector<TipLine>& lines) { lines.push_back({}); }

// The damage or effect line's text, none when the skill shows none.
std::optional<std::string> tip_effect_line(std::uint16_t skill, const SkillRecord& r, const TipHero& hero,
                                       const DamageRanges& d) {
  const std::uint32_t dmg = r.damage;
  // Skills 26 to 28 are settled before the class is looked at, so their formulas hold for every
  // class. The division drops the remainder: 103 energy gives 103 / 5 + 5 = 25.
  if (skill == 26) return game_text_fmt(171, {hero.energy / 5 + 5});
  if (skill == 27) return game_text_fmt(172, {hero.energy / 8 + 2});
  if (skill == 28) return game_text_fmt(173, {hero.energy / 7 + 3});
  // The skill's damage is added once to the minimum and one and a half times to the maximum. With
  // attack 40 to 60 and damage 15 the line shows 55 to 82, as 15 / 2 is cut to 7.
  const auto physical = [&] { return game_text_fmt(170, {d.attack_min + dmg, d.attack_max + dmg + dmg / 2}); };
  if (hero.class_number == 4 && skill < 18) {
    if (dmg != 0) return physical();
    return std::nullopt;
  }
  if (hero.class_number == 1) {
    if (dmg != 0) return physical();
    return std::nullopt;
  }
  // Other cases use wizardry, and only for these three kinds of use. Unlike the physical line,
  // this one appears even when the skill's own damage is 0.
  const player::UseKind kind = player::skill_use_kind(skill);
  if (kind == player::UseKind::Target || kind == player::UseKind::AroundUs || kind == player::UseKind::AtSpot)
    return game_text_fmt(879, {d.wizardry_min + dmg, d.wizardry_max + dmg + dmg / 2});
  return std::nullopt;
}

// A tip_requirement line, and the lacking line when the hero falls short.
void tip_requirement(std::vector<TipLine>& lines, std::uint32_t text, std::uint32_t need, std::uint32_t have) {
  // The missing amount is worked out only when have is below need, so the unsigned subtraction
  // cannot wrap. Needing 80 with 65 in hand adds a second line for 15.
  const bool short_of = have < need;
  lines.push_back({game_text_fmt(text, {need}), short_of ? kTipWarnStyle : std::uint16_t{0}});
  if (short_of) lines.push_back({game_text_fmt(74, {need - have}), kTipWarnStyle});
}

}  // namespace

std::vector<TipLine> skill_tooltip_lines(std::uint16_t skill, const SkillRecord& record, const TipHero& hero,
                                         const DamageRanges& damage, bool use_entry_66,
                                         std::span<const SkillRecord> table) {
  std::vector<TipLine> lines;
  tip_spacer(lines);
  std::string name = record.name;
  // A table too short to hold entry 66 gives a blank name line, not the record's own name.
  if (use_entry_66) name = table.size() > 66 ? table[66].name : std::string();
  lines.push_back({std::move(name), kTipNameStyle});
  tip_spacer(lines);

  if (auto effect = tip_effect_line(skill, record, hero, damage)) {
    lines.push_back({std::move(*effect), 0});
    tip_spacer(lines);
  }
  if (skill == 16) {
    // Summed as floating point and cut once at the end, so fractions add up: dexterity 25 and
    // energy 100 give 10 + 0.5 + 0.5 = 11, where whole-number division would give 10.
    const auto first = static_cast<std::uint32_t>(10.0 + hero.dexterity / 50.0 + hero.energy / 200.0);
    lines.push_back({game_text_fmt(578, {first}), 0});
    lines.push_back({game_text_fmt(881, {60 + hero.energy / 40}), 0});
    tip_spacer(lines);
  }
  // Distance and ability cost are left out when 0; the mana line is always there.
  if (record.distance != 0) lines.push_back({game_text_fmt(174, {record.distance}), 0});
  lines.push_back({game_text_fmt(175, {record.mana}), 0});
  if (record.ability != 0) lines.push_back({game_text_fmt(360, {record.ability}), 0});
  tip_spacer(lines);

  // The requirement the cast flow and the greying apply: they count the class as Stats holds it
  // (1 Kaelith, 2 Sterrick, ...; 0 unknown), one more than the class number the lines above use.
  const auto class_code = static_cast<std::uint8_t>(hero.class_number < 0 ? 0 : hero.class_number + 1);
  // A base of 0 means no energy requirement, and energy_needed is not asked at all.
  const std::uint32_t energy = record.energy_base == 0 ? 0 : energy_needed(record, class_code);
  const std::uint32_t command = record.command;
  if (energy == 0 && command == 0) return lines;
  if (energy >= 1) {
    tip_requirement(lines, 77, energy, hero.energy);
    if (command >= 1) tip_requirement(lines, 698, command, hero.command);
  } else {
    // Reached only with a command requirement, because the case of neither has returned above.
    tip_requirement(lines, 698, command, hero.command);
  }
  tip_spacer(lines);
  return lines;
}

// The range check guards the index into the four descriptions. The empty entries are blank lines
// around the name and the description.
std::vector<TipLine> raven_command_lines(std::uint16_t n) {
  if (n < 120 || n > 123) return {};
  return {{}, {game_text(1219 + (n - 120)), kTipNameStyle}, {}, {kTipRavenDescriptions[n - 120], 0}, {}};
}

TipPlace tooltip_place(float ax, float ay, float w, float h, float window_w, float canvas_scale, float x0, float y0) {
  // The right limit is applied last but is itself never below 0, so a box wider than the window
  // starts at the left edge. In a window 800 wide, a box of 200 centred on 750 would start at 650
  // and is moved to 599.
  const float left = std::min(std::max(window_w - w - 1.0f, 0.0f), std::max(x0 + ax * canvas_scale - w / 2.0f, 0.0f));
  // Subtracting the height sets the box's lower edge on the anchor; near the top it stops at 0 and
  // may then cover the anchor.
  const float top = std::max(y0 + ay * canvas_scale - h, 0.0f);
  return {std::round(left), std::round(top)};
}

}  // namespace orv::skills
