#pragma once
// The parts of the screen the interface keeps its panels out of: the safe-area insets (notches,
// rounded corners), the on-screen keyboard, and the split chat column at the right edge in the
// phone layout. No desktop system reports the first two, so test runs set them with ORV_SAFE
// ("left, top, right, bottom") and ORV_KEYBOARD (a height). All values are in the window's
// logical units and 0 by default; each lives behind its own lock and no code holds two.
#include <optional>
#include <string_view>

namespace orv::safe {

struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

// The room the interface leaves free at each edge: both sides get the larger side inset, the
// right side also the split column; all zero in the portrait layout.
Insets safe_insets();
Insets safe_insets_of(const Insets& raw, float split_column_width, bool portrait);

Insets raw_insets();
void set_insets(const Insets& insets);

float keyboard_height();
void set_keyboard_height(float height);

float split_column_width();
// Stores the width when it differs from the stored one by more than 0.5 (and logs it); smaller
// changes are ignored so a width that jitters by layout rounding stays put.
void set_split_column_width(float width);

// The portrait layout flag, set by the upright layout while the screen is held upright.
bool portrait_layout();
void set_portrait_layout(bool portrait);

// ORV_SAFE: comma-separated numbers, pieces that are not numbers skipped; exactly four make the
// insets (left, top, right, bottom).
std::optional<Insets> parse_safe_insets(std::string_view text);
// ORV_KEYBOARD: one number, surrounding blanks allowed.
std::optional<float> parse_keyboard_height(std::string_view text);

// Reads ORV_KEYBOARD and ORV_SAFE into the state (the plugin's build step); unusable values
// change nothing and say nothing.
void apply_safe_env();

}  // namespace orv::safe
