// The settings window's wide layout: a panel two columns wide for small touch screens, with
// larger controls, the tabs and the close button along the top, the popups inside the panel, a
// Start/Stop button and the skill picker as a grid centred on the panel. Every control carries
// the same Action as in the classic layout, so one click system serves both.
#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/rules.hpp"
#include "helper_ui/draw_kit.hpp"
#include "i18n/text_table.hpp"
#include "player_core/skill_kinds.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::helper_ui::kit {
namespace {

constexpr Color kLightGreen = Color::linear_rgba(0.588f, 1, 0.588f, 1);
constexpr Color kInert60 = Color::linear_rgba(0.6f, 0.6f, 0.6f, 1);
constexpr Color kInert50 = Color::linear_rgba(0.5f, 0.5f, 0.5f, 1);
constexpr float kScale = 1.2f;

// The panel's columns, from its edges.
struct Cols {
  // x0, x1 and w are the panel's edges and width. L and R bound the content, c is the width of one
  // column and M the right column's left edge. a and b are where the left and right columns'
  // contents start, n is the width inside a column's margins and r the right column's inner right
  // edge.
  float x0, x1, w, L, R, c, M, a, b, n, r;
};
// Everything follows from the panel's two edges. A panel from 0 to 400 gives L 22.8, R 377.2, c
// 172.2, M 205, a 32.8, b 215, n 152.2 and r 367.2; the 10 units between the columns are why c is
// half of the content width less 10.
Cols cols_of(const WidePlacement& p) {
  Cols k{};
  k.x0 = p.x0, k.x1 = p.x1, k.w = p.x1 - p.x0;
  k.L = p.x0 + 22.8f, k.R = p.x1 - 22.8f;
  k.c = (k.R - k.L - 10.0f) / 2.0f;
  k.M = k.L + k.c + 10.0f;
  k.a = k.L + 10.0f, k.b = k.M + 10.0f;
  k.n = k.c - 20.0f;
  k.r = k.M + k.c - 10.0f;
  return k;
}

// Used to place a control right after a translated label. It is an estimate and not a measured
// width, so callers add a few units of slack to it.
float est(std::string_view text) { return label_width(text, 12.0f); }

// A text at the wide layout's scale: left labels stay on one line, centred ones wrap.
engine::Entity text_at(Draw& d, std::string_view text, ui::At at, Color colour, Justify justify = Justify::Left,
                       float scale = kScale, std::int32_t z = 9) {
  const engine::Entity e = d.p.label(text, at, colour, justify, z);
  d.p.commands.entity(e).insert(canvas::FontScale{scale});
  // With NoWrap the width given for a left label does not break it into lines, so a long
  // translation runs on past that width instead of growing downwards into the row below.
  if (justify == Justify::Left)
    d.p.commands.entity(e).insert(engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::NoWrap});
  return e;
}

// A picture tinted grey where its control is inert; nothing where it is missing.
std::optional<engine::Entity> tinted(Draw& d, std::string_view file, Rect r, std::optional<ui::Source> src, std::int32_t z,
                                     bool inert, Color grey) {
  // Missing art is reported by an empty result and nothing is drawn, which lets shaded fall back
  // to a box while the inert input boxes simply stay undrawn.
  const std::optional<ui::ArtTexture> art = ui::interface_art(*d.p.world, file);
  if (!art) return std::nullopt;
  if (!inert) return src ? d.p.image_part(file, r, *src, z) : d.p.image(file, r, z);
  engine::ImageNode image;
  image.image = art->image;
  image.color = grey;
  if (src) {
    // Source rectangles are written in layout units, while the image node takes its rectangle in
    // texels, hence the factor on each corner. The usable path above passes the source on unscaled
    // to image_part.
    const float t = ui::kTexelsPerUnit;
    image.rect = engine::ImageRect{{t * src->x0, t * src->y0}, {t * src->x1, t * src->y1}};
  }
  return d.p.spawn_node(canvas::Virt::from_rect(r.x, r.y, r.w, r.h), z).insert(std::move(image)).id();
}

// A control's picture as tinted draws it; without the picture the control's plain box
// (button_picture), held lit when `chosen`.
engine::Entity shaded(Draw& d, std::string_view file, Rect r, std::optional<ui::Source> src, std::int32_t z, bool inert,
                      Color grey, bool chosen = false) {
  // Unlike tinted this always yields an entity, so callers such as wide_stepper can attach an
  // action to the result without testing it.
  if (const std::optional<engine::Entity> e = tinted(d, file, r, src, z, inert, grey)) return *e;
  return button_picture(d.p, file, r, src, z, chosen);
}

// The check art holds two cells, one above the other: the upper 15 units are the set state, the
// lower 15 the clear one.
ui::Source check_cell(bool on) { return on ? ui::Source{0, 0, 15, 15} : ui::Source{0, 15, 15, 30}; }

// The click area is 34 units high around a 24 unit picture, and rows are laid 34 apart, so
// neighbouring checks touch without overlapping. An unusable check still shows its stored state,
// in grey, but gets no click area and so cannot send its action.
void wide_check(Draw& d, float x, float y, float width, bool on, std::string_view label, Action a, bool usable) {
  shaded(d, "newui_option_check.OZT", {x, y + 5, 24, 24}, check_cell(on), 8, !usable, kInert60, on);
  text_at(d, label, {x + 30, y + 9.8f, width - 30}, usable ? kWhite : kGrey);
  if (usable) ctl_area(d.p, {x, y, width, 34}, a);
}

