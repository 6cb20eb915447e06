/*
 * Lays out the shown chat lines as rows and draws them into a clipped list that grows upwards from
 * its bottom edge. layout_rows walks from the newest line, wraps and measures the texts and gives
 * each row a y counted from the bottom; draw_line_view asks for as many lines as its limit can
 * reach, then draws the rows near the scroll position. Measures are unscaled: painter rectangles
 * multiply them by s, child boxes divide them by g. The draw also stores results in ChatWin, such
 * as the scroll limit, sender groups and name areas, replacing the last draw's.
 */
#include "chatwin/phone/line_view.hpp"

#include "canvas/text_metrics.hpp"
#include "chatwin/desktop/desktop_list.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/sender_colour.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/lines/search.hpp"
#include "chatwin/phone/phone_draw.hpp"
#include "chatwin/phone/palette.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::chatwin {
namespace {

using i18n::fill_placeholders;
using i18n::tr;

const engine::Color kStampColour = kText.with_alpha(0.55f);
const engine::Color kOwnFill = engine::Color::srgb_u8(15, 27, 43);
const engine::Color kOwnBorder = engine::Color::srgb_u8(52, 82, 122);

// Each of these code points also lies in a range of pictograph, so the face must be tried first or
// the character would be dropped.
std::optional<std::string_view> face_of(char32_t c) {
  switch (c) {
    case 0x1F600: case 0x1F601: case 0x1F603: case 0x1F604: case 0x1F60A: case 0x263A: return ":D";
    case 0x1F642: return ":)";
    case 0x1F602: case 0x1F606: case 0x1F923: return "xD";
    case 0x1F609: return ";)";
    case 0x1F622: case 0x1F62D: case 0x1F641: case 0x2639: return ":(";
    case 0x1F61B: case 0x1F61C: case 0x1F61D: return ":P";
    case 0x1F62E: case 0x1F632: return ":O";
    case 0x1F60D: case 0x1F970: case 0x2764: case 0x1F495: case 0x1F496: return "<3";
    case 0x1F44D: return "(y)";
    case 0x1F44E: return "(n)";
    default: return std::nullopt;
  }
}

// The last two are the zero width joiner and the emoji variation selector, which would otherwise
// be left behind as stray characters: U+2764 U+FE0F becomes just "<3".
bool pictograph(char32_t c) {
  return (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0x200D || c == 0xFE0F;
}

// The partner's latest line of the shown thread (the hero's, empty, "[" and channel 7/8 lines
// passed over).
const chat::ChatLine* partner_line(const ChatWin& win) {
  // The result points into win.lines and holds only until those change.
  const ChatView* view = win.current_view();
  for (std::size_t i = win.lines.size(); i-- > 0;) {
    const chat::ChatLine& l = win.lines[i];
    if (!line_in_view(view, l)) continue;
    if (shell::equals_ascii_ignoring_case(l.sender, win.hero_name) || l.sender.empty() || l.sender[0] == '[' ||
        l.channel == kAnnouncements || l.channel == kSystem)
      continue;
    return &l;
  }
  return nullptr;
}

}  // namespace

// The heights match the drawing: 8 above and below the text, 22 for each text line and 18 for a
// header. Two lines take 78 with a header and 60 without; a row with no label is bare text at 20 a
// line.
float LineRow::block() const {
  const auto n = static_cast<float>(lines.size());
  if (label.empty()) return 20.0f * n;
  return header ? 22.0f * n + 34.0f : 22.0f * n + 16.0f;
}

// The block plus the gap above it: 12 over a header or a plain row, 4 over a row that continues a
// group. The smallest one-line row is a plain one at 32, the number draw_line_view divides by to
// limit its lines.
float LineRow::advance() const {
  const auto n = static_cast<float>(lines.size());
  if (label.empty()) return 12.0f + 20.0f * n;
  return header ? 12.0f + 22.0f * n + 34.0f : 4.0f + 22.0f * n + 16.0f;
}

bool has_emoji(std::string_view text) {
  for (char32_t c : shell::to_chars(text))
    if (face_of(c) || pictograph(c)) return true;
  return false;
}

// Unless something was replaced, the result refers to the text passed in, which must outlive it.
// The byte test spares plain ASCII text the decoding; text of other scripts may pass it and is
// then settled by has_emoji.
Faced faces_from_emoji(std::string_view text) {
  bool any = false;
  for (unsigned char b : text) any = any || b >= 0xE2;  // every code point above lies at U+2000 or higher
  if (!any || !has_emoji(text)) return {text, std::nullopt};
  std::string out;
  for (char32_t c : shell::to_chars(text)) {
    if (auto face = face_of(c)) out += *face;
    else if (!pictograph(c)) shell::append_utf8(out, c);
  }
  // Set even when out is empty: a lone pictograph without a face turns into an empty text, not
  // back into the original.
  return {text, std::move(out)};
}

// Own rows are labelled with the translated word for "you", so that is what must be measured.
float sender_label_width(const LineRow& row) {
  return width_at(row.mine ? tr("chatwin.you") : std::string_view(row.label), 13.0f, canvas::WrapFont::Bold);
}

// lines is oldest first, but rows come out newest first. A row is laid if its bottom is not past
// limit, so the topmost may stick out over it; complete tells only that all the given lines were
// laid.
RowLayout layout_rows(const std::vector<const chat::ChatLine*>& lines, std::string_view hero, float W, float limit) {
  RowLayout out;
  float y = 8.0f;
  out.complete = true;
  for (std::size_t k = lines.size(); k-- > 0;) {
    if (y > limit) {
      out.complete = false;
      break;
    }
    const chat::ChatLine& line = *lines[k];
    LineRow row;
    const bool speaker = is_speaker_line(line);
    // A system line is not the hero's even if its sender carries the hero's name.
    row.mine = line.sender.size() == hero.size() && shell::equals_ascii_ignoring_case(line.sender, hero) && line.channel != kSystem;
    const float size = speaker ? 16.0f : 14.0f;
    const float wrap = speaker ? W - 96.0f : W - 65.36f;
    // wrap_text is given the width as it would be at size 9: with W 360 a speaker has 264, which
    // at size 16 becomes 148.5.
    row.lines = canvas::wrap_text(faces_from_emoji(line.text).text(), canvas::WrapFont::Regular, wrap * 9.0f / size);
    if (speaker) {
      row.header = true;
      // A row goes on without a header when the next older line has the same sender and channel.
      // The oldest given line has no neighbour here and keeps its header.
      if (k > 0) {
        const chat::ChatLine& older = *lines[k - 1];
        if (is_speaker_line(older) && older.channel == line.channel && older.sender.size() == line.sender.size() &&
            shell::equals_ascii_ignoring_case(older.sender, line.sender)) {
          // Lines more than 300 seconds apart start a new header: 300 does not, 301 does. With
          // either time unknown (0) the header stays off.
          const bool both = line.unix_secs != 0 && older.unix_secs != 0;
          const std::uint64_t d = line.unix_secs > older.unix_secs ? line.unix_secs - older.unix_secs : older.unix_secs - line.unix_secs;
          row.header = both && d > 300;
        }
      }
      row.label = line.sender;
    }
    for (const std::string& l : row.lines) row.width = std::max(row.width, width_at(l, size));
    row.stamp = line.stamp;
    row.channel = line.channel;
    // The bubble must also hold the label, a gap of 8 and the stamp, or a short text such as "ok"
    // would make it too narrow for its header.
    if (row.header) row.width = std::max(row.width, sender_label_width(row) + 8.0f + width_at(row.stamp, 12.0f));
    row.y = y;
    y += row.advance();
    out.rows.push_back(std::move(row));
  }
  out.height = y;
  return out;
}

void draw_line_view(ui::Painter& p, ui::Rect rect, ChatWin& win, const std::vector<std::string>* muted,
                    const actors::NameColors* names, float s, engine::text::FontId bold) {
  const float g = upright::upright_scale();
  // 56 is left free above the list and 64 below it: at scale 1 a rect 600 high has a list of 480.
  const float list_top = rect.y + 56.0f * s;
  const float list_h = std::max(0.0f, rect.h - 120.0f * s);
  // W and H are unscaled. E is how far rows are built beyond either end of the visible part: one
  // list height, but at least 320.
  const float W = rect.w / s, H = list_h / s, E = std::max(H, 320.0f);
  const ChatView* view = win.current_view();
  const bool thread = view && view->is_thread();

  // Self-defence rows.
  const std::size_t defences = std::min(win.self_defence.size(), win.self_defence_secs.size());
  for (std::size_t k = 0; k < defences; ++k) {
    const float top = list_top + 24.0f * s * static_cast<float>(k);
    p.fill({rect.x, top, rect.w, 24.0f * s}, engine::Color::srgba_u8(110, 20, 10, 230), 20);
    const std::string& name = win.self_defence[k].first;
    phone_text(p, fill_placeholders(tr("chatwin.you_can_hit_back_name"), {{"name", name}, {"secs", win.self_defence_secs[k]}}),
               {rect.x + 12.0f * s, top + 4.2f * s, rect.w - 24.0f * s, 15.6f * s}, 13.0f, s, engine::Color::srgb_u8(255, 200, 150),
               engine::text::kDefaultFont, 21);
    hit_box(p, {rect.x, top, rect.w, 24.0f * s}, name_hit(name, {rect.x + 12.0f * s, top + 24.0f * s}), 17, false);
  }

  // Only the lines a layout can reach: every row advances at least 32 pixels.
  const std::optional<std::uint64_t> now = unix_now_secs();
  // The count and the listings below share one now; with different times a line could leave the
  // search window in between and the two would not agree.
  const std::size_t total = visible_count(win, now);
  const auto lines_for = [&](float limit) {
    // One line for each 32 units, one for the row that starts at the bottom, and one older
    // neighbour for the header test: a limit of 640 asks for 22.
    const std::size_t most = static_cast<std::size_t>(std::max(0.0f, limit) / 32.0f) + 2;
    std::vector<const chat::ChatLine*> lines;
    for (std::size_t i : newest_visible_lines(win, now, most)) lines.push_back(&win.lines[i]);
    return lines;
  };
  const auto laid = [&](float limit) {
    const std::vector<const chat::ChatLine*> lines = lines_for(limit);
    RowLayout l = layout_rows(lines, win.hero_name, W, limit);
    // layout_rows knows only the lines it was given, so the total decides whether the oldest line
    // was among them.
    l.complete = l.complete && lines.size() == total;
    return l;
  };
  // Rows are measured from the bottom, so new lines would push the text being read upwards. Their
  // advances are added to the scroll before S is taken: two one-line rows with headers add 136.
  // The extra 2000 lets a burst of lines be measured.
  if (win.arrived_while_up > 0) {
    const RowLayout pass = laid(win.scroll + H + E + 2000.0f);
    for (std::size_t i = 0; i < pass.rows.size() && i < win.arrived_while_up; ++i) win.scroll += pass.rows[i].advance();
    win.arrived_while_up = 0;
  }
  const float S = std::max(win.scroll, 0.0f);
  const RowLayout layout = laid(H + S + E);
  if (layout.complete) {
    // The gap above the oldest row is left out, so layout.height is not used. A single one-line
    // bubble with a header gives 8 + 56 + 8 = 72.
    const float content = layout.rows.empty() ? 0.0f : layout.rows.back().y + layout.rows.back().block() + 8.0f;
    win.content_height = content;
    win.scroll_limit = std::max(0.0f, content - H);
  } else {
    win.content_height.reset();
    win.scroll_limit.reset();
  }
  win.drawn_span = {S, std::max(0.0f, S - E), E + S, W};

  const engine::Entity clip = p.fill({rect.x, list_top, rect.w, list_h}, engine::colors::transparent, 4);
  {
    engine::Node n;
    n.position_type = engine::PositionType::Absolute;
    n.overflow = engine::Overflow::clip();
    p.commands.entity(clip).insert(n, Ride{1, 0.0f}, engine::Pickable::ignore());
  }
  win.name_areas.clear();

  // Sender groups.
  win.sender_groups.clear();
  // Rows run from newest to oldest, so a group opens at its lowest row and closes at its header.
  // The stamp is overwritten on the way and ends as that of the header's row.
  std::optional<SenderGroup> open;
  for (const LineRow& row : layout.rows) {
    if (row.label.empty()) {
      open.reset();
      continue;
    }
    const auto colours = sender_colour(row.label, row.mine, thread, named_colour(names, row.label));
    if (!open) open = SenderGroup{row.mine ? std::string(tr("chatwin.you")) : row.label, colours ? colours->label : kText, row.stamp, row.y};
    open->stamp = row.stamp;
    if (row.header) {
      open->top = row.y + 22.0f * static_cast<float>(row.lines.size()) + 34.0f - 8.0f;
      win.sender_groups.push_back(std::move(*open));
      open.reset();
    }
  }
  if (open) win.sender_groups.push_back(std::move(*open));

  // The pinned head's parts; the pinning fills them.
  const chat::ChatLine* partner = thread && total > 0 ? partner_line(win) : nullptr;
  const bool header = partner != nullptr;
  const float T = header ? 52.0f : 0.0f;
  auto cmd = p.commands;
  {
    // With H 480 and a 52 high thread header, the bar's bottom is at 402 and its top at 428, right
    // under that header. The parts start hidden and lie over the rows by their ZIndex.
    auto bar = child_box(cmd, clip, 0.0f, (H - T - 26.0f) / g, W / g, 26.0f / g);
    bar.insert(engine::BackgroundColor{kPhoneListBack}, Sticky{0}, engine::Visibility::Hidden, engine::ZIndex{5});
    auto rule = child_box(cmd, clip, 0.0f, (H - T - 26.0f) / g, W / g, 1.0f / g);
    rule.insert(engine::BackgroundColor{kPhoneRule}, Sticky{0}, engine::Visibility::Hidden, engine::ZIndex{6});
    auto name = child_box(cmd, clip, 24.0f / g, (H - T - 26.0f) / g, W / 2.0f / g, 26.0f / g);
    name.insert(engine::Text{}, engine::TextColor{kText}, Sticky{1}, engine::Visibility::Hidden, engine::ZIndex{6});
    child_text_font(name, bold, 13.0f, s, g);
    auto stamp = child_box(cmd, clip, 24.0f / g, (H - T - 26.0f) / g, 60.0f / g, 26.0f / g);
    stamp.insert(engine::Text{}, engine::TextColor{kStampColour}, Sticky{2}, engine::Visibility::Hidden, engine::ZIndex{6});
    child_text_font(stamp, engine::text::kDefaultFont, 12.0f, s, g);
  }
  // The parts just made are empty, so a head noted for the former ones must not count as already
  // filled in.
  win.pinned_head.reset();

  // Rows.
  for (const LineRow& row : layout.rows) {
    const float block = row.block();
    // With S 1000 and H and E 480, rows reaching into 520 to 1960 are drawn.
    if (row.y > H + S + E || row.y + block < S - E) continue;
    const float bottom = (row.y - S) / g;
    if (!row.label.empty()) {
      const auto colours = sender_colour(row.label, row.mine, thread, named_colour(names, row.label));
      const float bw = row.width + 24.0f;
      const float bx = row.mine ? W - 12.0f - bw : 12.0f;
      auto bubble = child_box(cmd, clip, bx / g, bottom, bw / g, block / g);
      engine::Node bn;
      bn.position_type = engine::PositionType::Absolute;
      bn.left = engine::Val::px(bx / g);
      bn.bottom = engine::Val::px(bottom);
      bn.width = engine::Val::px(bw / g);
      bn.height = engine::Val::px(block / g);
      bn.border = engine::UiRect::all(engine::Val::px(1.0f));
      bubble.insert(bn, engine::BackgroundColor{row.mine ? kOwnFill : kPhoneBand},
                    engine::BorderColor::all(row.mine ? kOwnBorder : kPhoneRule),
                    engine::BorderRadius::all(engine::Val::px(16.0f / g)));
      // For one text line with a header, block is 56: the name starts 30 above the bubble's
      // bottom, top becomes 26 and the text starts 8 above it.
      float top = 8.0f;  // inside the bubble, from its top
      const engine::Color text_colour = colours ? colours->text : kText;
      if (row.header) {
        const std::string label = row.mine ? std::string(tr("chatwin.you")) : row.label;
        auto name = child_box(cmd, clip, (bx + 12.0f) / g, bottom + (block - top - 18.0f) / g, row.width / g, 18.0f / g);
        name.insert(engine::Text{fit_text_at(label, row.width, 13.0f, canvas::WrapFont::Bold)}, engine::TextColor{colours ? colours->label : kText},
                    engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap}, engine::ZIndex{2});
        child_text_font(name, bold, 13.0f, s, g);
        const float sx = bx + 12.0f + sender_label_width(row) + 8.0f;
        auto stamp = child_box(cmd, clip, sx / g, bottom + (block - top - 18.0f) / g, (width_at(row.stamp, 12.0f) + 4.0f) / g, 18.0f / g);
        stamp.insert(engine::Text{row.stamp}, engine::TextColor{kStampColour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap},
                     engine::ZIndex{2});
        child_text_font(stamp, engine::text::kDefaultFont, 12.0f, s, g);
        top += 18.0f;
      }
      for (const std::string& l : row.lines) {
        auto line = child_box(cmd, clip, (bx + 12.0f) / g, bottom + (block - top - 22.0f) / g, (row.width + 4.0f) / g, 22.0f / g);
        line.insert(engine::Text{l}, engine::TextColor{text_colour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap},
                    engine::ZIndex{2});
        child_text_font(line, engine::text::kDefaultFont, 16.0f, s, g);
        top += 22.0f;
      }
      if (!row.mine) win.name_areas.push_back({row.label, bx, row.y, bw, block});
    } else {
      engine::Color colour = channel_colour(row.channel);
      if (row.channel == kSystem && view && !view->is_thread() && view->channels.size() >= 2) colour.a *= 0.5f;
      // The stamp column ends at 12 + 41.36 = 53.36, where the text begins; the text's W - 65.36
      // then leaves 12 on the right.
      if (!row.stamp.empty()) {
        auto stamp = child_box(cmd, clip, 12.0f / g, bottom + (block - 20.0f) / g, 41.36f / g, 20.0f / g);
        stamp.insert(engine::Text{row.stamp}, engine::TextColor{kStampColour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap});
        child_text_font(stamp, engine::text::kDefaultFont, 12.0f, s, g);
      }
      float top = 0.0f;
      for (const std::string& l : row.lines) {
        auto line = child_box(cmd, clip, 53.36f / g, bottom + (block - top - 20.0f) / g, (W - 65.36f) / g, 20.0f / g);
        line.insert(engine::Text{l}, engine::TextColor{colour}, engine::TextLayout{engine::Justify::Left, engine::LineBreak::NoWrap});
        child_text_font(line, engine::text::kDefaultFont, 14.0f, s, g);
        top += 20.0f;
      }
    }
  }

