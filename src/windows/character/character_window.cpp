/*
 * Spawns the frames, empty text lines and buttons of the character window, either at fixed offsets
 * from a column's left edge or scaled into a docked slot. Both builders take their section and row
 * counts from stat_sections and stat_section_rows, and both tag the text lines with the same
 * CharLine kinds, 0 to 9. Code that finds lines by tag can therefore treat the two forms alike,
 * and a kind changed in one builder must change in the other.
 */
#include "windows/character/character_window.hpp"

#include "engine/log/log.hpp"
#include "touch_core/touch.hpp"
#include "windows/panels/panel_colours.hpp"
#include "ui/components.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/stat_layout.hpp"

#include <fmt/format.h>

#include <array>
#include <string>

namespace orv::windows {
namespace {

using namespace panel_colour;


// Indexed by section, so there must be an entry for each section that stat_sections can return,
// which is at most five. stat_look_up.cpp holds the same five values for its hover rectangles; the
// two lists must change together.
constexpr std::array<float, 5> kSectionTops = {120.0f, 175.0f, 240.0f, 295.0f, 350.0f};
constexpr std::string_view kPlusPicture = "newui_chainfo_btn_level.OZT";

// Section and row matter only for kinds 8 (a stat's value) and 9 (a figure row); the header lines
// leave them at 0.
void char_tag(WinBuild& b, engine::Entity e, std::uint8_t kind, std::uint8_t section = 0, std::uint8_t row = 0) {
  b.commands.entity(e).insert(CharLine{kind, section, row});
}

engine::Entity char_line(WinBuild& b, float x, float y, float w, engine::Color colour, Justify justify, bool bold) {
  return win_text(b, std::string(), x, y, w, colour, justify, bold ? std::optional(b.bold) : std::nullopt);
}

// The button carries its section index, which is how a press can be told apart from one on another
// stat. The narrowing to a byte loses nothing with at most five sections.
void stat_plus_button(WinBuild& b, engine::Entity e, std::uint32_t section) {
  make_button(b, e, StatButton{static_cast<std::uint8_t>(section)}, ui::Clicks{});
}

// The framed black box of a figure (the level box, a stat's value box), docked form: filled 2
// units inside the table.
void char_framed_box(WinBuild& b, float x, float y, float w, float h) {
  win_table_frame(b, x, y, w, h);
  win_fill(b, {x + 2.0f, y + 2.0f, x + w - 2.0f, y + h - 2.0f}, kBlack, kEdgeDepth);
}

}  // namespace

void build_character_window(WinBuild& b, float x, std::uint32_t class_number) {
  win_panel_back(b, "newui_item_back04.OZT", x);
  char_tag(b, char_line(b, x, 12.0f, 190.0f, kWhite, Justify::Centre, true), 0);
  // Kinds 1 and 2 occupy the same centred place, so text in both at once would overlap.
  char_tag(b, char_line(b, x, 27.0f, 190.0f, kWhite, Justify::Centre, false), 1);
  char_tag(b, char_line(b, x, 27.0f, 190.0f, kWhite, Justify::Centre, false), 2);

  // The fill lies 2 units inside the frame drawn next: the frame spans x+11 to x+101 and 52 to 72,
  // the fill x+13 to x+99 and 54 to 70.
  win_fill(b, {x + 13.0f, 54.0f, x + 99.0f, 70.0f}, kBlack, kEdgeDepth);
  win_table_frame(b, x + 11.0f, 52.0f, 90.0f, 20.0f);
  // Three strips, 13 units apart, back the text lines of kinds 5 to 7; each line starts 1 unit
  // above its strip.
  win_fill(b, {x + 15.0f, 76.0f, x + 170.0f, 84.0f}, kShadow, kEdgeDepth);
  win_fill(b, {x + 15.0f, 89.0f, x + 152.0f, 97.0f}, kShadow, kEdgeDepth);
  win_fill(b, {x + 15.0f, 102.0f, x + 152.0f, 110.0f}, kShadow, kEdgeDepth);
  char_tag(b, char_line(b, x + 18.0f, 56.0f, 80.0f, kYellow, Justify::Left, true), 3);
  char_tag(b, char_line(b, x + 110.0f, 56.0f, 70.0f, kOrange, Justify::Left, true), 4);
  char_tag(b, char_line(b, x + 18.0f, 75.0f, 160.0f, kWhite, Justify::Left, false), 5);
  char_tag(b, char_line(b, x + 18.0f, 88.0f, 155.0f, kLightBlue, Justify::Left, false), 6);
  char_tag(b, char_line(b, x + 18.0f, 101.0f, 155.0f, kLightBlue, Justify::Left, false), 7);

  const std::uint32_t sections = stat_sections(class_number);
  ORV_LOG(info, kLog, "windows: character window, {} stat boxes framed on their rects, values centred", sections);
  // Read once per build, so the plus buttons keep their size until the window is built again.
  const bool finger = touch::touch_active();
  for (std::uint32_t i = 0; i < sections; ++i) {
    const float y = kSectionTops[i];
    win_fill(b, {x + 13.0f, y + 1.0f, x + 85.0f, y + 19.0f}, kBlack, kEdgeDepth);
    win_table_frame(b, x + 11.0f, y - 1.0f, 76.0f, 22.0f);
    char_tag(b, char_line(b, x + 11.0f, y + 4.5f, 76.0f, kYellow, Justify::Centre, true), 8, static_cast<std::uint8_t>(i));
    const std::vector<SectionLine> rows = stat_section_rows(i, class_number);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const SectionLine& r = rows[k];
      // The strip runs from 3 units left of the text to 134 right of its start, less than the 165
      // units the line itself may use.
      win_fill(b, {x + r.x - 3.0f, y + r.y + 1.0f, x + r.x + 134.0f, y + r.y + 9.0f}, kShadow, kEdgeDepth);
      char_tag(b, char_line(b, x + r.x, y + r.y, 165.0f, kWhite, Justify::Left, false), 9, static_cast<std::uint8_t>(i),
          static_cast<std::uint8_t>(k));
    }
    // A finger gets a larger target. Both sizes are laid around the same centre, so the button
    // does not shift: for the section at 120 the centre is y 129.5, giving 122 to 137 for the
    // mouse and 116.5 to 142.5 for touch.
    const float w = finger ? 28.0f : 16.0f, h = finger ? 26.0f : 15.0f;
    const float cx = x + 168.0f, cy = y + 9.5f;
    stat_plus_button(
        b,
        win_button_rect(b, kPlusPicture, WinRect{0, 0, 16, 15}, {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}, kButtonDepth),
        i);
  }

