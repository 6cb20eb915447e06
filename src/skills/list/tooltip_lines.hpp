#pragma once
// The skill tooltip's lines (name, damage or effect, range, costs, requirements with the missing
// amounts in the warning style), the raven commands' lines, and where the box stands.
#include "skills_core/skills.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::skills {

// A line and its toolkit style: high byte the palette colour, low byte bold.
struct TipLine {
  std::string text;
  std::uint16_t style = 0;
  friend bool operator==(const TipLine&, const TipLine&) = default;
};
inline constexpr std::uint16_t kTipNameStyle = 0x0101;
inline constexpr std::uint16_t kTipWarnStyle = 0x0200;

// The hero's values the lines show or compare with.
struct TipHero {
  std::int32_t class_number = -1;  // 0..5, -1 unknown
  std::uint32_t energy = 0, command = 0, dexterity = 0;
  friend bool operator==(const TipHero&, const TipHero&) = default;
};
// Wizardry minimum and maximum, attack minimum and maximum.
struct DamageRanges {
  std::uint32_t wizardry_min = 0, wizardry_max = 0, attack_min = 0, attack_max = 0;
  friend bool operator==(const DamageRanges&, const DamageRanges&) = default;
};

// `table` gives the name of entry 66 when `use_entry_66` is set.
std::vector<TipLine> skill_tooltip_lines(std::uint16_t skill, const SkillRecord& record, const TipHero& hero,
                                         const DamageRanges& damage, bool use_entry_66,
                                         std::span<const SkillRecord> table);

// Raven command n (120..123): its name and fixed description.
std::vector<TipLine> raven_command_lines(std::uint16_t n);

// The box's top-left in logical pixels: centred above the anchor (canvas units), never past the
// window's left, right or top edge. `w`, `h` the box's size, `window_w` the window's logical
// width, `canvas_scale` the main canvas scale, (x0, y0) the bottom bar's origin.
struct TipPlace {
  float left = 0.0f, top = 0.0f;
  friend bool operator==(const TipPlace&, const TipPlace&) = default;
};
TipPlace tooltip_place(float ax, float ay, float w, float h, float window_w, float canvas_scale, float x0, float y0);

}  // namespace orv::skills
