#pragma once
// Clipboard paste: Control+V or Super+V reads the clipboard (or ORV_PASTE, which stands in for it)
// and injects its first line as a press of the Paste key carrying that text, which text inputs
// insert as typed text. The same watch keeps shortcut presses from typing: a key pressed while
// Control (without Alt) or Super is held loses its text.
#include "engine/core/app.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace orv::paste {

// The first line of a clipboard text: leading line breaks skipped, up to the first line feed,
// trailing carriage returns removed.
std::string first_line(std::string_view text);

// Early input stage, after the input collection, on every screen.
void paste_from_clipboard(engine::World& world);

struct PastePlugin {
  void build(engine::App& app);
};

}  // namespace orv::paste
