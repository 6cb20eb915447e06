#pragma once
// The prompt texts inside the chat window's two text fields: the message line's hint (which
// channel or player typing goes to) and, in the phone layout, the search field's hint with the
// search-scope chip's label. Every frame after the window body, the window's two hint systems
// (draw_line_placeholder, and draw_search_title in the phone layout only, ORV_PHONE looked up on
// each run) compute them from ChatWin and the toolkit's text fields and show them; a node is
// written only when its text or shown state differs.
#include "chatwin/chat_win.hpp"
#include "ui/fields.hpp"

#include "engine/core/world.hpp"

#include <string>
#include <string_view>

namespace orv::chatwin {

// Markers on the nodes the phone sheet spawns.
struct Placeholder {};  // the message line's empty-text hint
struct FindHint {};     // the search field's empty-text hint
struct FindScope {};    // the text of the search-scope chip
struct SearchPart {};   // a node of the search row, shown only while the search is open

// What the hints need of the window's two text fields ("chat_win"/"line" and "chat_win"/"find").
struct FieldState {
  std::string_view line_text;
  std::string_view find_text;
  bool line_has_keyboard = false;
  bool find_has_keyboard = false;
};

struct Hint {
  std::string text;
  bool shown = false;
  friend bool operator==(const Hint&, const Hint&) = default;
};

// What the message line's hint shows.
Hint line_hint(const ChatWin& chat, const FieldState& fields, bool phone);

struct SearchHints {
  Hint hint;          // FindHint
  std::string scope;  // FindScope
  bool bar_shown = false;  // SearchPart
  friend bool operator==(const SearchHints&, const SearchHints&) = default;
};
SearchHints search_hints(const ChatWin& chat, const FieldState& fields);

// The systems; without ChatWin or Fields they do nothing. draw_search_title does nothing outside
// the phone layout.
void draw_line_placeholder(engine::World& world);
void draw_search_title(engine::World& world);

// The field state of the window's two fields.
FieldState chat_field_state(const ui::Fields& fields);

// Writes the hints to the nodes: text and shown state to every Placeholder; the shown state to
// every SearchPart, text and shown state to every FindHint, text to every FindScope.
void show_line_hint(engine::World& world, const Hint& hint);
void show_search_hints(engine::World& world, const SearchHints& hints);

}  // namespace orv::chatwin
