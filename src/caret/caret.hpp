#pragma once
// The caret of a text field and the editing keys. Positions count characters (Unicode scalar
// values), never bytes, so the caret cannot fall inside a multi-byte character. The field
// systems and the chat line own the keyboard, the focus and the drawing; these are their rules.
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::caret {

// How far a move or a deletion reaches.
enum class EditMode : std::uint8_t { Char = 0, Word = 1, ToEnd = 2 };

EditMode edit_mode(bool by_word, bool to_end);

struct EditModifiers {
  bool by_word = false;  // either Control or either Alt held
  bool to_end = false;   // either Super held
};
EditModifiers edit_modifiers(const engine::ButtonInput<engine::KeyCode>& held);

struct VisibleSpan {
  std::size_t first = 0;  // first character shown
  float caret_x = 0.0f;   // canvas units from the box's left edge
};

struct Caret {
  std::string text;        // the field text the caret was last synchronised with
  std::size_t at = 0;      // 0 before the first character .. count after the last
  std::size_t scroll = 0;  // first character shown in a one-line field

  // A text changed from outside puts the caret at its end; the caret never passes the end.
  void set_text(std::string_view field_text);

  // Where a move to the left or right reaches.
  std::size_t target(std::string_view field_text, bool right, EditMode mode);
  // Removes the characters between the caret and the target of a move.
  void erase(std::string& field_text, bool forward, EditMode mode);

  // Typed text: control characters (below 32, DEL, 128..159) are dropped; a character that
  // would pass the limit is refused while later ones may still fit.
  void insert_in_field(std::string& field_text, std::string_view typed, std::size_t max_chars);
  // The chat line: 60 bytes, 59 on channels 1 and 2 without `flag` unless the text starts with "/".
  void insert_chars(std::string& field_text, std::string_view typed, std::uint8_t channel, bool flag);
  // The 10-byte name box of the whisper target.
  void insert_name(std::string& field_text, std::string_view typed);

  // One-line fields: moves `scroll` so the caret is visible and no room is wasted after the text
  // end. `shown` is what the field displays (masked fields show one "*" per character).
  VisibleSpan keep_visible(std::string_view shown, float scale, float width);
  // Puts the caret at the character boundary nearest to x (ties pick the left one).
  void place_at(std::string_view field_text, std::string_view shown, float scale, float x);
};

// Applies one editing key (arrows, Home, End, Backspace, Delete); false for any other key, which
// the caller may treat as typing.
bool field_key_edit(Caret& caret, std::string& field_text, const engine::LogicalKey& key, bool by_word, bool to_end);

// The caret bar's left edge and width in percent of the field box `width` units wide: 2 units
// wide, its left edge kept inside the box.
struct CaretBarGeometry {
  float left_percent = 0.0f;
  float width_percent = 0.0f;
  friend bool operator==(const CaretBarGeometry&, const CaretBarGeometry&) = default;
};
CaretBarGeometry caret_bar_geometry(float caret_x, float width);

}  // namespace orv::caret
