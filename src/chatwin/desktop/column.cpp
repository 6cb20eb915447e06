/*
 * Builds and paints the list of views and friends at the left of the desktop chat window.
 * column_rows first turns views and friends into a flat list of rows, and draw_column then walks
 * that list from the scroll position down until the body is full. View rows carry an index into
 * the window's views, which the click targets pass on, so the rows must be built from the same
 * views that are drawn. Scrolling therefore counts rows, headers included, and not pixels.
 */
#include "chatwin/desktop/column.hpp"

#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/hit.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"

#include <algorithm>

namespace orv::chatwin {
namespace {

const engine::Color kCurrentBand = engine::Color::srgb_u8(194, 194, 194);
const engine::Color kCloseBox = engine::Color::srgb_u8(106, 97, 88);
const engine::Color kOnline = engine::Color::srgb_u8(80, 220, 120);

// Letter case is ignored for ASCII letters, so a thread with "anna" matches the friend "Anna"; a
// partner who is no friend counts as offline.
bool online_friend(const std::vector<friends::Friend>& friends, std::string_view name) {
  return std::any_of(friends.begin(), friends.end(),
                     [&](const friends::Friend& f) { return f.online() && shell::equals_ascii_ignoring_case(f.name, name); });
}

// A view that mixes a global channel with others has no single channel, so it is listed under
// Channels.
bool global_view(const ChatView& v) {
  const auto c = v.single_channel();
  return c && is_global_channel(*c);
}

}  // namespace

// The Channels and Global headers are there even with no views below them, while Whispers and
// Friends appear only when they have rows.
std::vector<ColumnRow> column_rows(const std::vector<ChatView>& views, const std::vector<friends::Friend>& friends) {
  std::vector<ColumnRow> rows;
  rows.push_back({ColumnRow::Kind::Header, std::string(i18n::tr("chatwin.channels"))});
  for (std::size_t i = 0; i < views.size(); ++i)
    if (!views[i].is_thread() && !global_view(views[i])) rows.push_back({ColumnRow::Kind::View, {}, i});
  std::vector<ColumnRow> threads;
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i].is_thread()) threads.push_back({ColumnRow::Kind::View, {}, i, online_friend(friends, views[i].partner)});
  if (!threads.empty()) {
    // The stable sort moves online partners up and otherwise keeps the order of the views: A
    // offline, B online, C online becomes B, C, A.
    std::stable_sort(threads.begin(), threads.end(), [](const ColumnRow& a, const ColumnRow& b) { return a.online && !b.online; });
    rows.push_back({ColumnRow::Kind::Header, std::string(i18n::tr("chatwin.whispers"))});
    rows.insert(rows.end(), threads.begin(), threads.end());
  }
  rows.push_back({ColumnRow::Kind::Header, std::string(i18n::tr("chatwin.global"))});
  for (std::size_t i = 0; i < views.size(); ++i)
    if (global_view(views[i])) rows.push_back({ColumnRow::Kind::View, {}, i});
  if (!friends.empty()) {
    rows.push_back({ColumnRow::Kind::Header, std::string(i18n::tr("chatwin.friends"))});
    std::vector<ColumnRow> people;
    for (const friends::Friend& f : friends) people.push_back({ColumnRow::Kind::Friend, f.name, 0, f.online()});
    std::stable_sort(people.begin(), people.end(), [](const ColumnRow& a, const ColumnRow& b) { return a.online && !b.online; });
    rows.insert(rows.end(), people.begin(), people.end());
  }
  return rows;
}

std::string badge_text(std::uint32_t count) { return count <= 99 ? std::to_string(count) : "99+"; }

// The badge grows leftwards from `right` and is at least 10 wide: a text 12 wide gives 17, one 4
// wide gives 10. The width is returned so that the caller can shorten the label.
float draw_unread_badge(ui::Painter& p, std::uint32_t count, float right, float top) {
  const std::string text = badge_text(count);
  const float w = std::max(10.0f, small_width(text) + 5.0f);
  p.fill({right - w, top + 1.5f, w, 10.0f}, kGold, 6);
  small_text(p, text, {right - w, top + 2.18f, w}, kBlack, 7, ui::Justify::Centre);
  return w;
}

