/*
 * Paints the events' four boxes from the Events resource: a countdown line, a castle timer, a
 * result box and an entry box. Each frame draw_event_boxes turns the state behind a box into a key
 * string and repaints the box when that key differs from the one kept in Boxes. Painter::begin
 * with nothing painted after it stands for an empty box. The result and entry boxes are also
 * placed by their pane's rectangle from ui::Panes, so the pane has to be open before its content
 * can be drawn.
 */
#include "events/event_boxes.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "events/event_frame.hpp"
#include "events/event_texts.hpp"
#include "events/events.hpp"
#include "events/log_target.hpp"
#include "npc/choice.hpp"
#include "npc/window_art.hpp"
#include "shell/text.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace orv::events {
namespace {

constexpr engine::Color kGreen = engine::Color::linear_rgba(0.824f, 1.0f, 0.824f, 1.0f);
constexpr engine::Color kPink = engine::Color::linear_rgba(1.0f, 0.824f, 0.824f, 1.0f);
constexpr engine::Color kBlue = engine::Color::linear_rgba(0.824f, 0.824f, 1.0f, 1.0f);
constexpr engine::Color kOutcome = engine::Color::linear_rgba(0.502f, 1.0f, 0.502f, 1.0f);
constexpr engine::Color kYellow = engine::Color::linear_rgba(1.0f, 1.0f, 0.0f, 1.0f);
constexpr engine::Color kOrange = engine::Color::linear_rgba(0.784f, 0.471f, 0.0f, 1.0f);

// What was last painted in each box, kept between frames by world.local. The strings start empty,
// so an empty countdown or timer paints nothing on the first frame.
struct Boxes {
  std::string countdown, timer, result, entry;
};

// The 350-wide span starting at x - 60 has its middle at x + 115, the centre of the 230-wide
// result box, so long lines spill evenly on both sides.
float box_line(ui::Painter& p, const std::string& text, float x, float y, engine::Color c) {
  p.plain_text(text, {x - 60.0f, y, 350.0f}, c, ui::Justify::Centre, 42);
  return y;
}

// The outcome lines; the y below them plus 14.
float castle_result_lines(ui::Painter& p, float x, float y, bool zc, bool won) {
  const std::string keep = item_info::game_text(56), castle = item_info::game_text(57);
  const auto swapped = [&](std::uint32_t n) { return shell::replace_all(item_info::game_text(n), keep, castle); };
  std::vector<std::string> lines;
  if (!zc && won) lines = {item_info::game_text(858), item_info::game_text(857)};
  else if (!zc) lines = {item_info::game_text(860), item_info::game_text(859)};
  else if (won) lines = {item_info::game_text(1151), item_info::game_text(858), swapped(857)};
  else lines = {item_info::game_text(860), swapped(859), item_info::game_text(1153)};
  for (std::size_t i = 0; i < lines.size(); ++i) box_line(p, lines[i], x, y + 40.0f + 16.0f * static_cast<float>(i), kOutcome);
  // Two lines return y + 86 and three return y + 102, which keeps the lines that follow above the
  // OK button, at y + 157 in a box 207 high.
  return y + 40.0f + 16.0f * static_cast<float>(lines.size()) + 14.0f;
}

void court_rank_row(ui::Painter& p, float x, const Row& row, std::size_t place, engine::Color c, float y) {
  p.plain_text(fmt::format("{:>2}", place), {x + 15.0f, y, 15.0f}, c, ui::Justify::Left, 42);
  p.plain_label(row.name, {x + 30.0f, y, 60.0f}, c, ui::Justify::Left, 42);
  p.plain_text(std::to_string(row.score), {x + 90.0f, y, 45.0f}, c, ui::Justify::Left, 42);
  p.plain_text(std::to_string(row.exp), {x + 140.0f, y, 45.0f}, c, ui::Justify::Left, 42);
  p.plain_text(std::to_string(row.pelk), {x + 178.0f, y, 45.0f}, c, ui::Justify::Left, 42);
}

void draw_result(engine::World& world, const EventResult& result, const canvas::Virt& rect) {
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), "ev_result");
  const float x = rect.x0, y = rect.y0, h = rect.height();
  p.image_stretched("newui_msgbox_back.OZJ", {x, y + 2.0f, 222.0f, h - 10.0f}, 40);
  p.image("newui_msgbox_top.OZT", {x, y, 230.0f, 67.0f}, 41);
  // Top and bottom art take 67 + 50 = 117 of the height, and 15-high middle pieces fill the rest,
  // rounded up so that no gap stays. A height of 207 takes 6 pieces; 348 needs 15.4, so 16, and
  // the last one reaches 9 into the bottom art's place.
  const int n = static_cast<int>(std::ceil((h - 117.0f) / 15.0f));
  for (int i = 0; i < n; ++i) p.image("newui_msgbox_middle.OZT", {x, y + 67.0f + 15.0f * static_cast<float>(i), 230.0f, 15.0f}, 41);
  p.image("newui_msgbox_bottom.OZT", {x, y + h - 50.0f, 230.0f, 50.0f}, 41);
  const engine::Entity ok = npc::picture_button(p, "newui_button_ok.OZT", {x + 88.0f, y + h - 50.0f, 54.0f, 30.0f},
                                                ui::Source{0.0f, 0.0f, 54.0f, 30.0f}, 42);
  p.commands.entity(ok).insert(ui::Frames{54.0f, 30.0f}, ui::Close{"ev_result"});

  if (const auto* c = std::get_if<CastleResult>(&result)) {
    float ly = castle_result_lines(p, x, y, c->zc, c->won);
    const float step = c->zc ? 20.0f : 24.0f;
    box_line(p, event_text(861, {c->exp}), x, ly, kGreen);
    ly += step;
    // Without zc, a loss has no 862 line and the score line moves up one step into its place.
    if (c->zc || c->won) {
      box_line(p, event_text(862, {c->pelk}), x, ly, kPink);
      ly += step;
    }
    if (!c->zc) box_line(p, event_text(863, {c->score}), x, ly, kBlue);
  } else if (const auto* z = std::get_if<ZaldrinResult>(&result)) {
    const float ly = castle_result_lines(p, x, y, true, z->won);
    box_line(p, event_text(861, {z->exp}), x, ly, kGreen);
    box_line(p, event_text(1162, {z->kills}), x, ly + 20.0f, kGreen);
    box_line(p, event_text(1163, {z->pk}), x, ly + 40.0f, kGreen);
  } else {
    // std::get throws when the variant holds something else, so a further alternative in
    // EventResult needs its own branch above.
    const auto& court = std::get<CourtResult>(result);
    const auto* stats = world.get_resource<canvas::Stats>();
    p.plain_text(event_text(647), {x + 30.0f, y + 40.0f, 310.0f}, engine::colors::white, ui::Justify::Left, 42);
    p.plain_text(event_text(648, {stats ? stats->name : std::string()}), {x + 30.0f, y + 56.0f, 310.0f}, engine::colors::white,
                 ui::Justify::Left, 42);
    const float hy = y + 80.0f;
    const engine::Color head = engine::Color::linear_rgba(0.0f, 1.0f, 0.0f, 1.0f);
    p.plain_text(event_text(680), {x + 30.0f, hy, 75.0f}, head, ui::Justify::Centre, 42);
    p.plain_text(event_text(682), {x + 90.0f, hy, 50.0f}, head, ui::Justify::Centre, 42);
    p.plain_text(event_text(683), {x + 140.0f, hy, 38.0f}, head, ui::Justify::Centre, 42);
    p.plain_text(event_text(684), {x + 178.0f, hy, 32.0f}, head, ui::Justify::Centre, 42);
    const float first = hy + 20.0f;
    for (std::size_t i = 0; i < court.rows.size(); ++i)
      court_rank_row(p, x, court.rows[i], i + 1, i + 1 == court.my ? kOrange : kYellow, first + 16.0f * static_cast<float>(i));
    // Places count from 1; 0 or a place past the rows received skips the hero's own line instead
    // of reading outside the list. Ten rows of 16 end at first + 160, just where the caption
    // starts.
    if (court.my >= 1 && court.my <= court.rows.size()) {
      box_line(p, event_text(685), x, first + 160.0f, kOrange);
      court_rank_row(p, x, court.rows[court.my - 1u], court.my, kOrange, first + 180.0f);
    }
  }
}