// The one-of-several counterpart of wide_check, without an inert state. Exclusivity is not kept
// here: callers compare one stored value with each choice and pass the result as `on`.
void wide_option(Draw& d, float x, float y, float width, bool on, std::string_view label, Action a) {
  button_picture(d.p, "MacroUI/MacroUI_OptionButton.OZT", {x, y + 5, 24, 24}, check_cell(on), 8, on);
  text_at(d, label, {x + 30, y + 9.8f, width - 30}, kWhite);
  ctl_area(d.p, {x, y, width, 34}, a);
}

// Row and slot together name the setting the box edits: row 0 holds the hunting skills, 1 the
// buffs on the player, 2 the party buffs and 3 the summon skill. The same pair is compared with
// the open picker, so the box being chosen for is drawn lit.
void wide_skill_box(Draw& d, float x, float y, std::uint16_t skill, std::uint8_t row, std::uint8_t slot, bool greyed) {
  const bool open = d.s.ui.picker == std::pair{row, slot};
  const engine::Entity box =
      button_picture(d.p, open ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ", {x, y, 44, 53}, std::nullopt, 8, open);
  ctl(d.p, box, act(ActionKind::Slot, row, slot));
  skill_icon(d, skill, greyed, {x + 9.5f, y + 9, 25, 35}, 9);
}

// The value counts tenths, 0 to 10. On a track 100 wide, 7 draws a fill 70 wide cut from the first
// 70 units of the art and the text "70%"; at 0 the fill is left out, as it would have no width.
void wide_slider(Draw& d, float x, float y, float width, std::uint8_t value, std::uint8_t which) {
  const engine::Entity track = button_picture(d.p, "newui_option_volume01.OZT", {x, y, width, 22}, ui::Source{0, 0, 100, 16}, 8);
  // The track carries no Action. Its Bar repeats the x and width it was drawn with, so a cursor
  // position can be related to the track; these must stay equal to the picture's rectangle.
  d.p.commands.entity(track).insert(engine::Button{}, engine::RelativeCursorPosition{}, Bar{x, width, which});
  if (value > 0)
    d.p.image_part("newui_option_volume02.OZT", {x, y, width / 10.0f * value, 22}, ui::Source{0, 0, 10.0f * value, 16}, 9);
  text_at(d, fmt::format("{}%", 10 * value), {x + width + 8, y + 3.8f, 44}, kWhite);
}

// Returns the whole width used, the text plus two buttons of 32, so the caller can put a note
// behind it: a text width of 70 gives 134.
float wide_stepper(Draw& d, float x, float y, float width, std::string_view text, Action minus, Action plus, bool usable) {
  const engine::Entity m =
      shaded(d, "MacroUI/MacroUI_RangeMinus.OZT", {x, y, 32, 30}, ui::Source{0, 0, 16, 15}, 8, !usable, kInert50);
  const engine::Entity p =
      shaded(d, "newui_chainfo_btn_level.OZT", {x + 32 + width, y, 32, 30}, ui::Source{0, 0, 16, 15}, 8, !usable, kInert50);
  // Actions are attached only when usable; the inert buttons remain visible in grey and do
  // nothing.
  if (usable) {
    ctl(d.p, m, minus);
    ctl(d.p, p, plus);
  }
  text_at(d, text, {x + 32, y + 7.8f, width}, usable ? kWhite : kDim, Justify::Centre);
  return width + 64.0f;
}

void wide_button(Draw& d, Rect r, std::string_view label, Action a, bool usable) {
  if (usable) return text_button(d, "newui_Bt_clearness_illusion.OZJ", r, label, 12, a);
  shaded(d, "newui_Bt_clearness_illusion.OZJ", r, ui::Source{0, 0, 38, 24}, 8, true, kInert50);
  text_at(d, label, {r.x, r.y + (r.h - 14.4f) / 2, r.w}, kDim, Justify::Centre);
}

// The field name is the key under which the typed text is kept, so each box on a tab needs its
// own. The stretched picture lies at level 8 and the field at 9, above it.
void wide_number_box(Draw& d, std::string_view field, Rect box, float field_w, std::size_t chars) {
  d.p.image_stretched("MacroUI/MacroUI_InputNumber.OZT", box, 8);
  const engine::Entity f = d.p.field_box(field, {box.x + 6, box.y + 7.5f, field_w, 15.6f}, chars, false, 9);
  d.p.commands.entity(f).insert(Dark{});
}

// Builds the frame as a background at level 4 with corners and edges at level 5. Corners keep
// their size while the middle pieces stretch with the panel, so each middle width is the panel's
// width less two corners, such as 92.8 for two of 46.4.
void wide_frame(Draw& d, const Cols& k, float inset) {
  d.p.image_stretched("newui_msgbox_back.OZJ", {k.x0, 0, k.w, 429}, 4);
  d.p.image_part("newui_item_back04.OZT", {k.x0, 0, 46.4f, 35.2f}, {0, 0, 58, 44}, 5);
  d.p.spawn_art("newui_item_back04.OZT", {k.x1 - 46.4f, 0, 46.4f, 35.2f}, ui::Source{0, 0, 58, 44}, false, true, 5);
  d.p.image_part("newui_item_back04.OZT", {k.x0 + 46.4f, 0, k.w - 92.8f, 35.2f}, {58, 0, 134, 44}, 5);
  d.p.image_part("newui_item_back02-L.OZT", {k.x0, 35.2f, 16.8f, 357.8f}, {0, 0, 21, 320}, 5);
  d.p.image_part("newui_item_back02-R.OZT", {k.x1 - 16.8f, 35.2f, 16.8f, 357.8f}, {0, 0, 21, 320}, 5);
  d.p.image_part("newui_item_back03.OZT", {k.x0, 393, 56, 36}, {0, 0, 70, 45}, 5);
  d.p.image_part("newui_item_back03.OZT", {k.x1 - 56, 393, 56, 36}, {120, 0, 190, 45}, 5);
  d.p.image_part("newui_item_back03.OZT", {k.x0 + 56, 393, k.w - 112, 36}, {70, 0, 120, 45}, 5);
  // The panel takes the pointer, so a touch on it never reaches the world.
  d.p.commands.entity(d.p.fill({k.x0, 0, k.w, 429}, engine::colors::transparent, 4)).insert(engine::Pickable{true, false});
  // The close button sits 4 units plus the corner inset from the right edge, and the tabs are then
  // fitted into what is left of it.
  ctl(d.p, button_picture(d.p, "newui_exit_00.OZT", {k.x1 - 4 - inset - 45, 0, 45, 36.25f}, ui::Source{0, 0, 36, 29}, 8),
      act(ActionKind::Close));
  // Three tabs with gaps of 1 fill the strip from 7 units inside the left edge to 6 before the
  // close button. With a panel from 0 to 400 and no inset the button is at 351, each tab is 112
  // wide, and they start at 7, 120 and 233.
  const float t = ((k.x1 - 4 - inset - 45) - 6 - (k.x0 + 7) - 2) / 3.0f;
  static constexpr std::array<const char*, 3> kTabs{"helper_ui.hunting", "helper_ui.obtaining", "helper_ui.buff"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    const float x = k.x0 + 7 + i * (t + 1);
    const bool selected = d.s.ui.tab == i;
    ctl(d.p,
        button_picture(d.p, "newui_guild_tab04.OZT", {x, 2, t, 31}, selected ? ui::Source{0, 22, 56, 44} : ui::Source{0, 0, 56, 22},
                       7, selected),
        act(ActionKind::Tab, i));
    text_at(d, tr(kTabs[i]), {x, 10.3f, t}, selected ? kWhite : kPaleGrey, Justify::Centre);
  }
}

// The spot exists only while the helper runs, so before that a plain sentence stands in its place
// and there is no Set button. While it runs, the button is placed after the estimated width of the
// coordinates.
void wide_home_line(Draw& d, const Cols& k) {
  if (!d.s.on) {
    text_at(d, tr("helper_ui.home_where_you_start_it"), {k.a, 213, k.n}, kWhite);
    return;
  }
  const std::string text = i18n::fill_placeholders(tr("helper_ui.home_x_y"), {{"x", d.s.home.first}, {"y", d.s.home.second}});
  const float h = est(text);
  text_at(d, text, {k.a, 213, h + 4}, kWhite);
  text_button(d, "newui_Bt_clearness_illusion.OZJ", {k.a + h + 12, 205.2f, 64, 30}, tr("helper_ui.set"), 12,
              act(ActionKind::SetHome));
}

// Fills the two lines under the mode buttons, at about 169 and 213. Any mode other than 0, 1 and 2
// gets the text about following the party leader.
void wide_mode_lines(Draw& d, const Cols& k, std::uint8_t mode) {
  const helper::Setup& s = d.s.setup;
  if (mode == 0) {
    const std::string label = tr("helper_ui.return_home_after");
    // The label's estimated width sets the whole row: the check's click area ends at e + 34, the
    // number box starts at e + 38 and the "s" follows at e + 96, so a longer translation pushes
    // them all to the right.
    const float e = est(label);
    wide_check(d, k.a, 167.2f, e + 34, s.home, label, flag(FlagKey::Home), true);
    wide_number_box(d, "away", {k.a + e + 38, 169.2f, 54, 30}, 45, 3);
    text_at(d, "s", {k.a + e + 96, 177, 14}, kWhite);
    wide_home_line(d, k);
  } else if (mode == 1) {
    const float s_w = wide_stepper(d, k.a, 169.2f, 70, i18n::fill_placeholders(tr("helper_ui.area_roam_size"), {{"roam_size", s.roam_size}}),
                                   act(ActionKind::Roam, -1), act(ActionKind::Roam, 1), true);
    text_at(d, tr("helper_ui.walks_on_to_monsters"), {k.a + s_w + 8, 177, k.n - s_w - 8}, kWhite);
    // Three cases: not running, running with a known centre, which is shown as coordinates, and
    // running before a centre is known, which must not read the empty optional.
    const std::string from =
        !d.s.on ? tr("helper_ui.roams_from_where_you_start")
        : d.s.roam_centre
            ? i18n::fill_placeholders(tr("helper_ui.roams_from_x_y"), {{"x", d.s.roam_centre->first}, {"y", d.s.roam_centre->second}})
            : tr("helper_ui.roams_from_where_you_started");
    text_at(d, from, {k.a, 213, k.n}, kWhite);
  } else if (mode == 2) {
    // This mode depends on the skill in the basic slot. Without an area skill there the stepper is
    // inert and a red line giving the reason replaces the home line.
    const bool usable = helper::area_skill(s.skills[0]);
    const float s_w = wide_stepper(d, k.a, 169.2f, 70, i18n::fill_placeholders(tr("helper_ui.stack_stack"), {{"stack", s.stack}}),
                                   act(ActionKind::Stack, -1), act(ActionKind::Stack, 1), usable);
    text_at(d, tr("helper_ui.pulls_inside_range"), {k.a + s_w + 8, 177, k.n - s_w - 8}, kWhite);
    if (usable) wide_home_line(d, k);
    else text_at(d, tr("helper_ui.needs_an_area_skill_as"), {k.a, 213, k.n}, kRed);
  } else {
    text_at(d, tr("helper_ui.goes_where_the_party_leader"), {k.a, 177, k.n}, kWhite);
    text_at(d, tr("helper_ui.hunts_within_range_of_them"), {k.a, 213, k.n}, kWhite);
  }
}

// Shared by the hunting and obtaining tabs; `kind` decides which of the two ranges the steps of -1
// and 1 go to. The box is 82 high because the caller adds a check row beneath the range.
void wide_range_box(Draw& d, const Cols& k, std::uint8_t value, ActionKind kind) {
  table_frame(d, k.L, 41.2f, k.c, 82);
  text_at(d, tr("helper_ui.range"), {k.a, 57, k.n - 110}, kWhite);
  wide_stepper(d, k.L + k.c - 118, 49.2f, 40, std::to_string(value), act(kind, -1), act(kind, 1), true);
}

void wide_hunting_tab(Draw& d, const Cols& k) {
  const helper::Setup& s = d.s.setup;
  wide_range_box(d, k, s.hunt_range, ActionKind::Hunt);
  wide_check(d, k.a, 83.2f, k.n - 96, s.use_potion, tr("helper_ui.use_potion"), flag(FlagKey::Potion), true);
  wide_button(d, {k.L + k.c - 100, 85.2f, 90, 30}, tr("helper_ui.setting"), act(ActionKind::Setting, 0, 0), true);
  table_frame(d, k.L, 127.2f, k.c, 114);
  const std::uint8_t mode = helper::shown_mode(s);
  static constexpr std::array<const char*, 4> kModes{"helper_ui.stand", "helper_ui.roam", "helper_ui.gather", "helper_ui.follow"};
  // Four buttons share the inner width with three gaps of 6, hence the 18. An inner width of 152.2
  // gives buttons of 33.55.
  const float u = (k.n - 18) / 4;
  for (std::uint8_t i = 0; i < 4; ++i) {
    const Rect r{k.a + i * (u + 6), 133.2f, u, 30};
    ctl(d.p, button_picture(d.p, "newui_Bt_clearness_illusion.OZJ", r, ui::Source{0, 0, 38, 24}, 8), act(ActionKind::Mode, i));
    // The chosen mode is marked by four strips 1.5 thick, laid along the inside of the button's
    // edges at level 9, above its picture.
    if (i == mode)
      for (const Rect& edge : {Rect{r.x, r.y, r.w, 1.5f}, Rect{r.x, r.y + r.h - 1.5f, r.w, 1.5f}, Rect{r.x, r.y, 1.5f, r.h},
                               Rect{r.x + r.w - 1.5f, r.y, 1.5f, r.h}})
        d.p.fill(edge, kOrange, 9);
    text_at(d, tr(kModes[i]), {r.x, 141, r.w}, i == mode ? kOrange : kWhite, Justify::Centre);
  }
  wide_mode_lines(d, k, mode);
  table_frame(d, k.L, 245.2f, k.c, 80);
  wide_check(d, k.a, 251.2f, k.n, s.swing_when_dry, tr("helper_ui.attack"), flag(FlagKey::Swing), true);
  text_at(d, tr("helper_ui.attack_note"), {k.a + 30, 295, k.n - 30}, kGrey);

  table_frame(d, k.M, 41.2f, k.c, 347.8f);
  wide_skill_box(d, k.b, 47.2f, s.skills[0], 0, 0, in(d.s.greyed, s.skills[0]));
  text_at(d, tr("helper_ui.basic_skill"), {k.b + 54, 49, k.c - 74}, kOrange);
  // Only class code 2 is offered the combo check; for the others a line of explanation takes the
  // same place.
  if (d.s.class_code == 2) wide_check(d, k.b + 54, 65.2f, k.c - 74, s.combo, tr("helper_ui.combo_1_2_3"), flag(FlagKey::Combo), true);
  else text_at(d, tr("helper_ui.it_s_every_swing_or"), {k.b + 54, 72, k.c - 74}, kPaleGrey);
  const std::string delay = tr("helper_ui.delay");
  const float e = est(delay);
  // Slot 0 is the basic skill drawn above, so the activation skills start at 1, and i also indexes
  // the setup arrays and goes into the flags. Their blocks start at 110.2 and 218.2.
  for (std::uint8_t i = 1; i <= 2; ++i) {
    const float y = 110.2f + 108.0f * (i - 1);
    d.p.fill({k.b, y - 5, k.n, 1}, Color::linear_rgba(1, 1, 1, 0.122f), 8);
    wide_skill_box(d, k.b, y + 4, s.skills[i], 0, i, in(d.s.greyed, s.skills[i]));
    text_at(d, i18n::fill_placeholders(tr("helper_ui.activation_skill_k"), {{"k", i}}), {k.b + 54, y + 1.8f, k.c - 74}, kOrange);
    wide_check(d, k.b + 54, y + 18, e + 34, s.act_delay_on[i], delay, flag(FlagKey::Delay, i), true);
    wide_number_box(d, i == 1 ? "d1" : "d2", {k.b + 54 + e + 38, y + 20, 54, 30}, 45, 3);
    wide_check(d, k.b + 54, y + 56, k.c - 170, s.act_cond_on[i], tr("helper_ui.condition"), flag(FlagKey::Cond, i), true);
    wide_button(d, {k.M + k.c - 100, y + 58, 90, 30}, tr("helper_ui.setting"), act(ActionKind::Setting, 1, i), true);
  }
}

void wide_obtaining_tab(Draw& d, const Cols& k) {
  const helper::Setup& s = d.s.setup;
  // Picking everything overrides the finer choices: while it is on, the other checks, the
  // item-class rows and the name list are inert, though they still show their stored settings.
  const bool free = !s.pick_all;
  wide_range_box(d, k, s.pick_range, ActionKind::Pick);
  const std::string repair = tr("helper_ui.repair");
  wide_check(d, k.a, 83.2f, k.n, s.repair, repair, flag(FlagKey::Repair), true);
  const float e = est(repair) + 34;
  text_at(d, tr("helper_ui.mends_gear") + " " + tr("helper_ui.half_durability"), {k.a + e + 6, 93, k.n - e - 6}, kPaleGrey);
  table_frame(d, k.L, 127.2f, k.c, 114);
  struct PickCheck {
    bool on;
    const char* key;
    FlagKey flag;
  };
  const std::array<PickCheck, 6> picks{{{s.pick_jewels, "helper_ui.jewel_gem", FlagKey::Jewel},
                                        {s.pick_excellent, "helper_ui.excellent", FlagKey::Exc},
                                        {s.pick_ancient, "helper_ui.ancient", FlagKey::Set},
                                        {s.pick_pelk, "helper_ui.pelk", FlagKey::Pelk},
                                        {s.pick_named, "helper_ui.named_items", FlagKey::Extra},
                                        {s.pick_all, "helper_ui.pick_all", FlagKey::PickAll}}};
  // Two columns filled row by row: index 3 lands in the second column of the second row, at 167.2.
  // The pick-all check stays usable even when the rest is inert, as otherwise it could not be
  // turned off again.
  for (std::size_t i = 0; i < picks.size(); ++i)
    wide_check(d, k.a + (i % 2) * k.n / 2, 133.2f + 34.0f * (i / 2), k.n / 2 - 4, picks[i].on, tr(picks[i].key), flag(picks[i].flag),
               free || picks[i].flag == FlagKey::PickAll);

  // The item-class rows.
  table_frame(d, k.M, 41.2f, k.c, 172);
  // The least-level box starts 190 from the inner right edge and is 46 wide, so it ends 12 before
  // the first tick column, which begins at 132.
  const float v = k.r - 190;
  static constexpr std::array<std::pair<const char*, float>, 4> kHeads{
      {{"helper_ui.least", -1}, {"helper_ui.skill", 132}, {"helper_ui.luck", 88}, {"helper_ui.option", 44}}};
  for (const auto& [key, from_right] : kHeads) {
    // A negative offset marks the heading that belongs over the level box. The others are
    // distances from the right edge, and match the 44 wide tick columns below.
    const ui::At at = from_right < 0 ? ui::At{v - 4, 47.2f, 58} : ui::At{k.r - from_right, 47.2f, 44};
    text_at(d, tr(key), at, kPaleGrey, Justify::Centre, 0.85f);
  }
  static constexpr std::array<const char*, 4> kRows{"helper.weapons", "helper.armour_shields", "helper.wings", "helper.rings_pendants"};
  for (std::uint8_t q = 0; q < 4; ++q) {
    const float y = 61.2f + 36.0f * q;
    const helper::GearRow& row = s.gear_rows[q];
    // A row's level and ticks need the row itself switched on as well, whereas its own check needs
    // only `free`, so a row that is off can be turned on.
    const bool usable = row.on && free;
    wide_check(d, k.b, y, v - k.M - 16, row.on, tr(kRows[q]), flag(FlagKey::Row, q), free);
    if (q < 3) {
      if (usable) {
        wide_number_box(d, q == 0 ? "lv0" : q == 1 ? "lv1" : "lv2", {v, y + 2, 46, 30}, 37, 2);
      } else {
        // An inert row gets the box's picture and the number as plain text instead of a field, so
        // it cannot be typed in.
        tinted(d, "MacroUI/MacroUI_InputNumber.OZT", {v, y + 2, 46, 30}, std::nullopt, 8, true, kInert60);
        text_at(d, std::to_string(row.least), {v + 6, y + 9.8f, 36}, Color::linear_rgba(0.431f, 0.431f, 0.431f, 1));
      }
    }
    for (std::uint8_t j = 0; j < 3; ++j) {
      // Not each row has each tick: skill is offered for row 0 only, luck for rows 0 to 2, and
      // option for all four.
      if ((j == 0 && q != 0) || (j == 1 && q == 3)) continue;
      const bool set = j == 0 ? row.skill : j == 1 ? row.luck : row.option;
      // The 24 wide check is centred in its 44 wide column, which is where the 10 comes from. The
      // tick's flag carries row q and column j.
      const float x = k.r - 132 + 44.0f * j + 10;
      shaded(d, "newui_option_check.OZT", {x, y + 5, 24, 24}, check_cell(set), 8, !usable, kInert60, set);
      if (usable) ctl_area(d.p, {x, y, 24, 34}, flag(FlagKey::Tick, q, j));
    }
  }

  // The named items.
  table_frame(d, k.M, 217.2f, k.c, 171.8f);
  // The name list needs both its own check and pick-all off. This one condition governs the field,
  // the buttons, the selection and the scroll arrows.
  const bool list = s.pick_named && free;
  tinted(d, "MacroUI/MacroUI_InputString.OZT", {k.b, 225.2f, k.c - 178, 30}, std::nullopt, 8, !list, kInert50);
  if (list) d.p.field_box("name", {k.b + 6, 232.7f, k.c - 187, 15.6f}, 14, false, 9);
  wide_button(d, {k.M + k.c - 162, 225.2f, 72, 30}, tr("helper_ui.add"), act(ActionKind::Add), list);
  wide_button(d, {k.M + k.c - 86, 225.2f, 72, 30}, tr("helper_ui.delete"), act(ActionKind::Delete), list);
  d.p.fill({k.b, 259.2f, k.n - 44, 90}, Color::linear_rgba(0, 0, 0, 0.549f), 8);
  const std::size_t count = s.names.size();
  // Four names are visible. The offset is limited here so the window never starts past the last
  // full page: with 12 names an offset of 10 draws from 8, and with 4 or fewer it draws from 0.
  // The stored offset itself is not changed.
  const std::size_t first = std::min(d.s.ui.names_scroll, count > 4 ? count - 4 : 0);
  for (std::size_t j = 0; j < 4 && first + j < count; ++j) {
    // The selection and the Row action use the position in the whole list, not the visible line,
    // so they still mean the same name after scrolling.
    const std::size_t index = first + j;
    const float y = 260.2f + 22.0f * j;
    const bool selected = list && d.s.ui.selected_name == index;
    const engine::Entity row = d.p.fill({k.b + 1, y, k.n - 46, 22},
                                        selected ? Color::linear_rgba(0.314f, 0.314f, 0.627f, 0.627f) : engine::colors::transparent, 9);
    if (list) ctl(d.p, row, act(ActionKind::Row, static_cast<std::int32_t>(index)), false);
    text_at(d, s.names[index], {k.b + 6, 264 + 22.0f * j, k.n - 56}, list ? kWhite : kDim, Justify::Left, kScale, 10);
  }
  for (std::int32_t i = 0; i < 2; ++i) {
    const Rect r{k.r - 38, 259.2f + 46.0f * i, 38, 44};
    const engine::Entity e = d.p.fill(r, Color::linear_rgba(1, 1, 1, list ? 0.11f : 0.047f), 8);
    if (list) ctl(d.p, e, act(ActionKind::Scroll, i == 0 ? -1 : 1));
    text_at(d, i == 0 ? "^" : "v", {r.x, 272.8f + 46.0f * i, 38}, list ? kWhite : kDim, Justify::Centre, 1.4f);
  }
  text_at(d, i18n::fill_placeholders(tr("helper_ui.names_12_names"), {{"names", count}}), {k.b, 356, k.n}, kPaleGrey);
}

void wide_buff_tab(Draw& d, const Cols& k) {
  const helper::Setup& s = d.s.setup;
  // What the tab shows depends on the learned skills: any id from 29 to 37 brings the summon
  // controls, and id 26 the healing ones.
  const bool summon = std::any_of(d.s.learned.begin(), d.s.learned.end(), [](std::uint16_t x) { return x >= 29 && x <= 37; });
  const bool heal = in(d.s.learned, 26);
  table_frame(d, k.L, 41.2f, k.c, 127);
  text_at(d, tr("helper_ui.buffs_on_you"), {k.a, 49, k.n}, kGold);
  for (std::uint8_t i = 0; i < 3; ++i) wide_skill_box(d, k.a + 52.0f * i, 65.2f, s.buffs[i], 1, i, false);
  if (summon) {
    wide_skill_box(d, k.a + 172, 65.2f, s.summon_skill, 3, 0, false);
    // The remaining width goes negative on narrow panels: an inner width of 152.2 would leave
    // -71.8, so at least 40 is kept.
    text_at(d, tr("helper_ui.summon"), {k.a + 224, 84.5f, std::max(k.n - 224, 40.0f)}, kBlue);
    wide_check(d, k.a, 124.2f, k.n / 2 - 4, s.buff_summon, tr("helper_ui.buff_summon"), flag(FlagKey::BuffSummon), true);
    wide_check(d, k.a + k.n / 2, 124.2f, k.n / 2, s.auto_summon, tr("helper_ui.resummon"), flag(FlagKey::AutoSummon), true);
  } else {
    text_at(d, tr("helper_ui.cast_on_you_whenever_one"), {k.a, 134, k.n}, kPaleGrey);
  }
  table_frame(d, k.L, 172.2f, k.c, 80);
  // These two options edit one value: this one is lit for any value but 0, the next for 0, and
  // each sends the value it stands for.
  wide_option(d, k.a, 178.2f, k.n, s.recast_before_out != 0, tr("helper_ui.recast_before_they_run_out"), act(ActionKind::Recast, 1));
  const std::string every = tr("helper_ui.recast_every");
  const float e = est(every);
  wide_option(d, k.a, 212.2f, e + 34, s.recast_before_out == 0, every, act(ActionKind::Recast, 0));
  wide_number_box(d, "every", {k.a + e + 38, 214.2f, 54, 30}, 45, 3);
  text_at(d, "s", {k.a + e + 96, 222, 14}, kWhite);
  if (d.s.raven) {
    table_frame(d, k.L, 256.2f, k.c, 114);
    wide_check(d, k.a, 262.2f, k.n - 40, s.raven, tr("helper_ui.use_dark_raven"), flag(FlagKey::Raven), true);
    // The icon follows the raven's current command, not the order chosen below, limited to 3:
    // command 2 shows skill 122, and command 5 shows 123.
    skill_icon(d, static_cast<std::uint16_t>(120 + std::min<std::uint8_t>(d.s.raven_command, 3)), false, {k.L + k.c - 34, 264.2f, 24, 30}, 9);
    static constexpr std::array<const char*, 4> kOrders{"helper_ui.raven_basic", "helper_ui.raven_random", "helper_ui.raven_with_owner",
                                                        "helper_ui.raven_target"};
    for (std::uint8_t o = 0; o < 4; ++o)
      wide_option(d, k.a + (o % 2) * k.n / 2, 296.2f + 34.0f * (o / 2), k.n / 2, s.raven_order == o, tr(kOrders[o]),
                  act(ActionKind::Raven, o));
  }
  // Top and height of the party box. Without healing it starts at the top of the column. With it,
  // the self-heal box ends at 117.2, so the party box moves to 121.2 and grows by 32 to hold the
  // slider at p + 121.
  float p = 41.2f, h = 127;
  if (heal) {
    table_frame(d, k.M, 41.2f, k.c, 76);
    wide_check(d, k.b, 47.2f, k.n, s.heal_self, tr("helper_ui.heal_yourself"), flag(FlagKey::Heal), true);
    wide_slider(d, k.b, 85.2f, k.n - 56, s.heal_self_at, 2);
    p = 121.2f, h = 159;
  }
  table_frame(d, k.M, p, k.c, h);
  text_at(d, tr("helper_ui.party_buffs"), {k.b, p + 7.8f, k.n}, kLightGreen);
  for (std::uint8_t i = 0; i < 3; ++i) wide_skill_box(d, k.b + 52.0f * i, p + 24, s.party_buffs[i], 2, i, false);
  wide_check(d, k.b, p + 83, k.n / 2 - 4, s.party_buff, tr("helper_ui.buff_party"), flag(FlagKey::PartyBuff), true);
  if (heal) {
    wide_option(d, k.b + 172, p + 16, 70, s.party_ee == 0, "AE", act(ActionKind::Ee, 0));
    wide_option(d, k.b + 172, p + 51, 70, s.party_ee != 0, "EE", act(ActionKind::Ee, 1));
    wide_check(d, k.b + k.n / 2, p + 83, k.n / 2, s.heal_party, tr("helper_ui.heal_party_at"), flag(FlagKey::PartyHeal), true);
    wide_slider(d, k.b, p + 121, k.n - 56, s.heal_party_at, 3);
  }
}

// Reads the popup without testing it, so it may be called only while one is set; build_wide_layout
// checks that. An activation index above 2 draws just the title and the Back button.
void wide_popup(Draw& d, const Cols& k) {
  const auto [kind, i] = *d.s.ui.popup;
  const helper::Setup& s = d.s.setup;
  text_at(d, kind == 0 ? tr("helper_ui.auto_recovery") : i18n::fill_placeholders(tr("helper_ui.activation_skill_k_2"), {{"k", i}}),
          {k.L, 45.2f, k.R - k.L - 110}, kOrange, Justify::Left, 1.3f);
  // Back sends Setting with the popup's own kind and index, the same action the button that opens
  // it carries.
  text_button(d, "newui_Bt_clearness_illusion.OZJ", {k.M + k.c - 100, 41.2f, 100, 30}, tr("helper_ui.back"), 12,
              act(ActionKind::Setting, kind, i));
  if (kind == 0) {
    table_frame(d, k.L, 77.2f, k.c, 86);
    text_at(d, tr("helper_ui.drink_a_healing_potion"), {k.a, 85, k.n}, kGold);
    text_at(d, tr("helper_ui.when_life_falls_below"), {k.a, 105, k.n}, kWhite);
    wide_slider(d, k.a, 127.2f, k.n - 56, s.heal_potion_at, 0);
    table_frame(d, k.M, 77.2f, k.c, 86);
    text_at(d, tr("helper_ui.drink_a_mana_potion"), {k.b, 85, k.n}, kGold);
    text_at(d, tr("helper_ui.when_mana_falls_below"), {k.b, 105, k.n}, kWhite);
    wide_slider(d, k.b, 127.2f, k.n - 56, s.mana_potion_at, 1);
  } else if (i <= 2) {
    table_frame(d, k.L, 77.2f, k.c, 100);
    text_at(d, tr("helper_ui.use_it_when"), {k.a, 85, k.n}, kGold);
    wide_option(d, k.a, 101.2f, k.n, s.act_cond_kind[i] == 0, tr("helper_ui.a_monster_is_in_hunting"), act(ActionKind::Attacking, i, 0));
    wide_option(d, k.a, 135.2f, k.n, s.act_cond_kind[i] == 1, tr("helper_ui.a_monster_attacks_me"), act(ActionKind::Attacking, i, 1));
    table_frame(d, k.M, 77.2f, k.c, 100);
    text_at(d, tr("helper_ui.with_at_least"), {k.b, 85, k.n}, kGold);
    // The stored count is an index, shown with 2 added: 0 stands for at least 2 monsters and 3 for
    // at least 5.
    for (std::uint8_t j = 0; j < 4; ++j)
      wide_option(d, k.b + 62.0f * j, 101.2f, 60, s.act_cond_count[i] == j, std::to_string(j + 2), act(ActionKind::More, i, j));
    text_at(d, tr("helper_ui.monsters_near_me"), {k.b, 145, k.n}, kPaleGrey);
  }
}

// Drawn under each tab and under the popup. The cost lines get the space between Start and Reset
// with 6 units free on either side: they begin at L + 116 and end at R - 212.
void wide_bottom_row(Draw& d, const Cols& k) {
  static constexpr std::string_view kArt = "InGameShop/ingame_Bt03.OZT";
  text_button(d, kArt, {k.L, 396, 110, 30}, tr(d.s.on ? "helper_ui.stop" : "helper_ui.start"), 12, act(ActionKind::Play));
  // The state holds running time in minutes, and the cost lines take seconds.
  const auto [first, second] = helper_cost_lines(d.s.level, d.s.setup, d.s.golden, d.s.minutes * 60);
  d.p.commands.entity(d.p.plain_text(first, {k.L + 116, 396, k.R - k.L - 328}, kOrange, Justify::Centre, 9)).insert(canvas::FontScale{1.0f});
  d.p.commands.entity(d.p.plain_text(second, {k.L + 116, 413.3f, k.R - k.L - 328}, kGold, Justify::Centre, 9))
      .insert(canvas::FontScale{0.95f});
  text_button(d, kArt, {k.R - 206, 396, 100, 30}, tr("helper_ui.reset"), 12, act(ActionKind::Reset));
  text_button(d, kArt, {k.R - 100, 396, 100, 30}, tr("helper_ui.save"), 12, act(ActionKind::Save));
}

}  // namespace

