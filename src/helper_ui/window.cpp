// The settings window in its classic layout: a 190-unit column at the canvas' right edge with
// three tabs, the cost lines, the bottom buttons, the popup pane beside it and the skill picker
// growing leftwards (the wide layout is wide_layout.cpp's). Immediate mode: drawn again only when
// what it shows changed.
#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/interaction.hpp"
#include "helper_core/rules.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/draw_kit.hpp"
#include "helper_ui/window.hpp"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "pet/pets.hpp"
#include "player_core/skill_kinds.hpp"
#include "shell/switches.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills_core/skills.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orv::helper_ui {
namespace kit {

// Drawing never carries out an action. This attaches the Action to the entity as a Ctl component
// beside a Button, and whoever handles the press reads it from there; clicks adds the ui::Clicks
// marker.
void ctl(ui::Painter& p, engine::Entity e, Action a, bool clicks) {
  p.commands.entity(e).insert(engine::Button{}, Ctl{a});
  if (clicks) p.commands.entity(e).insert(ui::Clicks{});
}
// The transparent fill exists to be pressed, so an area larger than the visible art can carry the
// action. Its z has to suit what is drawn at the same place.
void ctl_area(ui::Painter& p, Rect r, Action a, std::int32_t z, bool clicks) {
  ctl(p, p.fill(r, engine::colors::transparent, z), a, clicks);
}

Action act(ActionKind k, std::int32_t a, std::int32_t b) { return Action{k, a, b, {}}; }
// The two numbers say which element of an array setting is meant, for instance the gear row and
// column of a Tick, or the activation skill of a Delay. Flags for single settings leave them at
// their defaults.
Action flag(FlagKey k, std::uint8_t a, std::uint8_t b) { return Action{ActionKind::Flag, 0, 0, Flag{k, a, b}}; }

engine::Entity button_picture(ui::Painter& p, std::string_view file, Rect r, std::optional<ui::Source> src, std::int32_t z,
                              bool chosen) {
  return p.button_art(file, r, src, z, {}, chosen ? ui::kHeldStandInLook : ui::kStandInLook);
}

// The part of the art that is cut out depends on the file name: names containing "clearness" use a
// 38x24 cell, others 52x26, so new button art has to match one of these. An unusable button is
// still drawn, but with dim text and no action attached. The label is centred on a line height of
// 1.2 * size: at size 7.5 in a 17-unit button it starts (17 - 9) / 2 = 4 units down.
void text_button(Draw& d, std::string_view file, Rect r, std::string_view label, float size, Action a, bool usable) {
  const bool clear = file.find("clearness") != std::string_view::npos;
  const engine::Entity e = button_picture(d.p, file, r, clear ? ui::Source{0, 0, 38, 24} : ui::Source{0, 0, 52, 26}, 8);
  if (usable) ctl(d.p, e, a, false);
  const engine::Entity text = d.p.label(label, {r.x, r.y + (r.h - 1.2f * size) / 2, r.w}, usable ? kWhite : kDim, Justify::Centre, 9);
  // The font scale is relative to size 10, so size 7.5 becomes 0.75.
  d.p.commands.entity(text).insert(canvas::FontScale{size / 10.0f});
}

// The top, side and bottom pieces stack to the full height: 64 + 320 + 45 = 429. Content drawn
// afterwards uses z 5 and up to lie over the z 4 background.
void window_back(Draw& d, float x, std::string_view title) {
  d.p.image_stretched("newui_msgbox_back.OZJ", {x, 0, 190, 429}, 4);
  d.p.image("newui_item_back04.OZT", {x, 0, 190, 64}, 5);
  d.p.image_stretched("newui_item_back02-L.OZT", {x, 64, 21, 320}, 5);
  d.p.image_stretched("newui_item_back02-R.OZT", {x + 169, 64, 21, 320}, 5);
  d.p.image("newui_item_back03.OZT", {x, 384, 190, 45}, 5);
  d.p.label(title, {x, 13, 190}, kWhite, Justify::Centre, 9);
  // The window takes the pointer, so a click on it never reaches the world.
  d.p.commands.entity(d.p.fill({x, 0, 190, 429}, engine::colors::transparent, 4)).insert(engine::Pickable{true, false});
}

// Draws a shaded table with four 14-unit corners and four stretched edges. The edges start 6 units
// in from the corner and so run under or over the corner art instead of leaving a gap. The
// position is absolute, so callers add d.x0 themselves, unlike the row helpers below.
void table_frame(Draw& d, float x, float y, float w, float h) {
  d.p.fill({x + 3, y + 2, w - 7, h - 7}, Color::linear_rgba(0, 0, 0, 0.4f), 5);
  d.p.image("newui_item_table01(L).OZT", {x, y, 14, 14}, 6);
  d.p.image("newui_item_table01(R).OZT", {x + w - 14, y, 14, 14}, 6);
  d.p.image("newui_item_table02(L).OZT", {x, y + h - 14, 14, 14}, 6);
  d.p.image("newui_item_table02(R).OZT", {x + w - 14, y + h - 14, 14, 14}, 6);
  d.p.image_stretched("newui_item_table03(Up).OZT", {x + 6, y, w - 12, 14}, 6);
  d.p.image_stretched("newui_item_table03(Dw).OZT", {x + 6, y + h - 14, w - 12, 14}, 6);
  d.p.image_stretched("newui_item_table03(L).OZT", {x, y + 6, 14, h - 14}, 6);
  d.p.image_stretched("newui_item_table03(R).OZT", {x + w - 14, y + 6, 14, h - 14}, 6);
}

// Draws the box and attaches no action; the caller decides whether the returned entity, or a wider
// area over it, can be pressed. The upper half of the art is the ticked state, the lower half the
// empty one.
engine::Entity check_box(Draw& d, bool on, Rect box) {
  return button_picture(d.p, "newui_option_check.OZT", box, on ? ui::Source{0, 0, 15, 15} : ui::Source{0, 15, 15, 30}, 8, on);
}

// Here x counts from the window's left edge while y is a canvas position. The pressable area
// covers box and label and is centred on the box, with height as its extent: the gear rows pass 13
// because they lie 13 units apart, so the areas at y 201 and 214 meet at 215 without overlapping.
void check_row(Draw& d, bool on, std::string_view label, Action a, bool usable, float x, float y, float height = 15.0f) {
  check_box(d, on, {d.x0 + x, y, 15, 15});
  d.p.label(label, {d.x0 + x + 18, y + 2, 150}, usable ? kWhite : kGrey, Justify::Left, 9);
  if (usable) ctl_area(d.p, {d.x0 + x, y + 7.5f - height / 2, label_width(label, 7.5f) + 18, height}, a);
}

// Unlike check_row, the action sits on the 15-unit box itself and the label beside it takes no
// press.
void option_button(Draw& d, bool on, std::string_view label, Action a, float x, float y) {
  const Rect box{d.x0 + x, y, 15, 15};
  const ui::Source cell = on ? ui::Source{0, 0, 15, 15} : ui::Source{0, 15, 15, 30};
  ctl(d.p, button_picture(d.p, "MacroUI/MacroUI_OptionButton.OZT", box, cell, 8, on), a);
  d.p.label(label, {d.x0 + x + 18, y + 2, 150}, kWhite, Justify::Left, 9);
}

// The classic layout's labelled buttons, always at label size 7.5.
void classic_button(Draw& d, std::string_view file, Rect r, std::string_view label, Action a, bool usable = true) {
  text_button(d, file, r, label, 7.5f, a, usable);
}

// Skill 0 means an empty slot and draws nothing. The icon cell is given in texels, so its corners
// are divided by kTexelsPerUnit to get the units image_part is passed.
void skill_icon(Draw& d, std::uint16_t skill, bool greyed, Rect r, std::int32_t z) {
  if (skill == 0) return;
  const skills::IconCell c = skills::skill_icon_cell(skill, greyed);
  const float t = ui::kTexelsPerUnit;
  d.p.image_part(c.file, r, {c.x0 / t, c.y0 / t, c.x1 / t, c.y1 / t}, z);
}

bool in(const std::vector<std::uint16_t>& list, std::uint16_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The row and slot pair identifies the box in both directions: it travels in the Slot action, and
// it is compared with ui.picker to show the box whose picker is open. Row 0 holds the hunting
// skills, 1 your buffs, 2 the party buffs and 3 the summon, and picker_entries filters by the same
// numbers.
void skill_box(Draw& d, std::uint16_t skill, std::uint8_t row, std::uint8_t slot, bool greyed, float x, float y) {
  const bool open = d.s.ui.picker == std::pair{row, slot};
  const Rect r{d.x0 + x, y, 32, 38};
  ctl(d.p, button_picture(d.p, open ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ", r, std::nullopt, 8, open),
      act(ActionKind::Slot, row, slot));
  skill_icon(d, skill, greyed, {r.x + 6, r.y + 5, 20, 28}, 9);
}

// The value is in tenths: 7 fills 70 of the 100 units and reads "70%". Bar keeps the track's left
// edge and width next to which, so a pointer position can be turned back into a value. The which
// numbers in use are 0 for the healing potion, 1 for the mana potion, 2 for healing yourself and 3
// for healing the party.
void percent_slider(Draw& d, std::uint8_t value, std::uint8_t which, float x, float y) {
  const Rect track{d.x0 + x, y, 100, 16};
  const engine::Entity e = button_picture(d.p, "newui_option_volume01.OZT", track, std::nullopt, 8);
  d.p.commands.entity(e).insert(engine::Button{}, engine::RelativeCursorPosition{}, Bar{track.x, 100.0f, which});
  // At zero the filled part is left out, which avoids an image of zero width.
  if (value > 0) d.p.image("newui_option_volume02.OZT", {track.x, y, 10.0f * value, 16}, 9);
  d.p.label(fmt::format("{}%", 10 * value), {track.x + 104, y + 3, 30}, kWhite, Justify::Left, 9);
}

void number_box(Draw& d, std::string_view field, float x, float y, float w, std::size_t chars, float box_w) {
  d.p.image_stretched("MacroUI/MacroUI_InputNumber.OZT", {d.x0 + x - 4, y - 2.5f, box_w, 15}, 8);
  const engine::Entity f = d.p.field_box(field, {d.x0 + x, y, w, 11}, chars, false, 9);
  d.p.commands.entity(f).insert(Dark{});
}

// The buttons send a step of 1 or -1 and no limit is applied here, so the range of the value has
// to be kept where the action is handled. With usable false both are drawn but do nothing.
void step_buttons(Draw& d, ActionKind k, float x, float y, bool usable) {
  const Rect plus{d.x0 + x, y, 16, 15}, minus{d.x0 + x + 20, y, 16, 15};
  const engine::Entity p = button_picture(d.p, "newui_chainfo_btn_level.OZT", plus, ui::Source{0, 0, 16, 15}, 8);
  const engine::Entity m = button_picture(d.p, "MacroUI/MacroUI_RangeMinus.OZT", minus, ui::Source{0, 0, 16, 15}, 8);
  if (usable) {
    ctl(d.p, p, act(k, 1));
    ctl(d.p, m, act(k, -1));
  }
}

void range_row(Draw& d, std::uint8_t value, ActionKind k) {
  table_frame(d, d.x0 + 12, 73, 80, 48);
  d.p.label(tr("helper_ui.range"), {d.x0 + 21, 80, 34}, kWhite, Justify::Left, 9);
  d.p.fill({d.x0 + 21, 90, 38, 1}, kLine, 8);
  // There is one picture per digit, so a value above 9 is shown as 9; the setting itself is not
  // changed.
  const std::string digit = fmt::format("icon_Rank_{}.OZT", std::min<std::uint8_t>(value, 9));
  d.p.image_stretched(digit, {d.x0 + 25, 94, 15, 19}, 8);
  step_buttons(d, k, 45, 96, true);
}

// While the helper runs, the saved home position is shown with a button to set it anew. The button
// is placed after the text using its estimated width at size 7.5, so longer coordinates push it to
// the right. While it is off there is no position to show and no button.
void home_line(Draw& d) {
  if (d.s.on) {
    const std::string text = i18n::fill_placeholders(tr("helper_ui.home_x_y"), {{"x", d.s.home.first}, {"y", d.s.home.second}});
    d.p.label(text, {d.x0 + 21, 165, 147}, kWhite, Justify::Left, 9);
    classic_button(d, "newui_Bt_clearness_illusion.OZJ", {d.x0 + 21 + label_width(text, 7.5f) + 6, 161, 30, 17},
                tr("helper_ui.set"), act(ActionKind::SetHome));
  } else {
    d.p.label(tr("helper_ui.home_where_you_start_it"), {d.x0 + 21, 166, 147}, kWhite, Justify::Left, 9);
  }
}

// Fills the lower part of the mode table for the mode chosen by hunting_tab. The branches follow
// the order of kModes there: 0 stand, 1 roam, 2 gather, and follow for anything else.
void mode_lines(Draw& d, std::uint8_t mode) {
  const helper::Setup& s = d.s.setup;
  if (mode == 0) {
    check_row(d, s.home, tr("helper_ui.return_home_after"), flag(FlagKey::Home), true, 21, 149);
    number_box(d, "away", 116, 151.5f, 14, 3, 20);
    d.p.label("s", {d.x0 + 136, 151, 10}, kWhite, Justify::Left, 9);
    home_line(d);
  } else if (mode == 1) {
    d.p.label(i18n::fill_placeholders(tr("helper_ui.area_roam_size"), {{"roam_size", s.roam_size}}), {d.x0 + 21, 152, 30},
              kWhite, Justify::Left, 9);
    step_buttons(d, ActionKind::Roam, 50, 150, true);
    d.p.label(tr("helper_ui.walks_on_to_monsters"), {d.x0 + 91, 152, 78}, kWhite, Justify::Left, 9);
    // Three cases: while off, the text says roaming will begin where you start; while on with a
    // roam plan, it gives the plan's centre; while on without a plan, it falls back to words
    // because there are no coordinates.
    const std::string from =
        !d.s.on ? tr("helper_ui.roams_from_where_you_start")
        : d.s.roam_centre
            ? i18n::fill_placeholders(tr("helper_ui.roams_from_x_y"), {{"x", d.s.roam_centre->first}, {"y", d.s.roam_centre->second}})
            : tr("helper_ui.roams_from_where_you_started");
    d.p.label(from, {d.x0 + 21, 166, 147}, kWhite, Justify::Left, 9);
  } else if (mode == 2) {
    // Gathering depends on the basic skill being an area skill. Without one the step buttons carry
    // no action and the home line gives way to a red hint, so changing skills[0] also changes what
    // is offered here.
    const bool usable = helper::area_skill(s.skills[0]);
    d.p.label(i18n::fill_placeholders(tr("helper_ui.stack_stack"), {{"stack", s.stack}}), {d.x0 + 21, 152, 30},
              usable ? kWhite : kDim, Justify::Left, 9);
    step_buttons(d, ActionKind::Stack, 50, 150, usable);
    d.p.label(tr("helper_ui.pulls_inside_range"), {d.x0 + 91, 152, 78}, kWhite, Justify::Left, 9);
    if (usable) home_line(d);
    else d.p.label(tr("helper_ui.needs_an_area_skill_as"), {d.x0 + 21, 166, 147}, kRed, Justify::Left, 9);
  } else {
    d.p.label(tr("helper_ui.goes_where_the_party_leader"), {d.x0 + 21, 152, 147}, kWhite, Justify::Left, 9);
    d.p.label(tr("helper_ui.hunts_within_range_of_them"), {d.x0 + 21, 166, 147}, kWhite, Justify::Left, 9);
  }
}

void hunting_tab(Draw& d) {
  const helper::Setup& s = d.s.setup;
  range_row(d, s.hunt_range, ActionKind::Hunt);
  table_frame(d, d.x0 + 93, 73, 84, 48);
  check_row(d, s.use_potion, tr("helper_ui.use_potion"), flag(FlagKey::Potion), true, 102, 79);
  classic_button(d, "newui_Bt_clearness_illusion.OZJ", {d.x0 + 130, 94, 38, 24}, tr("helper_ui.setting"),
              act(ActionKind::Setting, 0, 0));
  table_frame(d, d.x0 + 12, 125, 165, 58);
  // Taken from shown_mode instead of being worked out here, so the highlighted button and the
  // lines below it agree on one mode.
  const std::uint8_t mode = helper::shown_mode(s);
  static constexpr std::array<const char*, 4> kModes{"helper_ui.stand", "helper_ui.roam", "helper_ui.gather", "helper_ui.follow"};
  for (std::uint8_t i = 0; i < 4; ++i) {
    const Rect r{d.x0 + 21 + 37.0f * i, 130, 36, 17};
    ctl(d.p, button_picture(d.p, "newui_Bt_clearness_illusion.OZJ", r, ui::Source{0, 0, 38, 24}, 8), act(ActionKind::Mode, i));
    // The four buttons use the same art cell whether chosen or not, so the chosen one is marked by
    // four 1-unit orange edges and an orange label.
    if (i == mode) {
      d.p.fill({r.x, r.y, r.w, 1}, kOrange, 9);
      d.p.fill({r.x, r.y + r.h - 1, r.w, 1}, kOrange, 9);
      d.p.fill({r.x, r.y, 1, r.h}, kOrange, 9);
      d.p.fill({r.x + r.w - 1, r.y, 1, r.h}, kOrange, 9);
    }
    d.p.label(tr(kModes[i]), {r.x, 134, r.w}, i == mode ? kOrange : kWhite, Justify::Centre, 10);
  }
  mode_lines(d, mode);
  table_frame(d, d.x0 + 12, 187, 165, 131);
  skill_box(d, s.skills[0], 0, 0, in(d.s.greyed, s.skills[0]), 21, 195);
  d.p.label(tr("helper_ui.basic_skill"), {d.x0 + 56, 196, 110}, kOrange, Justify::Left, 9);
  if (d.s.class_code == 2) check_row(d, s.combo, tr("helper_ui.combo_1_2_3"), flag(FlagKey::Combo), true, 56, 210);
  else d.p.label(tr("helper_ui.it_s_every_swing_or"), {d.x0 + 56, 212, 110}, kGrey, Justify::Left, 9);
  d.p.fill({d.x0 + 21, 234, 147, 1}, kLine, 8);
  // k is the slot in row 0 and also the index into skills, act_delay_on and act_cond_on, where 0
  // is the basic skill. The two blocks lie 40 units apart, and each has its own delay field, "d1"
  // or "d2".
  for (std::uint8_t k = 1; k <= 2; ++k) {
    const float y0 = k == 1 ? 235.0f : 275.0f;
    skill_box(d, s.skills[k], 0, k, in(d.s.greyed, s.skills[k]), 21, y0);
    d.p.label(i18n::fill_placeholders(tr("helper_ui.activation_skill_k"), {{"k", k}}), {d.x0 + 56, y0 + 1, 110}, kOrange,
              Justify::Left, 9);
    check_row(d, s.act_delay_on[k], tr("helper_ui.delay"), flag(FlagKey::Delay, k), true, 56, y0 + 10);
    number_box(d, k == 1 ? "d1" : "d2", 104, y0 + 12.5f, 16, 3, 22);
    check_row(d, s.act_cond_on[k], tr("helper_ui.condition"), flag(FlagKey::Cond, k), true, 56, y0 + 24);
    classic_button(d, "newui_Bt_clearness_illusion.OZJ", {d.x0 + 130, y0 + 13, 38, 24}, tr("helper_ui.setting"),
                act(ActionKind::Setting, 1, k));
    if (k == 1) d.p.fill({d.x0 + 21, 274, 147, 1}, kLine, 8);
  }
  table_frame(d, d.x0 + 12, 322, 165, 35);
  check_row(d, s.swing_when_dry, tr("helper_ui.attack"), flag(FlagKey::Swing), true, 21, 327, 14);
  d.p.label(tr("helper_ui.attack_note"), {d.x0 + 39, 343, 135}, kGrey, Justify::Left, 9);
}

// With free false, which is the case while everything is picked up, the rows stay visible but
// their boxes and ticks lose their actions. Inside a row, the ticks and the level field need the
// row itself switched on as well.
void gear_rows(Draw& d, bool free) {
  const helper::Setup& s = d.s.setup;
  table_frame(d, d.x0 + 12, 187, 165, 73);
  static constexpr std::array<std::tuple<const char*, float, float>, 4> kHeads{
      {{"helper_ui.least", 92, 30}, {"helper_ui.skill", 111, 29}, {"helper_ui.luck", 128, 29}, {"helper_ui.option", 145, 29}}};
  for (const auto& [key, x, width] : kHeads) {
    const engine::Entity e = d.p.label(tr(key), {d.x0 + x, 192, width}, kGrey, Justify::Centre, 9);
    d.p.commands.entity(e).insert(canvas::FontScale{0.55f});
  }
  static constexpr std::array<const char*, 4> kRows{"helper.weapons", "helper.armour_shields", "helper.wings",
                                                    "helper.rings_pendants"};
  for (std::uint8_t r = 0; r < 4; ++r) {
    const float y = 201 + 13.0f * r;
    const helper::GearRow& row = s.gear_rows[r];
    const bool usable = row.on && free;
    check_row(d, row.on, tr(kRows[r]), flag(FlagKey::Row, r), free, 21, y, 13);
    // The fourth row, rings and pendants, has no least level. For the others an editable field is
    // created when the row is usable; otherwise the stored number is painted on the same frame, so
    // nothing can be typed.
    if (r < 3) {
      if (usable) {
        number_box(d, r == 0 ? "lv0" : r == 1 ? "lv1" : "lv2", 102, y + 2.5f, 11, 3, 17);
      } else {
        d.p.image_stretched("MacroUI/MacroUI_InputNumber.OZT", {d.x0 + 98, y, 17, 15}, 8);
        d.p.label(std::to_string(row.least), {d.x0 + 102, y + 3, 12}, Color::linear_rgba(0.431f, 0.431f, 0.431f, 1),
                  Justify::Left, 9);
      }
    }
    for (std::uint8_t c = 0; c < 3; ++c) {
      // The skill tick exists for weapons alone, and the luck tick for every row except rings and
      // pendants. Row 0 therefore shows three ticks, rows 1 and 2 show two, and row 3 shows just
      // the option tick. The column number still sets x, so the ticks stay below their heads.
      if ((c == 0 && r != 0) || (c == 1 && r == 3)) continue;
      const bool set = c == 0 ? row.skill : c == 1 ? row.luck : row.option;
      const engine::Entity e = check_box(d, set, {d.x0 + 118 + 17.0f * c, y, 15, 15});
      if (usable) ctl(d.p, e, flag(FlagKey::Tick, r, c));
    }
  }
}

// The list can be edited when named items are picked and "pick all" is off. Otherwise the same
// content is drawn in grey, without the name field and without any actions.
void named_items(Draw& d, bool free) {
  const helper::Setup& s = d.s.setup;
  table_frame(d, d.x0 + 12, 264, 165, 86);
  const bool list = s.pick_named && free;
  d.p.image_stretched("MacroUI/MacroUI_InputString.OZT", {d.x0 + 21, 274, 59, 15}, 8);
  if (list) d.p.field_box("name", {d.x0 + 25, 277, 53, 11}, 14, false, 9);
  classic_button(d, "newui_Bt_clearness_illusion.OZJ", {d.x0 + 84, 269, 40, 24}, tr("helper_ui.add"), act(ActionKind::Add), list);
  classic_button(d, "newui_Bt_clearness_illusion.OZJ", {d.x0 + 128, 269, 40, 24}, tr("helper_ui.delete"),
              act(ActionKind::Delete), list);
  d.p.fill({d.x0 + 21, 292, 120, 37}, Color::linear_rgba(0, 0, 0, 0.549f), 8);
  // Its 1-unit border, in the dark grey of the window's lines.
  for (const Rect& edge : {Rect{d.x0 + 21, 292, 120, 1}, Rect{d.x0 + 21, 328, 120, 1}, Rect{d.x0 + 21, 292, 1, 37},
                           Rect{d.x0 + 140, 292, 1, 37}})
    d.p.fill(edge, kLine, 9);
  const std::size_t count = s.names.size();
  // The scroll position is limited for drawing so that the last page stays full: with 9 names and
  // a scroll of 7, first becomes 5 and names 5 to 8 are shown. Four names or fewer start at 0,
  // which also keeps the subtraction on the unsigned count from wrapping. The stored scroll is
  // left as it is.
  const std::size_t first = std::min(d.s.ui.names_scroll, count > 4 ? count - 4 : 0);
  for (std::size_t j = 0; j < 4 && first + j < count; ++j) {
    const float y = 293 + 9.0f * static_cast<float>(j);
    const std::size_t index = first + j;
    // Both the selection and the Row action use the index in the whole list, not the visible line,
    // so they still refer to the same name after scrolling.
    if (list && d.s.ui.selected_name == index)
      d.p.fill({d.x0 + 22, y, 118, 9}, Color::linear_rgba(0.314f, 0.314f, 0.627f, 0.627f), 9);
    d.p.label(s.names[index], {d.x0 + 24, y - 1.5f, 114}, list ? kWhite : kGrey, Justify::Left, 10);
    // At z 11 the area lies over the label at z 10 and the selection colour at z 9, and takes the
    // press for the whole line.
    if (list) ctl_area(d.p, {d.x0 + 22, y, 118, 9}, act(ActionKind::Row, static_cast<std::int32_t>(index)), 11, false);
  }
  for (std::int32_t k = 0; k < 2; ++k) {
    const Rect r{d.x0 + 145, 292 + 19.0f * static_cast<float>(k), 23, 18};
    const engine::Entity e = d.p.fill(r, Color::linear_rgba(1, 1, 1, list ? 0.11f : 0.047f), 8);
    if (list) ctl(d.p, e, act(ActionKind::Scroll, k == 0 ? -1 : 1));
    d.p.label(k == 0 ? "^" : "v", {r.x, r.y + 3, r.w}, list ? kWhite : kGrey, Justify::Centre, 9);
  }
  d.p.label(i18n::fill_placeholders(tr("helper_ui.names_12_names"), {{"names", count}}), {d.x0 + 21, 332, 147}, kGrey,
            Justify::Left, 9);
}

// Pairs the pick-up range and repair options with the choice of what to collect. One switch,
// pick_all, makes the other pick checks, the gear rows and the name list unusable; their stored
// settings are not cleared.
void obtaining_tab(Draw& d) {
  const helper::Setup& s = d.s.setup;
  range_row(d, s.pick_range, ActionKind::Pick);
  table_frame(d, d.x0 + 93, 73, 84, 48);
  check_row(d, s.repair, tr("helper_ui.repair"), flag(FlagKey::Repair), true, 102, 79);
  for (const auto& [key, y] : {std::pair{"helper_ui.mends_gear", 96.0f}, std::pair{"helper_ui.half_durability", 105.0f}})
    d.p.commands.entity(d.p.label(tr(key), {d.x0 + 102, y, 66}, kGrey, Justify::Left, 9)).insert(canvas::FontScale{0.75f});
  table_frame(d, d.x0 + 12, 125, 165, 58);
  const bool free = !s.pick_all;
  struct PickCheck {
    bool on;
    const char* key;
    FlagKey flag;
    float x, y;
  };
  const std::array<PickCheck, 6> picks{{{s.pick_jewels, "helper_ui.jewel_gem", FlagKey::Jewel, 21, 133},
                                        {s.pick_excellent, "helper_ui.excellent", FlagKey::Exc, 102, 133},
                                        {s.pick_ancient, "helper_ui.ancient", FlagKey::Set, 21, 148},
                                        {s.pick_pelk, "helper_ui.pelk", FlagKey::Pelk, 102, 148},
                                        {s.pick_named, "helper_ui.named_items", FlagKey::Extra, 21, 163},
                                        {s.pick_all, "helper_ui.pick_all", FlagKey::PickAll, 102, 163}}};
  // "Pick all" itself has to stay usable, otherwise it could not be switched off again once it had
  // locked the others.
  for (const PickCheck& c : picks) check_row(d, c.on, tr(c.key), flag(c.flag), free || c.flag == FlagKey::PickAll, c.x, c.y);
  gear_rows(d, free);
  named_items(d, free);
}

// The sections are stacked downwards, and which of them appear depends on the learned skills: 29
// to 37 bring the summon controls, 26 the healing ones. Each position is derived from the one
// above. With neither, the first table ends at 73 + 76 = 149, the recast table starts at 153 and
// the party table at 200.
void buff_tab(Draw& d) {
  const helper::Setup& s = d.s.setup;
  const bool summon = std::any_of(d.s.learned.begin(), d.s.learned.end(), [](std::uint16_t k) { return k >= 29 && k <= 37; });
  const bool heal = in(d.s.learned, 26);
  const float h1 = summon ? 80 : 76;
  table_frame(d, d.x0 + 12, 73, 165, h1);
  d.p.label(tr("helper_ui.buffs_on_you"), {d.x0 + 21, 81, 100}, kGold, Justify::Left, 9);
  for (std::uint8_t i = 0; i < 3; ++i) skill_box(d, s.buffs[i], 1, i, false, 21 + 36.0f * i, 91);
  if (summon) {
    d.p.label(tr("helper_ui.summon"), {d.x0 + 136, 81, 32}, kBlue, Justify::Left, 9);
    skill_box(d, s.summon_skill, 3, 0, false, 136, 91);
    check_row(d, s.buff_summon, tr("helper_ui.buff_summon"), flag(FlagKey::BuffSummon), true, 21, 132);
    check_row(d, s.auto_summon, tr("helper_ui.resummon"), flag(FlagKey::AutoSummon), true, 96, 132);
  } else {
    d.p.label(tr("helper_ui.cast_on_you_whenever_one"), {d.x0 + 21, 133, 147}, kGrey, Justify::Left, 9);
  }
  const float g2 = 77 + h1;
  table_frame(d, d.x0 + 12, g2, 165, 43);
  // The two buttons show one setting from both sides: a nonzero recast_before_out selects the
  // first and zero the second, so exactly one is marked.
  option_button(d, s.recast_before_out != 0, tr("helper_ui.recast_before_they_run_out"), act(ActionKind::Recast, 1), 21, g2 + 8);
  option_button(d, s.recast_before_out == 0, tr("helper_ui.recast_every"), act(ActionKind::Recast, 0), 21, g2 + 23);
  number_box(d, "every", 96, g2 + 25.5f, 14, 3, 20);
  d.p.label("s", {d.x0 + 116, g2 + 26, 10}, kWhite, Justify::Left, 9);
  float g4 = g2 + 47, h4 = 81;
  if (heal) {
    table_frame(d, d.x0 + 12, g2 + 47, 165, 45);
    check_row(d, s.heal_self, tr("helper_ui.heal_yourself"), flag(FlagKey::Heal), true, 21, g2 + 55);
    percent_slider(d, s.heal_self_at, 2, 21, g2 + 72);
    // The healing table is 45 units high with a 4-unit gap, which moves the party table from g2 +
    // 47 to g2 + 96. That table grows from 81 to 96 to make room for its own slider.
    g4 = g2 + 96, h4 = 96;
  }
  table_frame(d, d.x0 + 12, g4, 165, h4);
  d.p.label(tr("helper_ui.party_buffs"), {d.x0 + 21, g4 + 8, 100}, kGold, Justify::Left, 9);
  for (std::uint8_t i = 0; i < 3; ++i) skill_box(d, s.party_buffs[i], 2, i, false, 21 + 36.0f * i, g4 + 19);
  check_row(d, s.party_buff, tr("helper_ui.buff_party"), flag(FlagKey::PartyBuff), true, 21, g4 + 60);
  if (heal) {
    option_button(d, s.party_ee == 0, "AE", act(ActionKind::Ee, 0), 133, g4 + 21);
    option_button(d, s.party_ee != 0, "EE", act(ActionKind::Ee, 1), 133, g4 + 40);
    check_row(d, s.heal_party, tr("helper_ui.heal_party_at"), flag(FlagKey::PartyHeal), true, 96, g4 + 60);
    percent_slider(d, s.heal_party_at, 3, 21, g4 + 77);
  }
  if (d.s.raven) {
    // 85 is the 81-unit party table plus a 4-unit gap. Without the healing and summon sections
    // this table starts at 200 + 85 = 285 and ends at 351, above the cost lines.
    const float y = g4 + 85;
    table_frame(d, d.x0 + 12, y, 165, 66);
    check_row(d, s.raven, tr("helper_ui.use_dark_raven"), flag(FlagKey::Raven), true, 21, y + 8);
    // The icon follows the pet's current mode, while the buttons below show the order stored in
    // the setup, so the two can differ. The limit of 3 keeps the skill number within 120 to 123.
    skill_icon(d, static_cast<std::uint16_t>(120 + std::min<std::uint8_t>(d.s.raven_command, 3)), false,
               {d.x0 + 150, y + 5, 16, 20}, 9);
    static constexpr std::array<const char*, 4> kOrders{"helper_ui.raven_basic", "helper_ui.raven_random",
                                                        "helper_ui.raven_with_owner", "helper_ui.raven_target"};
    // Lays the orders out two by two: odd ones go to the right column and 2 and 3 to the lower
    // line, so order 3 lands at x 96, y + 43.
    for (std::uint8_t o = 0; o < 4; ++o)
      option_button(d, s.raven_order == o, tr(kOrders[o]), act(ActionKind::Raven, o), o % 2 ? 96 : 21, y + (o < 2 ? 27 : 43));
  }
}

// Lists what may go into a slot of the given row, in the order the skills were learned. The
// leading 0 is the "no skill" entry, so the list is never empty and the picker also offers an
// empty box.
std::vector<std::uint16_t> picker_entries(const Snapshot& s, std::uint8_t row) {
  std::vector<std::uint16_t> entries{0};
  for (std::uint16_t k : s.learned) {
    const player::UseKind kind = player::skill_use_kind(k);
    const bool buff = k == 16 || k == 27 || k == 28 || k == 48 || k == 64 || k == 77;
    // Row 0 goes by how a skill is used, the others by skill number. The party row accepts 26 in
    // addition to the buffs, and the last case uses the same 29 to 37 range that makes buff_tab
    // show the summon slot; the two have to stay in step.
    const bool fits = row == 0   ? (kind == player::UseKind::Target || kind == player::UseKind::AroundUs ||
                                  kind == player::UseKind::AtSpot)
                      : row == 1 ? buff
                      : row == 2 ? (buff || k == 26)
                                 : (k >= 29 && k <= 37);
    if (fits) entries.push_back(k);
  }
  return entries;
}

// Boxes fan out from a centre height, alternately below and above it, and each full column starts
// a new one 32 units further left. For row 0 the first five sit at 171, 209, 133, 247 and 95; ten
// fit in a column there, five in the other rows.
void picker(Draw& d) {
  if (!d.s.ui.picker) return;
  const std::uint8_t row = d.s.ui.picker->first;
  const std::vector<std::uint16_t> entries = picker_entries(d.s, row);
  const std::size_t size = row == 0 ? 10 : 5;
  const float centre = row == 0 ? 171 : row == 1 ? 293 : row == 2 ? 163 : 293;
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const std::size_t c = n / size, p = n % size;
    const float x = d.x0 - 32 - 32.0f * static_cast<float>(c);
    const float off = p % 2 ? 38.0f * static_cast<float>((p + 1) / 2) : -38.0f * static_cast<float>(p / 2);
    // 391 is 429 - 38, the lowest place where a whole box still fits in the window's height.
    const float y = std::clamp(centre + off, 0.0f, 391.0f);
    // The action carries the skill number itself, not its place in the list, so handling it does
    // not depend on the order built here.
    ctl(d.p, button_picture(d.p, "newui_skillbox.OZJ", {x, y, 32, 38}, std::nullopt, 20), act(ActionKind::Choose, entries[n]));
    skill_icon(d, entries[n], row == 0 && in(d.s.greyed, entries[n]), {x + 6, y + 5, 20, 28}, 21);
  }
}

// Needs ui.popup to hold a value, which draw_settings_window checks before calling. Kind 0 is the
// potion popup; otherwise k names the activation skill. The exit button sends the same Setting
// action, with the same numbers, as the button that belongs to this popup, so a change to one has
// to be made to both.
void popup(Draw& d) {
  const auto [kind, k] = *d.s.ui.popup;
  window_back(d, d.x0, kind == 0 ? tr("helper_ui.auto_recovery")
                                 : i18n::fill_placeholders(tr("helper_ui.activation_skill_k_2"), {{"k", k}}));
  ctl(d.p, button_picture(d.p, "newui_exit_00.OZT", {d.x0 + 14, 388, 36, 29}, std::nullopt, 8), act(ActionKind::Setting, kind, k));
  const helper::Setup& s = d.s.setup;
  if (kind == 0) {
    table_frame(d, d.x0 + 12, 55, 165, 54);
    d.p.label(tr("helper_ui.drink_a_healing_potion"), {d.x0 + 21, 63, 147}, kGold, Justify::Left, 9);
    d.p.label(tr("helper_ui.when_life_falls_below"), {d.x0 + 21, 74, 147}, kWhite, Justify::Left, 9);
    percent_slider(d, s.heal_potion_at, 0, 21, 87);
    table_frame(d, d.x0 + 12, 113, 165, 54);
    d.p.label(tr("helper_ui.drink_a_mana_potion"), {d.x0 + 21, 121, 147}, kGold, Justify::Left, 9);
    d.p.label(tr("helper_ui.when_mana_falls_below"), {d.x0 + 21, 132, 147}, kWhite, Justify::Left, 9);
    percent_slider(d, s.mana_potion_at, 1, 21, 145);
  } else if (k <= 2) {
    table_frame(d, d.x0 + 12, 55, 165, 55);
    d.p.label(tr("helper_ui.use_it_when"), {d.x0 + 21, 63, 147}, kGold, Justify::Left, 9);
    option_button(d, s.act_cond_kind[k] == 0, tr("helper_ui.a_monster_is_in_hunting"), act(ActionKind::Attacking, k, 0), 21, 75);
    option_button(d, s.act_cond_kind[k] == 1, tr("helper_ui.a_monster_attacks_me"), act(ActionKind::Attacking, k, 1), 21, 90);
    table_frame(d, d.x0 + 12, 113, 165, 56);
    d.p.label(tr("helper_ui.with_at_least"), {d.x0 + 21, 121, 147}, kGold, Justify::Left, 9);
    for (std::uint8_t j = 0; j < 4; ++j)
      option_button(d, s.act_cond_count[k] == j, std::to_string(j + 2), act(ActionKind::More, k, j), 21 + 36.0f * j, 134);
    d.p.label(tr("helper_ui.monsters_near_me"), {d.x0 + 21, 152, 147}, kPaleGrey, Justify::Left, 9);
  }
}

// Draws the frame, the tabs, the content of one tab and then the parts shared by all three tabs. A
// tab number other than 0 or 1 ends up at the buff tab. The popup is not drawn here, since it has
// a pane of its own.
void build_classic_layout(Draw& d) {
  window_back(d, d.x0, tr("helper_ui.tarn_helper"));
  static constexpr std::array<const char*, 3> kTabs{"helper_ui.hunting", "helper_ui.obtaining", "helper_ui.buff"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    const Rect r{d.x0 + 10 + 57.0f * i, 48, 56, 22};
    const bool selected = d.s.ui.tab == i;
    ctl(d.p,
        button_picture(d.p, "newui_guild_tab04.OZT", r, selected ? ui::Source{0, 22, 56, 44} : ui::Source{0, 0, 56, 22}, 7,
                       selected),
        act(ActionKind::Tab, i));
    d.p.label(tr(kTabs[i]), {r.x, 54, 56}, selected ? kWhite : kPaleGrey, Justify::Centre, 9);
  }
  if (d.s.ui.tab == 0) hunting_tab(d);
  else if (d.s.ui.tab == 1) obtaining_tab(d);
  else buff_tab(d);
  // The running time is passed in seconds but built from whole minutes, so the cost text cannot
  // change more often than the snapshot does.
  const auto [first, second] = helper_cost_lines(d.s.level, d.s.setup, d.s.golden, d.s.minutes * 60);
  const float scale = d.s.golden ? 0.66f : 0.75f;
  const engine::Entity l1 =
      d.p.plain_text(first, {d.x0 + 12, 359 + (11 - 1.2f * scale * 10) / 2, 165}, kOrange, Justify::Centre, 9);
  d.p.commands.entity(l1).insert(canvas::FontScale{scale});
  const engine::Entity l2 = d.p.plain_text(second, {d.x0 + 12, 372.6f, 165}, kGold, Justify::Centre, 9);
  d.p.commands.entity(l2).insert(canvas::FontScale{0.65f});
  ctl(d.p, button_picture(d.p, "newui_exit_00.OZT", {d.x0 + 14, 388, 36, 29}, std::nullopt, 8), act(ActionKind::Close));
  classic_button(d, "InGameShop/ingame_Bt03.OZT", {d.x0 + 53, 390, 60, 26}, tr("helper_ui.reset"), act(ActionKind::Reset));
  classic_button(d, "InGameShop/ingame_Bt03.OZT", {d.x0 + 116, 390, 52, 26}, tr("helper_ui.save"), act(ActionKind::Save));
  picker(d);
}

// Falls back to the default font while no BoldFont resource exists, so the window can be drawn
// before that font is there.
engine::text::FontId font_of(engine::World& world) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

}  // namespace kit

using namespace kit;

// Collects what the window shows into a Snapshot, compares it with the one drawn last and redraws
// both panes if they differ. The drawing functions read from the snapshot and not from the world,
// so a newly shown value has to be added to Snapshot and its comparison, or the window will not
// follow it.
void draw_settings_window(engine::World& world) {
  std::optional<Snapshot>& last = world.local<std::optional<Snapshot>>();
  const ui::Panes& panes = world.resource<ui::Panes>();
  const ui::PaneEntry* pane = panes.find(kPane);
  // When the pane has gone, both panes are begun once with nothing drawn, which empties them.
  // Resetting last makes later passes return at once, and makes the next opening draw afresh.
  if (!pane) {
    if (!last) return;
    last.reset();
    ui::Painter::begin(world, font_of(world), kPane);
    ui::Painter::begin(world, font_of(world), kPopupPane);
    return;
  }
  Snapshot s;
  s.x = pane->rect.x0;
  if (const ui::PaneEntry* popup_pane = panes.find(kPopupPane)) {
    s.popup_open = true;
    s.popup_x = popup_pane->rect.x0;
  }
  s.ui = world.resource<Ui>();
  // Bookkeeping is blanked in the copies, here and in the setup below, so that a change in it does
  // not cause a redraw. The drawing code therefore sees these values cleared, including a price of
  // 0 in the setup given to helper_cost_lines.
  s.ui.saved_block.reset();
  s.ui.saved_setup.reset();
  s.ui.refresh_fields = false;
  s.setup = world.resource<helper::Setup>();
  s.setup.price = 0;
  s.setup.sent = s.setup.from_server = s.setup.server_block = false;
  const helper::Helper& h = world.resource<helper::Helper>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  s.on = h.on;
  s.home = h.home;
  // Whole minutes keep the snapshot equal between minute changes: 125 seconds count as 2. The
  // lower bound of 0 matters because converting a negative float to an unsigned integer is
  // undefined, and now is 0 when there is no Time resource.
  if (h.on) s.minutes = static_cast<std::uint32_t>(std::max(0.0f, now - h.started_at)) / 60;
  if (h.roam_plan) s.roam_centre = h.roam_plan->centre;
  if (const auto* skills = world.get_resource<skills::Skills>()) {
    for (const skills::ListedSkill& l : skills->learned) s.learned.push_back(l.skill);
    // Greyed skills that were not learned are dropped, so a change among them does not trigger a
    // redraw. This needs learned to be filled first.
    for (std::uint16_t g : skills->greyed)
      if (in(s.learned, g)) s.greyed.push_back(g);
  }
  // Either the switch or the buff entry is enough, and the buffs are looked up just when the
  // switch is absent. The result changes the cost lines and their text size.
  s.golden = shell::switch_present("ORV_HELPER_GOLDEN");
  if (!s.golden)
    if (const auto* buffs = world.get_resource<effects::Buffs>()) s.golden = buffs->has(512, 41);  // byte_list_has
  if (const auto* stats = world.get_resource<canvas::Stats>()) {
    s.class_code = stats->class_code;
    s.level = stats->level;
  }
  const auto* inv = world.get_resource<inventory::Inventory>();
  const items::Item* left = inv ? inventory::item_at(*inv, 1) : nullptr;
  // The raven section needs class code 5 and the item of group 13, index 5 in inventory place 1. A
  // missing inventory or an empty place hides it.
  s.raven = s.class_code == 5 && left && left->group == 13 && left->index == 5;
  if (const auto* pets = world.get_resource<pet::Pets>()) s.raven_command = std::min<std::uint8_t>(pets->mode, 3);
  // Has to come after the last field is filled in, since a value set later would be missing from
  // the comparison.
  if (last && *last == s) return;
  last = s;
  ui::Painter p = ui::Painter::begin(world, font_of(world), kPane);
  Draw d{p, *last, s.x};
  if (last->ui.wide) build_wide_layout(d, *last->ui.wide);
  else build_classic_layout(d);
  // The wide layout draws its popups inside the panel and leaves the popup pane empty.
  ui::Painter pp = ui::Painter::begin(world, font_of(world), kPopupPane);
  if (!last->ui.wide && last->popup_open && last->ui.popup) {
    // The popup has the same 190-unit width as the window, so this left edge puts it directly
    // beside it.
    Draw pd{pp, *last, s.x - 190.0f};
    popup(pd);
  }
}

}  // namespace orv::helper_ui
