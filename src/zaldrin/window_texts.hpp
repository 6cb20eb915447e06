#pragma once
// The mix window's lines: above the box the recipe the box makes with its rate and cost, below it
// the recipe being built with each ingredient coloured by how far the box supplies it, and the
// fixed notes of three machines. Pure functions of the evaluation and the table.
#include "zaldrin/box_eval.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::zaldrin {

struct MixLine {
  std::string text;
  std::uint32_t rgba = 0;  // 0xRRGGBBAA
  float y = 0.0f;          // from the window's top
};

inline constexpr std::uint32_t kMixYellow = 0xFFFF30FF;
inline constexpr std::uint32_t kMixRed = 0xFF3214FF;
inline constexpr std::uint32_t kMixLightBlue = 0xD2E6FFFF;
inline constexpr std::uint32_t kMixLightGrey = 0xDCDCDCFF;
inline constexpr std::uint32_t kMixWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kMixPureRed = 0xFF0000FF;

// The word for the machine used inside other texts.
std::string mix_kind_noun(std::uint8_t group);

// The text of one ingredient rule.
std::string mix_rule_text(const MixSource& rule);

std::vector<MixLine> mix_window_lines(const MixTable& table, std::uint8_t group, const MixEval& eval, bool box_empty,
                                      std::uint32_t tax_percent, const std::string& noun, std::uint8_t bonus);

// Fixed notes (text, colour) of groups 5, 6 and 7; none for the others.
std::vector<std::pair<std::string, std::uint32_t>> mix_group_notes(std::uint8_t group, const std::string& noun);

}  // namespace orv::zaldrin