void draw_entry(engine::World& world, std::uint8_t kind, float x, std::uint16_t level, std::uint32_t class_code) {
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), "ev_enter");
  ORV_LOG(info, kLog, "events: entry window {} drawn at x {}", kind, x);
  npc::message_back(p, {x, 0.0f, 190.0f, 429.0f}, item_info::game_text(kind == 4 ? 39 : 846));
  npc::exit_button(p, x, "ev_enter", 7);
  if (kind == 4) {
    for (std::uint32_t i = 0; i < 6; ++i) {
      const engine::Entity line = p.plain_text(event_text(670 + i), {x - 57.0f, 45.0f + 15.0f * static_cast<float>(i), 310.0f},
                                               engine::colors::white, ui::Justify::Centre, 6);
      p.commands.entity(line).insert(canvas::CanvasText{ui::kTextSize * 0.75f});
    }
  } else {
    const std::vector<std::string> lines = npc::wrap_words(event_text(832), 38);
    // The step shrinks so that the first and last lines stay at most 54 apart: 4 lines give 18, 10
    // lines give 6. The text thus starts its last line by y 109, above the first row at 125. The
    // separate case for one line or none avoids dividing by zero.
    const float s = lines.size() <= 1 ? 20.0f : std::min(20.0f, 54.0f / static_cast<float>(lines.size() - 1));
    for (std::size_t i = 0; i < lines.size(); ++i)
      p.plain_text(lines[i], {x - 57.0f, 55.0f + s * static_cast<float>(i), 310.0f}, engine::colors::white, ui::Justify::Centre, 6);
  }
  const std::vector<std::pair<int, int>> brackets = entry_brackets(kind, class_code);
  const std::size_t active = active_bracket(brackets, level);
  const float b = kind == 4 ? 155.0f : 125.0f;
  for (std::size_t i = 0; i < brackets.size(); ++i) {
    const float y = b + 33.0f * static_cast<float>(i);
    const bool on = i == active;
    // Only the active row is a button; the others get the same picture as a plain image, with grey
    // text. The button carries the index from 0, while the printed number starts at 1.
    if (on) {
      const engine::Entity row = npc::picture_button(p, "newui_btn_empty_big.OZT", {x + 6.0f, y, 180.0f, 29.0f},
                                                     ui::Source{0.0f, 0.0f, 180.0f, 29.0f}, 7);
      p.commands.entity(row).insert(ui::Frames{180.0f, 29.0f}, EnterButton{0, static_cast<std::uint8_t>(i)});
    } else {
      p.image_part("newui_btn_empty_big.OZT", {x + 6.0f, y, 180.0f, 29.0f}, {0.0f, 0.0f, 180.0f, 29.0f}, 7);
    }
    p.plain_text(event_text(kind == 4 ? 645 : 847, {i + 1, brackets[i].first, brackets[i].second}), {x + 6.0f, y + 9.0f, 180.0f},
                 on ? engine::colors::white : engine::Color::linear_rgba(0.588f, 0.588f, 0.588f, 1.0f), ui::Justify::Centre, 8);
  }
}

