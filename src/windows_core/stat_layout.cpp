/*
 * Lays out the statistics panel: stat_section_rows gives each section's lines, and
 * stat_panel_layout turns their number into heights, a common scale and evenly spaced tops.
 */
#include "windows_core/stat_layout.hpp"

#include <algorithm>

namespace orv::windows {

std::vector<SectionLine> stat_section_rows(std::uint32_t section, std::uint32_t class_number) {
  switch (section) {
    case 0: return {{20, 25}, {20, 38}};
    case 1: return {{20, 24}, {20, 37}, {20, 50}};
    case 2: return {{20, 24}};
    case 3:
      if (class_number == 1) return {{18, 24}, {18, 37}};
      if (class_number == 2 || class_number == 5) return {{18, 24}, {20, 37}};
      if (class_number == 4) return {{18, 24}, {18, 37}, {20, 50}};
      return {{18, 24}};
    default: return {};
  }
}

StatPanelLayout stat_panel_layout(std::uint32_t class_number, float left_x, float right_x) {
  const std::uint32_t n = class_number == 5 ? 5 : 4;
  StatPanelLayout out;
  float total = 0.0f;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float lines = static_cast<float>(stat_section_rows(i, class_number).size());
    // Two lines give 30 and three give 43; one line or none is raised to 22.
    out.heights.push_back(std::max(13.0f * lines + 4.0f, 22.0f));
    total += out.heights.back();
  }
  // The smallest total height, with gaps of 8. For class 1 it is 125 + 24 + 70 = 219.
  const float h = total + 8.0f * static_cast<float>(n - 1) + 70.0f;
  const float fit_w = (right_x - left_x - 28.0f) / kStatPanelWidth;
  const float fit_h = 347.8f / h;
  // Never below scale 1: a slot narrower than the panel has it centred and reaching past both sides.
  const float scale = std::max(1.0f, std::min(fit_w, fit_h));
  // Shares the leftover height among the sections, at most 18 each. Class 1 at scale 1 leaves
  // 128.8, or 32.2 each, so the gap is 18 + 8 = 26.
  const float gap = std::min(std::max(347.8f / scale - h, 0.0f) / static_cast<float>(n), 18.0f) + 8.0f;
  float top = 62.0f + gap;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.tops.push_back(top);
    top += out.heights[i] + gap;
  }
  out.scale = scale;
  out.left = left_x + (right_x - left_x - kStatPanelWidth * scale) / 2.0f;
  out.top = 41.2f;
  return out;
}

}  // namespace orv::windows
