#pragma once
// Where the skill list's entries go: the desktop's fan-out above the current-skill box (canvas
// units) and the small phone's grid that fills each row from the middle outward (window pixels).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::skills {

// Top-left corner of an entry.
struct EntryPlace {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const EntryPlace&, const EntryPlace&) = default;
};

inline constexpr float kEntryWidth = 32.0f, kEntryHeight = 38.0f;            // desktop, canvas units
inline constexpr float kPhoneEntryWidth = 44.0f, kPhoneEntryHeight = 52.0f;  // small phone, pixels

// Learned skill i: the first row fans out from x 385 alternately right and left, then runs on to
// the left edge; from the nineteenth on the second row starts at the left.
EntryPlace desktop_entry_place(std::size_t i);
// Raven command c (0..3), in the second row from x 353.
EntryPlace desktop_command_place(std::uint8_t c);

// The grid's bounds and centre, in window pixels.
struct PhoneGrid {
  float left = 0.0f;    // L
  float right = 0.0f;   // R
  float centre = 0.0f;  // C
};
// An entry's grid cell: its left edge in window pixels and its row (0 the lowest).
struct GridCell {
  float x = 0.0f;
  std::size_t row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};
std::size_t phone_columns(const PhoneGrid& grid);
std::vector<GridCell> phone_grid_cells(std::size_t count, const PhoneGrid& grid);

// The entry scale of the small phone layout: the 44-pixel entry's width in canvas units over 32.
float phone_entry_scale(float canvas_scale);

}  // namespace orv::skills
