#pragma once
// The character window's statistics: one section per stat (five for the class with the command
// stat, else four), stretched over the available height and centred in the available width.
#include <cstdint>
#include <vector>

namespace orv::windows {

struct SectionLine {
  float x = 0.0f, y = 0.0f;  // from the section's top-left, canvas units at scale 1
  friend bool operator==(const SectionLine&, const SectionLine&) = default;
};

// The figure lines under the heading of one section for a class number (1-based).
std::vector<SectionLine> stat_section_rows(std::uint32_t section, std::uint32_t class_number);

inline constexpr float kStatPanelWidth = 262.0f;

struct StatPanelLayout {
  std::vector<float> tops;     // each section's top below the panel's top, panel units
  std::vector<float> heights;  // panel units
  float left = 0.0f;           // canvas x of the panel
  float top = 41.2f;           // canvas y of the panel
  float scale = 1.0f;          // canvas units per panel unit
};

// The panel centred between left x and right x. It grows up to the width and height available
// and never shrinks below scale 1.
StatPanelLayout stat_panel_layout(std::uint32_t class_number, float left_x, float right_x);

}  // namespace orv::windows
