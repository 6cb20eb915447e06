#pragma once
// The markers the phone layout puts on its nodes, read by the systems that move, fill, show and
// hide them without a redraw.
#include <cstdint>

namespace orv::chatwin {

// How the phone sheet moves a node: 0 the strip's content (slides by the chip scroll), 1 the
// lines' content (by the scroll since the last draw and the view slide), 2 the input row (rides
// the keyboard), 3 the lines' panel (its bottom edge follows the input row), 4 centred content.
struct Ride {
  std::uint32_t kind = 0;
  float base = 0.0f;
};
// The pinned head's parts: 0 its bar and divider, 1 the name, 2 the time.
struct Sticky {
  std::uint8_t part = 0;
};
// A node of the typing row: 0 always shown, 1 the open row, 2 the level note, 3 the read-only note.
struct RowPart {
  std::uint8_t kind = 0;
};
// The wait label of a saved message's slot.
struct MacroWait {
  std::uint8_t slot = 0;
};
struct Note {};       // the note over the typing row (its box and its text)
struct NoteText {};   // the note's text
struct LineField {};  // the phone's input line
struct Counter {};    // the bytes-left counter of the typing row
struct BannerNode {};
struct BannerText {
  std::uint8_t kind = 0;  // 0 the partner, 1 the count, 2 the text
};
struct HerePinned {};  // the chat view's nodes this module pinned to the top
struct ChatDot {};

}  // namespace orv::chatwin
