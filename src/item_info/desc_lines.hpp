#pragma once
// Description lines: the shared form of every item description, its colour palette, the lines
// naming the classes that can equip an item, and the look of each line as the tooltip panels
// draw it.
#include "items/item_def.hpp"
#include "items/item_names.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::item_info {

struct DescLine {
  std::string text;
  std::uint8_t bold = 0;
  std::uint8_t colour = 0;  // palette code 0..12
  friend bool operator==(const DescLine&, const DescLine&) = default;
};

inline constexpr std::uint8_t kDescColourCount = 13;

// Text colour of a palette code and, for codes 7 to 10, the bar drawn behind the line. Codes
// past the palette draw as code 0.
struct DescColours {
  items::Rgb8 text;
  std::optional<items::Rgb8> bar;
  friend bool operator==(const DescColours&, const DescColours&) = default;
};
DescColours desc_line_colours(std::uint8_t code);

// The hero as the class lines see it; `known` false when there is no hero.
struct HeroClass {
  bool known = false;
  std::uint8_t row = 0;    // class row 0..6
  std::uint8_t stage = 0;  // class stage 1..3
};

// "Can be equipped by <class>" for each class that can use the kind, white for the hero's own
// class at a stage it has reached, else on a red bar; nothing when every class can. The two later
// classes count only with `later_classes` (content tier 3).
std::vector<DescLine> item_class_lines(const items::ItemDef& def, const HeroClass& hero, bool later_classes);
std::vector<DescLine> item_class_lines(const items::ItemDef& def, const HeroClass& hero);

// With `alternate`, the texts 1417, 1418 and 1419 become 1638, 1639 and 1472; any other number
// is kept.
std::array<std::uint32_t, 3> alternate_text_numbers(std::array<std::uint32_t, 3> numbers, bool alternate);

// One line as a tooltip panel shows it: font size 11 x scale (half for an empty line), the
// palette's text colour, bold font for bold lines, the bar as background.
struct HelpLineLook {
  std::string text;
  float font_size = 0.0f;
  bool bold = false;
  items::Rgb8 colour;
  std::optional<items::Rgb8> background;
  friend bool operator==(const HelpLineLook&, const HelpLineLook&) = default;
};
std::vector<HelpLineLook> help_line_looks(std::span<const DescLine> lines, float scale);

// The log line shown before a tooltip's lines are spawned: "tooltip: " and the texts joined with
// " | "; nothing when no line has text.
std::optional<std::string> help_lines_log_text(std::span<const DescLine> lines);

// Box size of the lines in canvas units: 11 per line with text and 5.5 per empty line high; 4 +
// the widest line wide, bold lines measured with the bold advances.
struct LinesBox {
  float width = 0.0f;
  float height = 0.0f;
};
LinesBox desc_lines_box(std::span<const DescLine> lines);

}  // namespace orv::item_info
