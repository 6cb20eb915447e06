/*
 * Makes description lines for an item's classes and works out how finished lines look, log and
 * measure. The class lines come from the item's class requirements and the hero's row and stage,
 * worded by the game texts. Colours travel as palette codes until help_line_looks resolves them.
 * The heights 11 and 5.5 stand in both help_line_looks and desc_lines_box and must change
 * together, or the box no longer matches its lines.
 */
#include "item_info/desc_lines.hpp"

#include "canvas/text_metrics.hpp"
#include "item_info/game_text.hpp"
#include "shell/content.hpp"

#include <algorithm>

namespace orv::item_info {
namespace {

// A row's position is its palette code, so moving a row recolours the lines that use it; kWhite
// and kRedBar are positions here too.
constexpr DescColours kPalette[kDescColourCount] = {
    {{255, 255, 255}, std::nullopt},
    {{128, 179, 255}, std::nullopt},
    {{255, 51, 26}, std::nullopt},
    {{255, 204, 26}, std::nullopt},
    {{26, 255, 128}, std::nullopt},
    {{102, 102, 102}, std::nullopt},
    {{255, 26, 255}, std::nullopt},
    {{255, 255, 255}, items::Rgb8{160, 0, 0}},
    {{255, 255, 255}, items::Rgb8{0, 0, 160}},
    {{255, 255, 255}, items::Rgb8{160, 102, 0}},
    {{0, 255, 0}, items::Rgb8{60, 60, 200}},
    {{204, 128, 204}, std::nullopt},
    {{255, 140, 40}, std::nullopt},
};

// Game-text numbers of the class names by class row and required stage 1..3; 0: no line.
constexpr std::array<std::array<std::uint32_t, 3>, 7> kClassLineTexts = {{
    {20, 25, 1669},
    {21, 26, 1668},
    {22, 27, 1670},
    {23, 0, 1671},
    {24, 0, 1672},
    {1687, 1688, 1689},
    {3150, 0, 3151},
}};

constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kRedBar = 7;

}  // namespace

DescColours desc_line_colours(std::uint8_t code) { return kPalette[code < kDescColourCount ? code : 0]; }

std::vector<DescLine> item_class_lines(const items::ItemDef& def, const HeroClass& hero, bool later_classes) {
  const auto& c = def.classes;
  const std::size_t rows = later_classes ? 7 : 5;
  // Only the rows that count are tested: requirements 1,1,1,1,1,0,0 give no lines without the
  // later classes but five lines with them.
  if (std::all_of(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(rows), [](std::uint8_t b) { return b == 1; }))
    return {};
  std::vector<DescLine> lines;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t b = c[r];
    // Values outside 1..3 give no line, which also keeps b - 1 inside the three columns.
    if (b < 1 || b > 3) continue;
    const std::uint32_t name = kClassLineTexts[r][b - 1];
    if (name == 0) continue;
    // The stage is a minimum: for requirement 2, a hero of that row at stage 3 gets white and one
    // at stage 1 the red bar.
    const bool own = hero.known && hero.row == r && hero.stage >= b;
    lines.push_back({game_text_fmt(61, {game_text(name)}), 0, own ? kWhite : kRedBar});
  }
  return lines;
}

std::vector<DescLine> item_class_lines(const items::ItemDef& def, const HeroClass& hero) {
  return item_class_lines(def, hero, shell::content_enabled(3));
}

std::array<std::uint32_t, 3> alternate_text_numbers(std::array<std::uint32_t, 3> numbers, bool alternate) {
  if (!alternate) return numbers;
  for (std::uint32_t& n : numbers) {
    if (n == 1417) n = 1638;
    else if (n == 1418) n = 1639;
    else if (n == 1419) n = 1472;
  }
  return numbers;
}

std::vector<HelpLineLook> help_line_looks(std::span<const DescLine> lines, float scale) {
  std::vector<HelpLineLook> looks;
  looks.reserve(lines.size());
  for (const DescLine& line : lines) {
    const DescColours colours = desc_line_colours(line.colour);
    looks.push_back({line.text, (line.text.empty() ? 5.5f : 11.0f) * scale, line.bold != 0, colours.text, colours.bar});
  }
  return looks;
}

std::optional<std::string> help_lines_log_text(std::span<const DescLine> lines) {
  // An empty span gives nothing as well. Otherwise empty lines keep their place, so "A", "" and
  // "B" are logged as "tooltip: A |  | B".
  if (std::none_of(lines.begin(), lines.end(), [](const DescLine& l) { return !l.text.empty(); })) return std::nullopt;
  std::string out = "tooltip: ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += " | ";
    out += lines[i].text;
  }
  return out;
}

LinesBox desc_lines_box(std::span<const DescLine> lines) {
  LinesBox box;
  float widest = 0.0f;
  for (const DescLine& line : lines) {
    box.height += line.text.empty() ? 5.5f : 11.0f;
    widest = std::max(widest, canvas::text_width(line.text, line.bold ? canvas::WrapFont::Bold : canvas::WrapFont::Regular));
  }
  box.width = 4.0f + widest;
  return box;
}

}  // namespace orv::item_info
