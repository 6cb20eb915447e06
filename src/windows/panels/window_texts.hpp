#pragma once
// The windows' changing texts, written every frame into the lines the builders tagged: the
// inventory's pelk, the vault's title, pelk and fee, the colour of the worn-set header, every line
// of the character window (name, class, level, points, experience, fruits, the stat values and
// their figures with the buff and scroll colours), and whether each stat's plus button shows.
// Only texts, colours and display change, and only when they differ.
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "item_info/hero_figures.hpp"
#include "windows_core/components.hpp"
#include "windows_core/records.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::windows {

// The colour of an amount of pelk: pale below 100,000, green, orange from a million, red from ten.
engine::Color pelk_colour(std::uint64_t amount);
// The vault's fee at the hero's level: 0.04 L^2 (2 L more while locked), at least 1, rounded down.
std::uint32_t vault_fee(std::uint16_t level, bool locked);
// Experience needed for the next level.
std::uint64_t next_level_experience(std::uint16_t level);
// The chance (percent) of a fruit from the points used so far and their limit.
std::uint32_t fruit_chance(std::uint16_t used, std::uint16_t limit);
// How much a stat scroll raises a figure at the hero's level.
float scroll_factor(std::uint16_t level);

// The hero's figures as the character window shows them this frame.
struct WindowTotals {
  std::uint32_t damage_min = 0, damage_max = 0, extra_damage = 0;
  std::uint32_t magic_min = 0, magic_max = 0, magic_third = 0;
  bool extra_magic = false;
  std::uint32_t defence = 0, defence_second = 0, defence_third = 0;
  std::array<std::uint32_t, 5> bonus{};  // strength, agility, vitality, energy, command
  bool damage_highlight = false, full_set = false;
  bool damage_buff = false, defence_buff = false;  // buffs 1 and 2 in force
};
// The figures with the stat scrolls of `effects` (the hero's effect list) and the two buffs.
WindowTotals window_totals(const item_info::HeroFigures& figures, const std::vector<std::uint8_t>& effects,
                           const canvas::Stats& stats, std::optional<std::uint32_t> damage_buff,
                           std::optional<std::uint32_t> defence_buff);

// What the character window's lines are made of this frame.
struct CharacterView {
  const canvas::Stats& stats;
  std::uint8_t class_code = 0;
  std::uint8_t standing = 0;                 // the name colour's standing (the PK level)
  std::array<std::uint16_t, 4> fruits{};     // added, its limit, removed, its limit
  WindowTotals totals;
  std::vector<std::uint8_t> effects;         // the hero's effects (44..49 the stat scrolls)
  bool speed_buff = false;                   // buff 11 has a clock
  float class_alpha = 0.0f, server_alpha = 0.0f;
};

// The class line's and the server line's alphas at `seconds`: they share one place and cross-fade.
std::pair<float, float> class_and_server_alpha(float seconds);

struct LineLook {
  std::string text;
  std::optional<engine::Color> colour;  // none: the builder's colour stays
  bool magenta = false;                 // a stat scroll lifts the figure
};
LineLook character_line(const CharacterView& view, CharLine line);

void refresh_window_texts(engine::World& world);

}  // namespace orv::windows
