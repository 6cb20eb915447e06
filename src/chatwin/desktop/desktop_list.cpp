/*
 * Lays out and paints the desktop chat window's body: the view column, search chips, self-defence
 * rows, the line list, scrollbar, posting target and the two pop-up panels. draw_chat_list fetches
 * the newest visible lines, list_rows wraps and groups them into rows from the bottom up, and the
 * drawing loop then stacks those rows upwards from the bottom edge. Nothing here changes the
 * window's state; clicks are only described, as hit boxes that carry a kind with a number or a
 * name. The indents used for wrapping and for drawing belong together and must be changed
 * together.
 */
#include "chatwin/desktop/desktop_list.hpp"

#include "canvas/text_metrics.hpp"
#include "chatwin/desktop/column.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/sender_colour.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/log_target.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "ui/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orv::chatwin {
namespace {

using i18n::fill_placeholders;
using i18n::tr;

const engine::Color kStamp = engine::Color::srgb_u8(230, 220, 200).with_alpha(0.45f);
const engine::Color kMatch = engine::Color::srgba_u8(255, 220, 0, 90);
const engine::Color kDefenceBand = engine::Color::srgb_u8(110, 20, 10).with_alpha(0.9f);
const engine::Color kDefenceText = engine::Color::srgb_u8(255, 200, 150);
const engine::Color kCountdown = engine::Color::srgb_u8(255, 160, 80);
const engine::Color kOutline = engine::Color::srgb_u8(146, 134, 121);
// Room for the time stamp in front of a plain line, and also the indent of an announcement's or
// system line's further rows.
constexpr float kStampWidth = 26.016f;

// The channel must match too, so one person's lines in two channels never share a head.
bool same_speaker(const chat::ChatLine& a, const chat::ChatLine& b) {
  return is_speaker_line(a) && is_speaker_line(b) && a.channel == b.channel && shell::equals_ascii_ignoring_case(a.sender, b.sender);
}

// Two lines' times far enough apart that the newer one opens a head of its own.
bool apart(const chat::ChatLine& newer, const chat::ChatLine& older) {
  // A zero time counts as unknown, and such a line never opens a new head on account of time.
  if (newer.unix_secs == 0 || older.unix_secs == 0) return false;
  // The times are unsigned and may be out of order, so the smaller is taken from the larger; a
  // plain subtraction could wrap to a huge gap.
  const std::uint64_t d = newer.unix_secs > older.unix_secs ? newer.unix_secs - older.unix_secs : older.unix_secs - newer.unix_secs;
  return d >= 301;
}

// On the player's own line the head shows the word for "you", but colour_sender keeps the real
// name for the colour lookup. Such a head has no click_sender, so it opens no menu.
ListRow head_row(const chat::ChatLine& line, std::size_t index, bool own) {
  ListRow r;
  r.kind = ListRow::Kind::Head;
  r.text = own ? std::string(tr("chatwin.you")) : line.sender;
  r.colour_sender = line.sender;
  r.stamp = line.stamp;
  if (!own) r.click_sender = line.sender;
  r.own = own;
  r.channel = line.channel;
  r.line = index;
  return r;
}

// System lines are drawn at half strength in a view that mixes two or more channels; in a thread,
// a one-channel view or with no view they keep their full colour.
engine::Color plain_colour(std::uint32_t channel, const ChatView* view) {
  engine::Color c = channel_colour(channel);
  if (channel == kSystem && view && !view->is_thread() && view->channels.size() >= 2) c.a *= 0.5f;
  return c;
}

// `find` is lower-cased already (ASCII letters only); occurrences are found in the row's text
// lower-cased the same way, which keeps every byte where it was, and boxed over what they cover.
void highlight(ui::Painter& p, const std::string& text, std::string_view find, float x, float top) {
  // An empty search text matches at every position and would never move `at` forward, so the loop
  // below would not end.
  if (find.empty()) return;
  // The text as drawn: a byte that starts no character is one U+FFFD.
  const std::string shown = shell::to_utf8(shell::to_chars(text));
  const std::string lower = shell::ascii_lower(shown);
  std::size_t at = 0;
  while ((at = lower.find(find, at)) != std::string::npos) {
    // Widths are measured on the text as shown, not on the lower-cased copy, because capitals may
    // be wider.
    const float from = x + small_width(std::string_view(shown).substr(0, at));
    p.fill({from - 1.0f, top + 2.0f, small_width(std::string_view(shown).substr(at, find.size())) + 2.0f, 10.0f}, kMatch, 7);
    // Going on after the whole match keeps boxes apart: "aa" in "aaaa" gives boxes at 0 and 2, not
    // three overlapping ones.
    at += find.size();
  }
}

void draw_settings(ui::Painter& p, float px, float py, const std::vector<std::uint32_t>& hidden, float opacity) {
  ui::draw_window_frame(p, {px, py, 156, 193}, tr("chatwin.chat_settings"), 13, false, 1.0f);
  hit_box(p, {px + 140, py + 8, 9, 9}, hit(HitKind::Settings), 13);
  p.fill({px + 5, py + 21, 146, 167}, kBlack, 14);
  small_text(p, std::string(tr("chatwin.also_show_in_the_bottom")), {px + 8, py + 24.18f, 140}, kText, 16);
  // The order of the rows on screen. A click carries the channel number and not the row, so the
  // second row sends 7; the order can change without touching the meaning of a click.
  const std::uint8_t order[] = {0, 7, 1, 2, 8, 3, 4, 5, 6, 9};
  const float b = px + 10;
  for (std::size_t i = 0; i < 10; ++i) {
    const std::uint8_t ch = order[i];
    const float top = py + 37 + 13.0f * static_cast<float>(i);
    const float c = top + 6.5f;
    // Four bars make a 9 by 9 outline around the 7 by 7 black inside, centred on c.
    p.fill({b, c - 4.5f, 9, 1}, kOutline, 16);
    p.fill({b, c + 3.5f, 9, 1}, kOutline, 16);
    p.fill({b, c - 3.5f, 1, 7}, kOutline, 16);
    p.fill({b + 8, c - 3.5f, 1, 7}, kOutline, 16);
    p.fill({b + 1, c - 3.5f, 7, 7}, kBlack, 16);
    // The list holds the hidden channels, so a check mark means the channel is absent from it.
    if (std::find(hidden.begin(), hidden.end(), ch) == hidden.end()) p.image("win_check.OZT", {b + 2, c - 2.5f, 5, 5}, 17);
    // The small box and the whole row send the same hit, so a click on the label works like one on
    // the box.
    hit_box(p, {b - 1, c - 5.5f, 11, 11}, hit(HitKind::Channel, ch), 14);
    hit_box(p, {px + 8, top, 140, 13}, hit(HitKind::Channel, ch), 13);
    p.fill({px + 24, c - 3, 6, 6}, channel_colour(ch), 16);
    const std::string name = ch == kWhisper ? std::string(tr("chatwin.whispers")) : std::string(channel_name(ch));
    small_text(p, name, {px + 32, c - 4.32f, 116}, kText, 16);
  }
  small_text(p, std::string(tr("chatwin.opacity")), {b, py + 171 + 2.18f, 60}, kText, 16);
  // Rounded and not cut off, so a product just under a whole percent is not shown one too low.
  const std::string percent = std::to_string(static_cast<int>(std::lround(opacity * 100.0f))) + " %";
  ui::draw_win_button(p, percent, {px + 98, py + 171, 48, 13}, 13);
  hit_box(p, {px + 98, py + 171, 48, 13}, hit(HitKind::Transparency), 13);
}

void draw_name_menu(ui::Painter& p, const std::string& name, Point at, float X, float W, float B,
                    const std::vector<std::string>& muted) {
  // Keeps the panel and its border within the body's right edge: the border ends at x + 79, at
  // most X + W - 5.
  const float x = std::min(at.x, X + W - 84);
  // A menu that would pass the bottom of the list opens upwards. With at.y = 200 and B = 250 it
  // would end at 267, so it starts at 120 and ends at 187, which is 13 above the point, one row's
  // height.
  const float y = at.y + 67 > B ? at.y - 80 : at.y;
  p.fill({x - 1, y - 1, 80, 69}, kRule, 13);
  p.fill({x, y, 78, 67}, kBlack, 14);
  p.fill({x, y, 78, 13}, kBand, 15);
  small_text(p, fit_text(name, 70), {x + 4, y + 2.18f, 70}, kGold, 16);
  // Muted names are compared without regard to ASCII case; the result only picks the label of the
  // third entry.
  const bool is_muted =
      std::any_of(muted.begin(), muted.end(), [&](const std::string& m) { return shell::equals_ascii_ignoring_case(m, name); });
  const char* keys[] = {"chatwin.whisper", "chatwin.add_friend", is_muted ? "chatwin.unmute" : "chatwin.mute", "chatwin.party_invite"};
  for (int i = 0; i < 4; ++i) {
    const float top = y + 14 + 13.0f * static_cast<float>(i);
    small_text(p, std::string(tr(keys[i])), {x + 6, top + 2.18f, 68}, kText, 16);
    // The click carries the entry's position and the name, so reordering keys changes which number
    // each label sends.
    Hit h = hit(HitKind::MenuEntry, i);
    h.name = name;
    hit_box(p, {x, top, 78, 13}, std::move(h), 11);
  }
}

}  // namespace