// Sizes the picker for a number of entries. In a panel from 0 to 400, 20 entries give 6 columns
// and 4 rows, a grid 346 by 274 at x 27 and y 75.2. No entries counts as one, so the grid never
// has zero columns or rows.
PickerGrid wide_picker_grid(float x0, float x1, std::size_t entries) {
  const float w = x1 - x0;
  const std::size_t n = std::max<std::size_t>(entries, 1);
  // Clamped at 0 before the cast, because converting a negative float to an unsigned type is
  // undefined; a panel too narrow for a column then gets one.
  std::size_t columns = static_cast<std::size_t>(std::max(0.0f, std::floor((w - 60.0f) / 54.0f)));
  // No more columns than entries, so a short list makes a narrow grid that is still centred.
  columns = columns == 0 ? 1 : std::min(columns, n);
  const std::size_t rows = (n + columns - 1) / columns;
  PickerGrid g;
  // A cell is 48 by 57 with a gap of 6, which makes the steps 54 and 63. The last gap is dropped
  // and a margin of 14 added on both sides.
  g.columns = columns;
  g.width = 54.0f * columns - 6 + 28;
  g.height = 63.0f * rows - 6 + 28;
  g.x = std::round((x0 + x1) / 2 - g.width / 2);
  // Starts at 75.2, moves up when it would pass 393, where the lower frame begins, but never above
  // 35.2, the end of the tab strip. Five rows are 337 high and start at 56.
  g.y = std::max(35.2f, std::min(393.0f - g.height, 75.2f));
  return g;
}

