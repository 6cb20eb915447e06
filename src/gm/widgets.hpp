#pragma once
// The console's small drawing helpers: texts at the console's scale, a framed text field, a
// button carrying an act, a drop-down field with its list, steppers and check rows.
#include "gm/console.hpp"
#include "ui/painter.hpp"

#include <string>
#include <string_view>

namespace orv::gm {

inline constexpr engine::Color kLabelColour = rgb(230, 220, 200);
inline constexpr engine::Color kWhite = rgb(255, 255, 255);
inline constexpr engine::Color kHint = rgb(140, 140, 140);
inline constexpr engine::Color kHeading = rgb(250, 200, 50);
inline constexpr engine::Color kCurrentFill = rgb(146, 134, 121);
inline constexpr engine::Color kOtherFill = rgb(53, 49, 48);
inline constexpr engine::Color kSelected = rgb(90, 80, 60, 200);
inline constexpr engine::Color kSeparator = rgb(106, 97, 88);
inline constexpr engine::Color kUnderline = rgb(173, 167, 150);
inline constexpr engine::Color kListBox = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color kClear = rgb(0, 0, 0, 0);

// A row's text top: the row top plus 6.5 minus 4.32.
float line_top(float row_top);
// plain_label / plain_text / pane-font texts at the console's 0.8 scale; y is the row top.
engine::Entity small_label(ui::Painter& p, std::string_view text, float x, float y, float w, engine::Color c,
                           ui::Justify j = ui::Justify::Left, std::int32_t z = 15);
engine::Entity small_text(ui::Painter& p, std::string text, float x, float y, float w, engine::Color c,
                          ui::Justify j = ui::Justify::Left, std::int32_t z = 15);
engine::Entity pane_label(ui::Painter& p, std::string_view text, float x, float y, float w, engine::Color c,
                          ui::Justify j = ui::Justify::Left);

void click_area(ui::Painter& p, ui::Rect r, Act act);
void draw_console_field(ui::Painter& p, std::string_view key, float x, float y, float w, std::size_t max_len);
void draw_act_button(ui::Painter& p, std::string_view label, ui::Rect r, Act act);
void draw_choice_field(ui::Painter& p, std::string_view name, std::string_view shown, ui::Rect r, const Console& console);
void draw_stepper(ui::Painter& p, float base, int row, float x, std::string_view label, std::string value, Act minus, Act plus);
void draw_check_row(ui::Painter& p, bool ticked, std::string_view label, Act act, float left, float width, float x, float y);

}  // namespace orv::gm
