#pragma once
// The small systems that keep the market window consistent frame to frame: the request dispatch
// (one request in flight), the status line's reset when the sell form changes, the close when
// the NPC talk ends, the reset on leaving the world, the search text, the list's scrolling and
// the drop of a bag item on the sell slot; and where the window stands.
#include "engine/core/world.hpp"
#include "windows_core/open.hpp"

#include <optional>

namespace orv::market {

// The market's column: its left and right edge on the canvas, and whether it sits in a
// trading-layout band (drawn inset, without a close button).
struct Column {
  float left = 0.0f, right = 0.0f;
  bool inset = false;
};
std::optional<Column> market_column(const windows::Open& open);

// The sell slot's left edge in a window of width w from its left edge: where it is drawn and
// hovered (a narrow window's half width rounded to the nearest unit), and where a drop finds it
// (rounded down); the drop's 12-unit margin covers the half unit between them.
float sell_slot_left(float x0, float w);
float sell_slot_drop_left(float x0, float w);
// Visible rows of a list: 10, or 7 on the phone.
std::uint32_t visible_rows();
bool phone_layout();

void market_dispatch(engine::World& world);
void market_form_watch(engine::World& world);
void market_close_on_talk_end(engine::World& world);
void market_reset_on_leave(engine::World& world);
void market_search_changed(engine::World& world);
void market_list_scroll(engine::World& world);
void market_sell_slot_drop(engine::World& world);

}  // namespace orv::market