// With no Hero resource a default one stands in, so the code is still worked out from the name and
// class in stats.
std::uint32_t class_code_of(const engine::World& world, const canvas::Stats& stats) {
  static const windows::Hero kNoHero;
  const auto* hero = world.get_resource<windows::Hero>();
  return windows::hero_class_code(hero ? *hero : kNoHero, stats.name, stats.class_code);
}

}  // namespace

// Kinds 0..2 use texts 640..642 and 3..6 use 824..827. Kinds 10..13 go through a table because 11
// takes 828 where the plain run would give 825. Kinds 7..9 and those above 13 give an empty
// string, which draw_event_boxes treats as no line.
std::string countdown_text(std::uint8_t kind, int remaining) {
  if (kind <= 2) return event_text(640u + kind, {remaining});
  if (kind >= 3 && kind <= 6) return event_text(821u + kind, {item_info::game_text(56), remaining});
  static constexpr std::array<std::uint32_t, 4> kCastle{824, 828, 826, 827};
  if (kind >= 10 && kind <= 13) return event_text(kCastle[kind - 10u], {item_info::game_text(57), remaining});
  return {};
}

// After the first bracket, class codes 4 and 5 start each one 20 levels earlier: for kind 4, level
// 120 falls in row 1 for them and in row 0 for the others. Both ends are inclusive and the ranges
// adjoin; a gap would send its levels to active_bracket's fallback.
std::vector<std::pair<int, int>> entry_brackets(std::uint8_t kind, std::uint32_t class_code) {
  const bool second = class_code == 4 || class_code == 5;
  if (kind == 4)
    return second ? std::vector<std::pair<int, int>>{{15, 110}, {111, 160}, {161, 210}, {211, 260}, {261, 310}, {311, 400}}
                  : std::vector<std::pair<int, int>>{{15, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 400}};
  return second ? std::vector<std::pair<int, int>>{{10, 60}, {61, 110}, {111, 160}, {161, 210}, {211, 260}, {261, 310}, {311, 400}}
                : std::vector<std::pair<int, int>>{{15, 80}, {81, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 400}};
}

// A level outside every range gives 0, just like a match in the first row: for kind 6 and class
// code 0, level 12 lies below 15 and still gives 0. Callers cannot tell the two apart.
std::size_t active_bracket(const std::vector<std::pair<int, int>>& brackets, int level) {
  for (std::size_t i = 0; i < brackets.size(); ++i)
    if (level >= brackets[i].first && level <= brackets[i].second) return i;
  return 0;
}