  const float by = 392.0f;
  make_button(b, win_button_image(b, "newui_exit_00.OZT", x + 13.0f, by, 36.0f, 29.0f, kButtonDepth),
              ExitButton{ExitKind::CharacterWindow});
  make_button(b, win_button_image(b, "newui_chainfo_btn_quest.OZT", x + 50.0f, by, 36.0f, 29.0f, kButtonDepth),
              WinButton{WinButtonKind::Quest}, TwoFrames{36.0f, 29.0f});
  make_button(b, win_button_image(b, "newui_chainfo_btn_pet.OZT", x + 87.0f, by, 36.0f, 29.0f, kButtonDepth),
              WinButton{WinButtonKind::Pet}, TwoFrames{36.0f, 29.0f});
  // Drawn as a grey picture with no button component, so it does not react to clicks.
  win_image_tinted(b, "newui_chainfo_btn_master.OZT", WinRect{0, 0, 36, 29}, WinRect::from_rect(x + 124.0f, by, 36, 29),
                   kButtonDepth, kGrey);
}

void build_docked_character_window(WinBuild& b, PanelRect slot, std::uint32_t class_number) {
  const float x0 = slot.x0, x1 = slot.x1;
  const StatPanelLayout p = stat_panel_layout(class_number, x0, x1);
  const float px = p.left, py = p.top, s = p.scale;

  // The title line has the slot's width less 74. The name takes the first 45 percent and kinds 1
  // and 2 run from 40 percent to the end: a slot from 0 to 274 gives w = 200, the name 20 to 110
  // and the others 100 to 220. The spans overlap by 10 there, but opposite justification keeps
  // short texts apart.
  const float w = x1 - x0 - 74.0f;
  win_line_text(b, b.bold, CharLine{0, 0, 0}, {x0 + 20.0f, 23.5f, x0 + 20.0f + 0.45f * w, 23.5f}, kWhite, Justify::Left, 0.9f, true);
  for (std::uint8_t kind : {std::uint8_t{1}, std::uint8_t{2}})
    win_line_text(b, b.bold, CharLine{kind, 0, 0}, {x0 + 20.0f + 0.4f * w, 23.5f, x0 + 20.0f + w, 23.5f}, kWhite, Justify::Right,
                  0.9f, false);

  char_framed_box(b, px, py, 90.0f * s, 20.0f * s);
  win_line_text(b, b.bold, CharLine{3, 0, 0}, {px + 7.0f * s, py + 4.0f * s, px + 87.0f * s, py + 16.0f * s}, kYellow,
                Justify::Left, s, true);
  win_line_text(b, b.bold, CharLine{4, 0, 0}, {px + 99.0f * s, py + 4.0f * s, px + 249.0f * s, py + 16.0f * s}, kOrange,
                Justify::Left, s, true);
  // The strips start at 24, 37 and 50 units below the panel top, before scaling, with the text 1
  // unit higher; i also picks the kind, 5 to 7.
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    win_fill(b, {px, py + (24.0f + 13.0f * fi) * s, px + 262.0f * s, py + (32.0f + 13.0f * fi) * s}, kShadow, kEdgeDepth);
    win_line_text(b, b.bold, CharLine{static_cast<std::uint8_t>(5 + i), 0, 0},
                  {px + 4.0f * s, py + (23.0f + 13.0f * fi) * s, px + 258.0f * s, py + (23.0f + 13.0f * fi) * s},
                  i == 0 ? kWhite : kLightBlue, Justify::Left, s, false);
  }

  const std::uint32_t sections = stat_sections(class_number);
  ORV_LOG(info, kLog, "windows: character window in a slot, {} stat rows at {}x, {}", sections, fmt::format("{:.2f}", s),
          fmt::format("({}, {})-({}, {})", px, py, px + 262.0f * s, py + 62.0f * s));
  // The second bound keeps the index inside p.tops should the class have more sections than the
  // layout has tops.
  for (std::uint32_t i = 0; i < sections && i < p.tops.size(); ++i) {
    const float t = p.tops[i];
    const float y = py + t * s;
    char_framed_box(b, px, y, 76.0f * s, 22.0f * s);
    win_line_text(b, b.bold, CharLine{8, static_cast<std::uint8_t>(i), 0}, {px, y + 4.5f * s, px + 76.0f * s, y + 16.5f * s},
                  kYellow, Justify::Centre, s, true);
    const std::size_t rows = stat_section_rows(i, class_number).size();
    for (std::size_t k = 0; k < rows; ++k) {
      // Rows start 3 units below the section's top and follow every 13: with t = 66 the second row
      // is at 82. The sum is still unscaled; s is applied once, below.
      const float r = t + 3.0f + 13.0f * static_cast<float>(k);
      win_fill(b, {px + 81.0f * s, py + (r + 1.0f) * s, px + 229.0f * s, py + (r + 9.0f) * s}, kShadow, kEdgeDepth);
      win_line_text(b, b.bold, CharLine{9, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k)},
                    {px + 84.0f * s, py + r * s, px + 232.0f * s, py + r * s + 12.0f * s}, kWhite, Justify::Left, s, false);
    }
    // Here the button is always 28 by 26 units times s, whether or not touch is active, and
    // reaches 2 units above and below the 22-unit value box.
    stat_plus_button(b,
                     win_button_rect(b, kPlusPicture, WinRect{0, 0, 16, 15},
                                     {px + 233.0f * s, py + (t - 2.0f) * s, px + 261.0f * s, py + (t + 24.0f) * s}, kButtonDepth),
                     i);
  }

  struct Bottom {
    std::string_view file;
    // An empty kind means a grey picture instead of a button.
    std::optional<WinButtonKind> kind;
  };
  constexpr std::array<Bottom, 3> kBottom{{{"newui_chainfo_btn_quest.OZT", WinButtonKind::Quest},
                                           {"newui_chainfo_btn_pet.OZT", WinButtonKind::Pet},
                                           {"newui_chainfo_btn_master.OZT", std::nullopt}}};
  for (int j = 0; j < 3; ++j) {
    // The centres lie at one, three and five sixths of the slot's width less 14 at each side. A
    // slot from 0 to 298 puts them at 59, 149 and 239.
    const float cx = x0 + 14.0f + static_cast<float>(2 * j + 1) * (x1 - x0 - 28.0f) / 6.0f;
    // The 36 by 29 picture drawn at 1.15 times its size, 41.4 by 33.35, whatever the slot's width.
    const WinRect dest{cx - 20.7f, 394.325f, cx + 20.7f, 427.675f};
    if (kBottom[j].kind) {
      make_button(b, win_button_rect(b, kBottom[j].file, WinRect{0, 0, 36, 29}, dest, kButtonDepth), WinButton{*kBottom[j].kind},
                  TwoFrames{36.0f, 29.0f});
    } else {
      win_image_tinted(b, kBottom[j].file, WinRect{0, 0, 36, 29}, dest, kButtonDepth, kGrey);
    }
  }
}

}  // namespace orv::windows
