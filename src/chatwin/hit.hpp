#pragma once
// The value every clickable spot of the chat window carries, and the transparent box that spawns
// one. What a click on each kind does is the click systems' (clicks.hpp, phone_buttons.hpp).
#include "chatwin/chat_win.hpp"
#include "ui/painter.hpp"

#include <cstdint>
#include <string>

namespace orv::chatwin {

enum class HitKind : std::uint8_t {
  Inert = 0,          // swallows the click
  Transparency = 1,
  Channel = 2,        // value: the channel (the bottom-left chat switch)
  Scope = 3,          // search in this view / every channel
  Window = 4,         // the search's time window
  NewLines = 5,       // the "{unseen} new" marker
  Settings = 6,
  Tab = 7,            // value: the view index
  CloseTab = 8,       // value: the view index
  Friend = 9,         // name
  Name = 10,          // name and the point (x, y)
  MenuEntry = 11,     // value: the action 0..3; name
  Scroll = 12,        // value: +1 older, -1 newer
  Target = 13,        // the send-target chip
  Send = 14,
  CloseView = 15,     // the sheet's and the upright view's close cross
  OpenSearch = 16,
  SearchScope = 17,
  CloseSearch = 18,
  Saved = 19,         // the saved-messages tray
  PostSaved = 20,     // value: the slot
  ChangeSaved = 21,   // value: the slot
  DeleteSaved = 22,   // value: the slot
  SaveTyped = 23,
};

struct Hit {
  HitKind kind = HitKind::Inert;
  std::int32_t value = 0;
  std::string name;
  Point at;
  friend bool operator==(const Hit&, const Hit&) = default;
};

inline Hit hit(HitKind kind, std::int32_t value = 0) { return Hit{kind, value, {}, {}}; }
inline Hit name_hit(std::string name, Point at) { return Hit{HitKind::Name, 0, std::move(name), at}; }

// A transparent box over the rectangle at depth z + 5, carrying the Hit and answering clicks;
// every kind but 0, 9 and 10 also carries the toolkit's Clicks.
engine::Entity hit_box(ui::Painter& p, ui::Rect rect, Hit value, std::int32_t z, bool clicks = true);

// The tooltip node's button: shown only while the pointer rests on a box with the same Hit.
struct TipFor {
  Hit hit;
};

// A box that turns its pressed colour while a box with the same Hit is pressed (or, with a
// finger on the screen, hovered).
struct Face {
  Hit hit;
  engine::Color idle;
  engine::Color pressed;
};

}  // namespace orv::chatwin