// Speaker lines are grouped under a head with the name; all others are plain lines with the stamp
// in front. A sender that starts with '[' does not count as a speaker.
bool is_speaker_line(const chat::ChatLine& line) {
  return !line.sender.empty() && line.sender[0] != '[' && line.channel != kAnnouncements && line.channel != kSystem;
}

// With an empty hero name no line is the player's own; otherwise lines without a sender would
// match it.
bool is_own_line(const chat::ChatLine& line, std::string_view hero) {
  return line.channel != kSystem && !hero.empty() && shell::equals_ascii_ignoring_case(line.sender, hero);
}

// Expects `shown` to hold indexes into win.lines, oldest first, and returns rows bottom first. It
// adds whole lines from the newest unskipped one upwards until the height is passed, trims the
// excess from the top, and last makes sure that a speaker's text at the top has a head.
std::vector<ListRow> list_rows(const ChatWin& win, const std::vector<std::size_t>& shown, std::size_t skip, float width,
                               float height) {
  std::vector<ListRow> rows;  // bottom first
  float used = 0.0f;
  const float text_w = (width - 21.0f) / 0.8f;
  // Skipping more lines than there are gives 0; 5 - 8 in unsigned numbers would wrap to a huge
  // count.
  const std::size_t n = shown.size() > skip ? shown.size() - skip : 0;
  for (std::size_t k = n; k-- > 0 && used <= height;) {
    const std::size_t index = shown[k];
    const chat::ChatLine& line = win.lines[index];
    // The next older line is looked at even if it will not be laid out itself, because it decides
    // whether this line needs a head or a gap.
    const chat::ChatLine* older = k > 0 ? &win.lines[shown[k - 1]] : nullptr;
    const bool own = is_own_line(line, win.hero_name);
    std::vector<ListRow> block;  // top to bottom
    if (is_speaker_line(line)) {
      const bool joins = older && same_speaker(line, *older) && !apart(line, *older);
      if (!joins) {
        if (older) block.push_back(ListRow{ListRow::Kind::Gap});
        block.push_back(head_row(line, index, own));
      }
      // The player's own text is indented by 16 and others' by 8, the same indents that
      // draw_chat_list uses for x.
      for (std::string& piece : canvas::wrap_text(line.text, canvas::WrapFont::Regular, text_w - (own ? 16.0f : 8.0f))) {
        ListRow r;
        r.kind = ListRow::Kind::Text;
        r.text = std::move(piece);
        r.colour_sender = line.sender;
        r.own = own;
        r.channel = line.channel;
        r.line = index;
        block.push_back(std::move(r));
      }
    } else {
      if (older && is_speaker_line(*older)) block.push_back(ListRow{ListRow::Kind::Gap});
      std::optional<std::string> click;
      // Plain lines with a real sender, such as a named announcement, can still open the name
      // menu.
      if (!line.sender.empty() && line.sender[0] != '[' && !own) click = line.sender;
      bool first = true;
      // 32.52 is kStampWidth divided by the same 0.8 as text_w, so the text is wrapped to leave
      // room for the stamp.
      for (std::string& piece : canvas::wrap_text(line.text, canvas::WrapFont::Regular, text_w - 32.52f)) {
        ListRow r;
        // Only the first piece carries the stamp; the rest are Text rows, which have none.
        r.kind = first ? ListRow::Kind::Plain : ListRow::Kind::Text;
        r.text = std::move(piece);
        if (first) r.stamp = line.stamp;
        r.click_sender = click;
        r.own = own;
        r.channel = line.channel;
        r.line = index;
        block.push_back(std::move(r));
        first = false;
      }
    }
    // The block was built top to bottom, so it is added in reverse to keep `rows` bottom first.
    for (auto it = block.rbegin(); it != block.rend(); ++it) {
      used += it->height();
      rows.push_back(std::move(*it));
    }
  }
  // The back of `rows` is the topmost row. With rows 13 high and a height of 100, eight rows take
  // 104, so one is dropped and 91 remain.
  while (!rows.empty() && used > height) {
    used -= rows.back().height();
    rows.pop_back();
  }
  // A gap at the very top would separate nothing.
  if (!rows.empty() && rows.back().kind == ListRow::Kind::Gap) {
    used -= rows.back().height();
    rows.pop_back();
  }
  // Text at the top has lost its head, either to the trimming or because its run began in an older
  // line. If fewer than 13 are left, text rows give way: with 91 of 100 used, one is dropped, 22
  // are free, and the head fits. The loop also ends when the row that comes up is not a speaker's
  // text.
  while (!rows.empty() && rows.back().kind == ListRow::Kind::Text && is_speaker_line(win.lines[rows.back().line])) {
    if (height - used < 13.0f) {
      used -= rows.back().height();
      rows.pop_back();
      continue;
    }
    const chat::ChatLine& line = win.lines[rows.back().line];
    ListRow head = head_row(line, rows.back().line, rows.back().own);
    ORV_LOG(info, kLog, "chat: pinned head {} {}", head.text, head.stamp.value_or(std::string()));
    rows.push_back(std::move(head));
    break;
  }
  return rows;
}