void draw_column(ui::Painter& p, ui::Rect body, const ChatWin& win, const std::vector<friends::Friend>& friends) {
  const float X = body.x, Y = body.y, H = body.h;
  const std::vector<ColumnRow> rows = column_rows(win.views, friends);
  // A scroll position past the last row, as when rows have gone since it was set, draws nothing.
  if (win.column_scroll >= rows.size()) return;
  float y = Y + 8.0f;
  bool first = true;
  for (std::size_t r = static_cast<std::size_t>(win.column_scroll); r < rows.size(); ++r) {
    const ColumnRow& row = rows[r];
    if (row.kind == ColumnRow::Kind::View && row.view >= win.views.size()) continue;
    // y moves before the row is drawn, so the first row lands at Y + 21. A later header gets 5
    // more than a normal row as a space between sections: a view at Y + 34 is followed by a header
    // at Y + 52.
    y += row.kind == ColumnRow::Kind::Header && !first ? 18.0f : 13.0f;
    first = false;
    // A row is drawn whole or not at all. With H = 200 its bottom may reach Y + 179, so the lowest
    // possible top is Y + 166.
    if (y + 13.0f > Y + H - 21.0f) break;
    switch (row.kind) {
      case ColumnRow::Kind::Header:
        p.fill({X + 5, y, 104, 13}, kBand, 5);
        small_text(p, row.text, {X + 9, y + 2.18f, 96}, engine::Color::srgb_u8(255, 255, 255), 6);
        break;
      case ColumnRow::Kind::View: {
        const ChatView& v = win.views[row.view];
        const bool current = row.view == win.current;
        if (current) p.fill({X + 5, y, 104, 13}, kCurrentBand, 5);
        float right;
        engine::Color dot;
        if (v.is_thread()) {
          p.fill({X + 97, y + 1.5f, 10, 10}, kCloseBox, 6);
          turned_bar(p, X + 102, y + 6.5f, 6, 1, 45.0f, kText, 7);
          turned_bar(p, X + 102, y + 6.5f, 6, 1, -45.0f, kText, 7);
          hit_box(p, {X + 97, y + 1.5f, 10, 10}, hit(HitKind::CloseTab, static_cast<std::int32_t>(row.view)), 6);
          dot = row.online ? kOnline : kGrey;
          // `right` is where the label's space ends; a thread stops 3 short of its close box, so
          // the tab's hit box and the cross do not overlap.
          right = X + 94;
        } else {
          dot = v.channels.size() == 1 ? channel_colour(v.channels[0]) : several_channels_colour();
          right = X + 106;
        }
        p.fill({X + 9, y + 3.5f, 6, 6}, dot, 6);
        // The current view shows no badge even with a count. A badge 10 wide moves a channel's
        // right edge from X + 106 to X + 94.
        if (v.unread != 0 && !current) right -= draw_unread_badge(p, v.unread, right, y) + 2.0f;
        small_text(p, fit_text(v.label, right - (X + 5) - 13), {X + 17, y + 2.18f, right - (X + 5) - 12}, current ? kBlack : kText, 6);
        hit_box(p, {X + 5, y, right - (X + 5), 13}, hit(HitKind::Tab, static_cast<std::int32_t>(row.view)), 0);
        break;
      }
      case ColumnRow::Kind::Friend: {
        p.fill({X + 9, y + 3.5f, 6, 6}, row.online ? kOnline : kGrey, 6);
        small_text(p, fit_text(row.text, 88), {X + 17, y + 2.18f, 90}, row.online ? kText : kGrey, 6);
        Hit h = hit(HitKind::Friend);
        // A friend has no view index, so the click carries the name.
        h.name = row.text;
        hit_box(p, {X + 5, y, 104, 13}, std::move(h), 0);
        break;
      }
    }
  }
}

}  // namespace orv::chatwin
