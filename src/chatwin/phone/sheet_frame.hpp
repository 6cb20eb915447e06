#pragma once
// The phone sheet's frame, drawn by the frame system with ORV_PHONE set: the sheet with its
// header (close cross, search button, and the search row while a search is open), the list's
// panel, and the typing row (saved messages, the input box, Send, the counter, the level and
// read-only notes) with the note over it. What shows of the typing row and the search row is
// switched without a redraw.
#include "ui/painter.hpp"

namespace orv::chatwin {

// The sheet at the pane's canvas rectangle; P canvas units a pixel.
void draw_sheet_frame(ui::Painter& p, const canvas::Virt& pane, float P, bool upright, engine::text::FontId bold);

}  // namespace orv::chatwin
