#pragma once
// The phone layout's line view: the current view's lines as a list anchored at its bottom edge,
// speakers' lines as bubbles (ours at the right) with a head over each run, lines without a
// speaker as plain coloured rows; with its overlays (self-defence rows, the thread's header, the
// pinned head's parts, the "{unseen} new" pill, the name menu) and the empty state.
#include "actors/names/marks.hpp"
#include "chatwin/chat_win.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chatwin {

struct LineRow {
  std::string label;  // the sender of a speaker line, else empty
  std::string stamp;
  std::vector<std::string> lines;
  float width = 0.0f;
  bool mine = false;
  bool header = false;
  std::uint32_t channel = 0;
  float y = 0.0f;  // from the list's bottom edge to the row's bottom, before scrolling
  float block() const;
  float advance() const;
};

struct RowLayout {
  std::vector<LineRow> rows;  // newest first
  bool complete = false;
  float height = 0.0f;
};

// The lines (oldest first) laid out from the newest up until y passes `limit`.
RowLayout layout_rows(const std::vector<const chat::ChatLine*>& lines, std::string_view hero, float width, float limit);
// A text with its emoji as text faces: the given text itself when nothing needed replacing (no
// copy is made), else the new text.
struct Faced {
  std::string_view given;
  std::optional<std::string> made;
  std::string_view text() const { return made ? std::string_view(*made) : given; }
};
// Emoji as text faces (":D", "<3", "(y)" ...), other pictographs dropped.
Faced faces_from_emoji(std::string_view text);
bool has_emoji(std::string_view text);
float sender_label_width(const LineRow& row);

void draw_line_view(ui::Painter& p, ui::Rect rect, ChatWin& win, const std::vector<std::string>* muted,
                    const actors::NameColors* names, float s, engine::text::FontId bold);

}  // namespace orv::chatwin