  // The thread's header, or the empty state.
  if (header) {
    win.thread_header_shown = true;
    const chat::ChatLine* l = partner;
    p.fill({rect.x, list_top, rect.w, 52.0f * s}, kPhoneBand, 30);
    p.fill({rect.x, list_top + 52.0f * s - s, rect.w, s}, kPhoneRule, 31);
    const std::string title = fill_placeholders(tr("chatwin.to_name"), {{"name", view->partner}});
    phone_text(p, title, {rect.x + 12.0f * s, list_top + 6.0f * s, (width_at(title, 13.0f, canvas::WrapFont::Bold) + 4.0f) * s, 16.0f * s},
               13.0f, s, kGold, bold, 32);
    phone_text(p, fit_text_at(l->stamp + "  " + std::string(faces_from_emoji(l->text).text()), W - 32.0f, 14.0f),
               {rect.x + 12.0f * s, list_top + 24.0f * s, rect.w - 24.0f * s, 18.0f * s}, 14.0f, s, kText, engine::text::kDefaultFont, 32);
  } else {
    win.thread_header_shown = false;
    // A thread that holds only the hero's lines has no header, yet total is not 0, so it shows no
    // empty state either.
    if (total == 0) {
      const EmptyState state = empty_state(win);
      const float centre = list_top + list_h / 2.0f;
      phone_text(p, state.title, {rect.x + 24.0f * s, centre - 28.0f * s, rect.w - 48.0f * s, 28.0f * s}, 17.0f, s, kText,
                 engine::text::kDefaultFont, 30, ui::Justify::Centre);
      if (!state.subtitle.empty())
        phone_text(p, state.subtitle, {rect.x + 24.0f * s, centre, rect.w - 48.0f * s, 22.0f * s}, 14.0f, s, kGrey,
                   engine::text::kDefaultFont, 30, ui::Justify::Centre);
    }
  }

