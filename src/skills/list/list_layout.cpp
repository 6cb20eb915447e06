/*
 * Computes entry positions from indices and bounds alone, with no state. The desktop functions
 * follow fixed rows, while phone_grid_cells splits the entries into rows of phone_columns and
 * orders each row by distance from the centre.
 */
#include "skills/list/list_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orv::skills {

EntryPlace desktop_entry_place(std::size_t i) {
  const auto n = static_cast<float>(i);
  // Entries 0, 1, 2, 3 land at x 385, 353, 417, 321; entry 13 reaches 161, and 14 to 17 go on from
  // 129 to 33.
  if (i < 14) {
    if (i % 2 == 0) return {385.0f + 32.0f * static_cast<float>(i / 2), 390.0f};
    return {385.0f - 32.0f * static_cast<float>((i + 1) / 2), 390.0f};
  }
  if (i < 18) return {129.0f - 32.0f * (n - 14.0f), 390.0f};
  return {1.0f + 32.0f * (n - 17.0f), 352.0f};
}

EntryPlace desktop_command_place(std::uint8_t c) { return {353.0f + 32.0f * static_cast<float>(c), 352.0f}; }

std::size_t phone_columns(const PhoneGrid& grid) {
  // A column takes 48 pixels, the 44-pixel entry and a gap of 4. At least one column is returned,
  // since phone_grid_cells advances by this number.
  const float fit = std::floor((grid.right - grid.left) / 48.0f);
  return fit >= 1.0f ? static_cast<std::size_t>(fit) : 1;
}

std::vector<GridCell> phone_grid_cells(std::size_t count, const PhoneGrid& grid) {
  const std::size_t columns = phone_columns(grid);
  std::vector<GridCell> cells;
  cells.reserve(count);
  for (std::size_t first = 0, row = 0; first < count; first += columns, ++row) {
    const std::size_t n = std::min(columns, count - first);
    const float width = static_cast<float>(n) * 48.0f - 4.0f;
    // Bounds 0 to 150 with centre 75 give three columns, start 5 and the x order 53, 5, 101. When
    // a row is too wide, the left bound wins.
    const float start = std::max(grid.left, std::min(grid.centre - width / 2.0f, grid.right - width));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Nearest to the centre first; of two equally far the left one (stable sort keeps it first).
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const float da = std::fabs(start + 48.0f * static_cast<float>(a) + 22.0f - grid.centre);
      const float db = std::fabs(start + 48.0f * static_cast<float>(b) + 22.0f - grid.centre);
      return da < db;
    });
    for (std::size_t j = 0; j < n; ++j) cells.push_back({start + 48.0f * static_cast<float>(order[j]), row});
  }
  return cells;
}

float phone_entry_scale(float canvas_scale) { return kPhoneEntryWidth / canvas_scale / 32.0f; }

}  // namespace orv::skills