void draw_event_boxes(engine::World& world) {
  Boxes& keys = world.local<Boxes>();
  const Events* ev = world.get_resource<Events>();
  if (!ev) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const std::uint16_t map = current_map_of(world);
  const engine::text::FontId bold = npc::bold_font(world);

  // 1. The countdown line.
  std::string count;
  // The second part of countdown is its arrival time, on the same clock as now. After 0.4 s the
  // line shows 30, after 29.9 s it shows 1, and from 30 s on it is gone, so 0 never appears.
  if (ev->countdown && (is_court_map(map) || (map >= 11 && map <= 23) || map == 52 || map == 53) && now - ev->countdown->second < 30.0f)
    count = countdown_text(ev->countdown->first, 30 - static_cast<int>(now - ev->countdown->second));
  if (count != keys.countdown) {
    keys.countdown = count;
    ui::Painter p = ui::Painter::begin(world, bold, "ev_count");
    if (!count.empty()) {
      const float w = static_cast<float>(count.size()) * 4.6f + 8.0f;
      p.fill({320.0f - w / 2.0f, 409.0f, w, 13.0f}, engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.502f), 1);
      p.plain_text(count, {0.0f, 410.0f, 640.0f}, engine::Color::linear_rgba(0.502f, 0.502f, 1.0f, 1.0f), ui::Justify::Centre, 2);
    }
  }

  // 2. The castle timer.
  std::array<std::string, 3> lines{};
  bool red = false;
  const bool timed = ev->castle_timer && (is_keep_map(map) || is_zaldrin_map(map));
  if (timed) {
    const CastleTimer& t = *ev->castle_timer;
    // On a Zaldrin map text 1161 is taken whatever the state; elsewhere state 4 picks 866 and the
    // rest 864. A total of 0xFFFF leaves the line empty.
    if (t.total != 0xFFFF)
      lines[0] = event_text(is_zaldrin_map(map) ? 1161u : t.state == 4 ? 866u : 864u, {t.count, t.total});
    lines[1] = event_text(865);
    lines[2] = fmt::format("{:02}:{:02}", t.secs / 60, t.secs % 60);
    // 299 s shows 04:59 in red, 300 s still 05:00 in orange.
    red = t.secs < 300;
  }
  // The separators keep the three lines apart in the key and make a running timer's key differ
  // from the empty one that means no box.
  const std::string timer_key = timed ? lines[0] + '\x1f' + lines[1] + '\x1f' + lines[2] + (red ? "r" : "o") : std::string();
  if (timer_key != keys.timer) {
    keys.timer = timer_key;
    ui::Painter p = ui::Painter::begin(world, bold, "ev_timer");
    if (timed) {
      ORV_LOG(info, kLog, "events: timer box rebuilt ({})", lines[2]);
      p.image("newui_Figure_blood.OZT", {513.0f, 348.0f, 124.0f, 81.0f}, 1);
      const engine::Color orange = engine::Color::linear_rgba(1.0f, 0.588f, 0.0f, 1.0f);
      p.text(lines[0], {513.0f, 361.0f, 124.0f}, orange, ui::Justify::Centre, 2);
      p.text(lines[1], {513.0f, 386.0f, 124.0f}, orange, ui::Justify::Centre, 2);
      const engine::Entity clock = p.text(lines[2], {513.0f, 398.0f, 124.0f},
                                          red ? engine::Color::linear_rgba(1.0f, 0.125f, 0.125f, 1.0f) : orange, ui::Justify::Centre, 2);
      p.commands.entity(clock).insert(canvas::CanvasText{ui::kTextSize * 1.4f});
    }
  }

  // 3. The result box.
  const auto* panes = world.get_resource<ui::Panes>();
  const std::string result_key = debug_form(ev->shown_result);
  if (result_key != keys.result) {
    keys.result = result_key;
    // The key is stored by now, so painting is not tried again until the result changes. This
    // relies on update_events opening the pane in the same pass that sets shown_result.
    const auto rect = panes ? panes->rect_of("ev_result") : std::nullopt;
    if (ev->shown_result && rect) draw_result(world, *ev->shown_result, *rect);
    else ui::Painter::begin(world, bold, "ev_result");
  }

  // 4. The entry box.
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto rect = panes ? panes->rect_of("ev_enter") : std::nullopt;
  const std::uint16_t level = stats ? stats->level : 0;
  const std::uint32_t code = stats ? class_code_of(world, *stats) : 0;
  // Everything the entry box is drawn from goes into the key: a level gained, a changed class code
  // or a pane moved sideways repaints it. A pane without a rectangle gives "-", so the box is
  // painted once the pane has one.
  const std::string entry_key = fmt::format("{}/{}/{}/{}", ev->entry_window ? int{*ev->entry_window} : -1, level, code,
                                            rect ? fmt::format("{}", rect->x0) : std::string("-"));
  if (entry_key != keys.entry) {
    keys.entry = entry_key;
    if (ev->entry_window && rect) draw_entry(world, *ev->entry_window, rect->x0, level, code);
    else ui::Painter::begin(world, bold, "ev_enter");
  }
}

}  // namespace orv::events