  // The "{unseen} new" pill.
  if (win.scroll > 1.0f && win.unseen != 0) {
    const std::string text = fill_placeholders(tr("chatwin.unseen_new"), {{"unseen", win.unseen}});
    const float pw = width_at(text, 13.0f, canvas::WrapFont::Bold) + 32.0f;
    const ui::Rect pill{rect.x + rect.w - (pw + 12.0f) * s, list_top + list_h - 48.0f * s, pw * s, 36.0f * s};
    rounded(p, pill, {kPhoneBand, kPhoneBrass, 1000.0f}, 33);
    phone_text(p, text, {pill.x, pill.y + 9.0f * s, pill.w, 18.0f * s}, 13.0f, s, kGold, bold, 34, ui::Justify::Centre);
    hit_box(p, pill, hit(HitKind::NewLines), 30, false);
  }

  // The name menu.
  if (win.name_menu) {
    // Static, as names_muted refers to it; a null muted means that nobody is muted.
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& names_muted = muted ? *muted : kNone;
    const std::string& name = *win.name_menu;
    const bool is_muted = std::any_of(names_muted.begin(), names_muted.end(), [&](const std::string& m) {
      return m.size() == name.size() && shell::equals_ascii_ignoring_case(m, name);
    });
    // 232 is the title's 40 plus four entries of 48.
    const float mw = 192.0f * s, mh = 232.0f * s;
    // std::clamp is undefined when the low bound is above the high one: a view 200 wide at scale 1
    // gives lo_x 8 and hi_x 0.
    const float lo_x = rect.x + 8.0f * s, hi_x = rect.x + rect.w - mw - 8.0f * s;
    const float lo_y = rect.y + 8.0f * s, hi_y = rect.y + rect.h - mh - 8.0f * s;
    // A view too small for the menu keeps it at the near edge.
    const float mx = hi_x < lo_x ? lo_x : std::clamp(win.name_menu_at.x, lo_x, hi_x);
    const float my = hi_y < lo_y ? lo_y : std::clamp(win.name_menu_at.y, lo_y, hi_y);
    rounded(p, {mx, my, mw, mh}, {kPhoneSheet, kPhoneBrass, 12.0f}, 40);
    rounded(p, {mx + s, my + s, mw - 2.0f * s, 40.0f * s}, {kPhoneBand, std::nullopt, 0.0f}, 41,
            engine::BorderRadius{engine::Val::px(11.0f), engine::Val::px(11.0f), engine::Val::px(0.0f), engine::Val::px(0.0f)});
    phone_text(p, fit_text_at(name, 168.0f, 16.0f), {mx + 16.0f * s, my + 10.4f * s, 168.0f * s, 19.2f * s}, 16.0f, s, kGold,
               engine::text::kDefaultFont, 42);
    // The position becomes the MenuEntry number, so whatever handles that hit relies on this
    // order.
    const char* keys[] = {"chatwin.whisper", "chatwin.add_friend", is_muted ? "chatwin.unmute" : "chatwin.mute", "chatwin.party_invite"};
    for (int i = 0; i < 4; ++i) {
      const float top = my + 40.0f * s + 48.0f * s * static_cast<float>(i);
      p.fill({mx + 8.0f * s, top, mw - 16.0f * s, s}, kPhoneRule, 42);
      phone_text(p, std::string(tr(keys[i])), {mx + 16.0f * s, top + 14.4f * s, 168.0f * s, 19.2f * s}, 16.0f, s, kText,
                 engine::text::kDefaultFont, 42);
      Hit h = hit(HitKind::MenuEntry, i);
      h.name = name;
      hit_box(p, {mx, top, mw, 48.0f * s}, std::move(h), 38);
    }
  }
}

}  // namespace orv::chatwin
