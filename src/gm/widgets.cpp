/*
 * Draws the console's controls as painter entities, with flat fills behind, texts at a reduced
 * scale over them and transparent buttons on top. A click is not handled here: each clickable area
 * stores its act in a Hit on the button entity. The layers carry the order: backgrounds at 13,
 * frame lines at 14, texts at 15 and click areas at 17. An open drop-down list uses 23 to 27, so
 * it covers the rows it overlaps.
 */
#include "gm/widgets.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "gm/command_table.hpp"
#include "gm/fit_text.hpp"
#include "ui/widgets.hpp"

#include <algorithm>

namespace orv::gm {
namespace {

// Hands the same entity back, so a painter call can be wrapped in place and the caller still gets
// its text entity.
engine::Entity scaled(ui::Painter& p, engine::Entity e) {
  p.commands.entity(e).insert(canvas::FontScale{0.8f});
  return e;
}

}  // namespace

// The net shift is 2.18: a row at 100 has its text at 102.18. draw_console_field gives its box the
// same 2.18, so typed text lines up with labels on that row.
float line_top(float row_top) { return row_top + 6.5f - 4.32f; }

engine::Entity small_label(ui::Painter& p, std::string_view text, float x, float y, float w, engine::Color c, ui::Justify j,
                           std::int32_t z) {
  return scaled(p, p.plain_label(text, {x, line_top(y), w}, c, j, z));
}
engine::Entity small_text(ui::Painter& p, std::string text, float x, float y, float w, engine::Color c, ui::Justify j,
                          std::int32_t z) {
  return scaled(p, p.plain_text(std::move(text), {x, line_top(y), w}, c, j, z));
}
engine::Entity pane_label(ui::Painter& p, std::string_view text, float x, float y, float w, engine::Color c, ui::Justify j) {
  return scaled(p, p.label(text, {x, line_top(y), w}, c, j, 15));
}

// The fill has zero alpha and serves only as the button's area. Layer 17 puts it over the widget's
// own texts but under an open list, whose rows lie at 27.
void click_area(ui::Painter& p, ui::Rect r, Act act) {
  const engine::Entity e = p.fill(r, kClear, 17);
  p.commands.entity(e).insert(engine::Button{}, Hit{std::move(act)});
}

void draw_console_field(ui::Painter& p, std::string_view key, float x, float y, float w, std::size_t max_len) {
  p.fill({x, y, w, 14}, rgb(30, 28, 26), 13);
  // The bottom line starts at y + 14, just below the 14-high fill, so the whole frame is 15 high
  // and the side lines are 15 long to meet it.
  for (ui::Rect r : {ui::Rect{x, y, w, 1}, ui::Rect{x, y + 14, w, 1}, ui::Rect{x, y, 1, 15}, ui::Rect{x + w - 1, y, 1, 15}})
    p.fill(r, kSeparator, 14);
  p.field_box(key, {x + 3, y + 2.18f, w - 5, 12}, max_len, false, 15);
}

void draw_act_button(ui::Painter& p, std::string_view label, ui::Rect r, Act act) {
  ui::draw_win_button(p, label, r, 12);
  click_area(p, r, std::move(act));
}

void draw_choice_field(ui::Painter& p, std::string_view name, std::string_view shown, ui::Rect r, const Console& console) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  p.fill(r, rgb(53, 49, 48), 13);
  p.fill({x, y + h, w, 1}, kSeparator, 14);
  // The 14 units kept free on the right hold the "v" mark; the text is cut to the same width it is
  // given.
  small_text(p, fit_text(shown, w - 14), x + 3, y, w - 14, kWhite);
  small_label(p, "v", x + w - 10, y, 8, kLabelColour);
  // The act carries the view from shared_placeholder_name, or the literal "map" when that is
  // empty, and not the caller's own view of the name.
  click_area(p, r, act::OpenChoice{shared_placeholder_name(name).empty() ? std::string_view("map") : shared_placeholder_name(name)});
  // The console holds a single open name, so the list is drawn only by the field that matches it.
  if (console.open_choice != name) return;
  std::vector<std::string> rows;
  if (name == "map") {
    for (const TravelMap& m : travel_maps()) rows.push_back(travel_label(m));
  } else if (auto list = placeholder_choices(name)) {
    for (const Choice& c : *list) rows.emplace_back(c.label);
  }
  const float list_h = static_cast<float>(rows.size()) * 13.0f + 4.0f;
  // The list opens upwards when it would pass 410. With y 350, h 14 and five rows, list_h is 69
  // and the bottom would be 433, so top becomes 281.
  const float top = y + h + list_h > 410.0f ? y - list_h : y + h;
  p.fill({x, top, w, list_h}, rgb(10, 10, 10, 245), 23);
  for (ui::Rect b : {ui::Rect{x, top, w, 1}, ui::Rect{x, top + list_h - 1, w, 1}, ui::Rect{x, top, 1, list_h}, ui::Rect{x + w - 1, top, 1, list_h}})
    p.fill(b, rgb(146, 134, 121), 26);
  // With no stored choice the first row is marked; a stored index past the last row marks none.
  const auto stored = console.choices.find(name);
  const std::size_t chosen = stored == console.choices.end() ? 0 : stored->second;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float ry = top + 2 + 13.0f * static_cast<float>(i);
    if (i == chosen) p.fill({x + 1, ry, w - 2, 13}, rgb(90, 80, 60, 230), 24);
    small_text(p, fit_text(rows[i], w - 8), x + 4, ry, w - 8, kWhite, ui::Justify::Left, 25);
    // Layer 27 is above the list's fill, mark, text and frame. The act carries the row's index, so
    // it depends on the order in which rows was filled above.
    const engine::Entity e = p.fill({x, ry, w, 13}, kClear, 27);
    p.commands.entity(e).insert(engine::Button{}, Hit{act::Choose{static_cast<std::uint32_t>(i), shared_placeholder_name(name).empty() ? std::string_view("map") : shared_placeholder_name(name)}});
  }
}

void draw_stepper(ui::Painter& p, float base, int row, float x, std::string_view label, std::string value, Act minus, Act plus) {
  // Rows are 18 apart and start 20 below base: row 2 on a base of 100 lies at 156.
  const float y = base + 20.0f + 18.0f * static_cast<float>(row);
  small_label(p, label, x, y, 50, kLabelColour);
  draw_act_button(p, "-", {x + 52, y, 16, 14}, std::move(minus));
  p.fill({x + 70, y, 40, 14}, kOtherFill, 13);
  small_text(p, std::move(value), x + 70, y, 40, kWhite, ui::Justify::Centre);
  draw_act_button(p, "+", {x + 112, y, 16, 14}, std::move(plus));
}

void draw_check_row(ui::Painter& p, bool ticked, std::string_view label, Act act, float left, float width, float x, float y) {
  ui::draw_checkbox(p, ticked, 12, x, y + 2);
  // left and width describe the column, x the row's start within it. With left 10, width 120 and x
  // 20 the room is 96: the text runs from 33 to 129, one short of the column's edge at 130.
  const float room = (left - x) + width - 14;
  small_text(p, fit_text(label, room), x + 13, y, room, ticked ? kWhite : kLabelColour);
  // The area follows the label's estimated width plus 16 for the box and gap, so the blank part of
  // a short row takes no clicks.
  click_area(p, {x, y, std::min(width, estimated_text_width(label) + 16), 13}, std::move(act));
}

}  // namespace orv::gm