void draw_chat_list(ui::Painter& p, ui::Rect body, const ChatWin& win, const ListInputs& in) {
  static const std::vector<friends::Friend> kNoFriends;
  static const std::vector<std::string> kNoNames;
  static const std::vector<std::uint32_t> kNoChannels;
  const auto& friends = in.friends ? *in.friends : kNoFriends;
  const auto& muted = in.muted ? *in.muted : kNoNames;
  const auto& hidden = in.hidden ? *in.hidden : kNoChannels;
  const float X = body.x, Y = body.y, W = body.w, H = body.h;
  // The list starts to the right of the column and ends 5 before the body's edge. A body of 400 by
  // 200 at the origin gives L = 110, LW = 285, T = 37 and B = 179.
  const float L = X + 110, LW = W - 115, T = Y + 37, B = Y + H - 21;
  const ChatView* view = win.current_view();
  const bool thread = view && view->is_thread();

  draw_column(p, body, win, friends);

  // The search row's chips and prompt.
  ui::draw_win_button(p, tr(win.find_every_channel ? "chatwin.all_ch" : "chatwin.view"), {X + W - 75, Y + 22, 33, 13}, 3);
  hit_box(p, {X + W - 75, Y + 22, 33, 13}, hit(HitKind::Scope), 3);
  ui::draw_win_button(p, find_window_label(win.find_window), {X + W - 40, Y + 22, 33, 13}, 3);
  hit_box(p, {X + W - 40, Y + 22, 33, 13}, hit(HitKind::Window), 3);
  if (win.find.empty()) small_text(p, std::string(tr("chatwin.search")), {L + 15, Y + 24.18f, 60}, kGrey, 6);
  // Lower-cased once here, as highlight expects it.
  const std::string find = shell::ascii_lower(trimmed_find(win));

  // Self-defence rows.
  const std::size_t defences = std::min<std::size_t>(3, std::min(win.self_defence.size(), win.self_defence_secs.size()));
  for (std::size_t i = 0; i < defences; ++i) {
    const float y = T + 13.0f * static_cast<float>(i);
    // `defences` is at most three and no more than the shorter of the two lists, so both can be
    // indexed with i.
    const std::string& name = win.self_defence[i].first;
    p.fill({L, y, LW - 13, 13}, kDefenceBand, 5);
    small_text(p, fill_placeholders(tr("chatwin.you_can_hit_back_name"), {{"name", name}, {"secs", win.self_defence_secs[i]}}),
               {L + 4, y + 2.18f, LW - 21}, kDefenceText, 6);
    hit_box(p, {L, y, LW - 13, 13}, name_hit(name, {L + 4, y + 13}), 0);
  }
  // Each self-defence row pushes the list's top down by 13; two of them take 26 from its height.
  const float top = T + 13.0f * static_cast<float>(defences);
  const float list_h = B - top;

  // Negative heights are raised to 0 before the cast to an unsigned type. A list 142 high has a
  // page of 10 lines.
  const auto page = static_cast<std::size_t>(std::max(0.0f, std::floor(list_h / 13.0f)));
  // Only the lines that can reach the list: those scrolled past, a page, and one older to tell
  // whether the top line opens its speaker's run.
  const std::size_t total = visible_count(win, in.now);
  const std::vector<std::size_t> shown = newest_visible_lines(win, in.now, static_cast<std::size_t>(win.scroll_lines) + page + 2);
  const std::vector<ListRow> rows = list_rows(win, shown, static_cast<std::size_t>(win.scroll_lines), LW, list_h);

  const float R = L + 3;
  float bottom = B;
  for (const ListRow& row : rows) {
    // The rows come bottom first, so the bottom edge climbs from B by each row's height.
    const float rt = bottom - row.height();
    bottom = rt;
    if (row.kind == ListRow::Kind::Gap) continue;
    const std::optional<engine::Color> named = named_colour(in.names, row.colour_sender);
    // Rows of plain lines have no colour_sender; they get no sender colours and fall back to the
    // channel's colour.
    const auto colours = row.colour_sender.empty() ? std::nullopt : sender_colour(row.kind == ListRow::Kind::Head ? row.text : row.colour_sender, row.own, thread, named);
    float x = R;
    switch (row.kind) {
      case ListRow::Kind::Head: {
        small_text(p, row.text, {R, rt + 2.18f, LW - 21}, colours ? colours->label : kText, 6);
        const float tw = small_width(row.text);
        if (row.stamp) small_text(p, *row.stamp, {R + tw + 7, rt + 2.18f, kStampWidth}, kStamp, 6);
        if (row.click_sender) hit_box(p, {R - 1, rt + 1, tw + 4, 12}, name_hit(*row.click_sender, {R, rt + 13}), 0);
        highlight(p, row.text, find, R, rt);
        // The head has placed its own hit box, just over the name, and its own highlight, so the
        // shared code after the switch is skipped.
        continue;
      }
      case ListRow::Kind::Text:
        // Further rows of announcements and system lines line up behind the stamp; other text is
        // indented below its head.
        x = row.channel == kAnnouncements || row.channel == kSystem ? R + kStampWidth : R + (row.own ? 16.0f : 8.0f);
        small_text(p, row.text, {x, rt + 2.18f, L + LW - 18 - x}, colours ? colours->text : plain_colour(row.channel, view), 6);
        break;
      case ListRow::Kind::Plain:
        small_text(p, row.stamp.value_or(std::string()), {R, rt + 2.18f, kStampWidth}, kStamp, 6);
        small_text(p, row.text, {R + kStampWidth, rt + 2.18f, LW - 47.016f}, plain_colour(row.channel, view), 6);
        // The click area starts at the stamp, while the highlight below starts behind it, where
        // the text begins.
        x = R;
        break;
      case ListRow::Kind::Gap: break;
    }
    if (row.click_sender) hit_box(p, {x - 1, rt + 1, (L + LW - 19) - (x - 1), 12}, name_hit(*row.click_sender, {x, rt + 13}), 0);
    highlight(p, row.text, find, row.kind == ListRow::Kind::Plain ? R + kStampWidth : x, rt);
  }

  // The search comes first: a thread with a search text and no match reports the missing match,
  // not an empty conversation.
  if (total == 0) {
    std::string text;
    if (!find.empty()) text = fill_placeholders(tr("chatwin.no_lines_with_find"), {{"find", std::string(trimmed_find(win))}});
    else if (thread) text = fill_placeholders(tr("chatwin.no_messages_yet_write_below"), {{"who", view->partner}});
    else if (auto c = view ? view->single_channel() : std::nullopt; c && is_global_channel(*c))
      text = std::string(tr("chatwin.quiet_for_now_what_the"));
    else text = std::string(tr("chatwin.nothing_here_yet"));
    small_text(p, std::move(text), {L + 6, top + 6.18f, LW - 25}, kGrey, 6);
  }

  // Offered only while the view is scrolled up, since at the bottom the newest lines are already
  // in sight.
  if (total > 0 && win.scroll_lines > 0 && win.unseen > 0) {
    const std::string text = fill_placeholders(tr("chatwin.unseen_new"), {{"unseen", win.unseen}});
    const float w = small_width(text) + 22;
    const float x = L + LW - 13 - w - 3, y = B - 17;
    p.fill({x - 1, y - 1, w + 2, 17}, kRule, 13);
    p.fill({x, y, w, 15}, kBand, 14);
    small_text(p, text, {x + 4, y + 3.18f, w - 20}, kGold, 16);
    p.image_part("win_scrollbar.OZJ", {x + w - 14, y + 1, 13, 13}, {0, 16, 13, 29}, 16);
    hit_box(p, {x, y, w, 15}, hit(HitKind::NewLines), 12);
  }

  const float all = static_cast<float>(total);
  const float pg = static_cast<float>(page);
  // scroll_lines counts up from the newest line, the bar counts down from the top. With 50 lines,
  // a page of 10 and a scroll of 5 the position is 35; fewer lines than a page give 0.
  const float position = std::max(0.0f, all - pg - static_cast<float>(win.scroll_lines));
  const ui::ScrollArrows arrows = ui::draw_win_scrollbar(p, {X + W - 18, Y + 38, H - 60}, pg, all, position, 3);
  hit_box(p, arrows.up, hit(HitKind::Scroll, 1), 3);
  hit_box(p, arrows.down, hit(HitKind::Scroll, -1), 3);

  const PostTarget target = view_post_target(win);
  const std::string label = target_label(target);
  // A label 20 wide gives the minimum of 52, one 200 wide the maximum of 130, with its text then
  // cut to 124.
  const float chip_w = std::clamp(small_width(label) + 14, 52.0f, 130.0f);
  ui::draw_win_button(p, fit_text(label, chip_w - 6), {X + 7, B + 2, chip_w, 13}, 3);
  // The target is either a name, shown in gold, or a channel number; the check comes first because
  // std::get throws on the wrong alternative.
  const engine::Color bar = std::holds_alternative<std::string>(target) ? kGold : channel_colour(std::get<std::uint8_t>(target));
  p.fill({X + 8, B + 3, 2, 11}, bar, 7);
  hit_box(p, {X + 7, B + 2, chip_w, 13}, hit(HitKind::Target), 3);

  if (win.post_wait_shown)
    small_text(p, fill_placeholders(tr("chatwin.post_in_left_s"), {{"left", win.post_wait_secs}}), {X + W - 97, B + 4.18f, 46},
               kCountdown, 7, ui::Justify::Right);

  if (win.settings_open) draw_settings(p, X + W - 160, Y + 20, hidden, in.opacity);
  if (win.name_menu) draw_name_menu(p, *win.name_menu, win.name_menu_at, X, W, B, muted);
}

}  // namespace orv::chatwin
