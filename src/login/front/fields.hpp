#pragma once
// The rules of the login screens' text fields: which characters each kind takes, how long it may
// grow and how it is shown.
#include "login/front/front_state.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::login {

struct FieldRule {
  std::size_t max_chars = 0;
  bool masked = false;       // one "*" per character
  bool shows_tail = false;   // only the last 24 characters are shown
};
FieldRule field_rule(FieldKind kind);

// Whether the field kind accepts the character (a Unicode scalar value).
bool field_accepts(FieldKind kind, char32_t c);

// Appends every accepted character of `typed` to `text`, then cuts the text back to the kind's
// maximum (in characters). Returns how many characters of `typed` were kept.
std::size_t type_into(std::string& text, FieldKind kind, std::string_view typed);

// Removes the last (UTF-8) character.
void erase_last_char(std::string& text);

// The text shown for the field: masked, or its last 24 characters, or as it is.
std::string field_display_text(const FrontState& state, FieldKind kind);

// The field kind for a button payload; nothing for a number beyond the table.
std::optional<FieldKind> field_kind_from(std::uint8_t value);

}  // namespace orv::login