// Draws the panel from the current state: the frame, then the popup or else the tab's content,
// then the bottom row and last the picker. An open popup hides the tab's content but leaves the
// tabs themselves in place.
void build_wide_layout(Draw& d, const WidePlacement& w) {
  const Cols k = cols_of(w);
  wide_frame(d, k, w.inset);
  if (d.s.ui.popup) wide_popup(d, k);
  else if (d.s.ui.tab == 0) wide_hunting_tab(d, k);
  else if (d.s.ui.tab == 1) wide_obtaining_tab(d, k);
  else wide_buff_tab(d, k);
  wide_bottom_row(d, k);
  if (!d.s.ui.picker) return;
  const std::uint8_t row = d.s.ui.picker->first;
  // The entries depend on the row alone; the slot matters only for which box is lit.
  const std::vector<std::uint16_t> entries = picker_entries(d.s, row);
  const PickerGrid g = wide_picker_grid(w.x0, w.x1, entries.size());
  // Every node of the picker stacks above the panel.
  d.p.on_top = true;
  d.p.fill({g.x, g.y, g.width, g.height}, Color::linear_rgba(0.039f, 0.031f, 0.024f, 0.92f), 28);
  // dx and dy are 0 or 1 and select the corner: 0 keeps the near edge, 1 moves the 14 unit piece
  // to the far one.
  for (const auto& [file, dx, dy] : {std::tuple{"newui_item_table01(L).OZT", 0.0f, 0.0f}, std::tuple{"newui_item_table01(R).OZT", 1.0f, 0.0f},
                                     std::tuple{"newui_item_table02(L).OZT", 0.0f, 1.0f}, std::tuple{"newui_item_table02(R).OZT", 1.0f, 1.0f}})
    d.p.image(file, {g.x + dx * (g.width - 14), g.y + dy * (g.height - 14), 14, 14}, 29);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    // Entries fill the grid row by row: with 6 columns, entry 8 stands in the third column of the
    // second row, 108 right of and 63 below the first.
    const float x = g.x + 14 + 54.0f * (e % g.columns), y = g.y + 14 + 63.0f * (e / g.columns);
    const engine::Entity box = button_picture(d.p, "newui_skillbox.OZJ", {x, y, 48, 57}, std::nullopt, 30);
    ctl(d.p, box, act(ActionKind::Choose, entries[e]));
    // Greying applies to row 0 only, as in the skill boxes, where the buff and summon rows pass
    // false.
    skill_icon(d, entries[e], row == 0 && in(d.s.greyed, entries[e]), {x + 11, y + 10, 26, 37}, 31);
  }
  // Reset because the Draw belongs to the caller, and whatever it draws next would otherwise stack
  // above the panel too.
  d.p.on_top = false;
}

}  // namespace orv::helper_ui::kit
