// The phone layout's pure parts: the line view's rows, the text faces, the speakers' colours, the
// chip strip, the typing row's mode, the saved-message buttons, the line budget, the coasting
// scroll and the banner's slide.
#include "chatwin/desktop/body.hpp"
#include "chatwin/phone/banner.hpp"
#include "chatwin/input/commands.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/phone/line_budget.hpp"
#include "chatwin/phone/line_view.hpp"
#include "chatwin/phone/phone_buttons.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "chatwin/phone/pinning.hpp"
#include "chatwin/phone/saved_tray.hpp"
#include "chatwin/desktop/sender_colour.hpp"
#include "chatwin/phone/sheet_gestures.hpp"
#include "chatwin/phone/sheet_motion.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "chatwin/phone/strip.hpp"
#include "chatwin/phone/typing_row.hpp"
#include "chatwin/views.hpp"
#include "chatwin/chatwin_rig.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "phone/phone.hpp"
#include "safe/safe_area.hpp"
#include "ui/components.hpp"
#include "ui/field_systems.hpp"
#include "ui/painter.hpp"
#include "canvas/canvas.hpp"
#include "chatwin/desktop/frame.hpp"
#include "ui/window_env.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

using namespace chatwin_test;
using orv::chatwin::ChatWin;

TEST(LineView, RowsHeadsAndTheirHeights) {
  std::vector<chat::ChatLine> store{line(0, "Bob", "one", 1000), line(0, "bob", "two", 1300), line(0, "Bob", "three", 1601),
                                    line(1, "Bob", "party", 1602), line(0, "[POST]", "Ysolde: axes", 1603), line(8, "Hero", "mine?", 1604)};
  std::vector<const chat::ChatLine*> lines;
  for (const auto& l : store) lines.push_back(&l);
  const auto laid = orv::chatwin::layout_rows(lines, "Hero", 330, 1e9f);
  ASSERT_EQ(laid.rows.size(), 6u);
  EXPECT_TRUE(laid.complete);
  // Newest first.
  EXPECT_TRUE(laid.rows[0].label.empty());
  EXPECT_FALSE(laid.rows[0].mine) << "our own System line is not drawn as ours";
  EXPECT_TRUE(laid.rows[1].label.empty()) << "a \"[\" sender is a plain row";
  EXPECT_TRUE(laid.rows[2].header) << "another channel: its own head";
  EXPECT_TRUE(laid.rows[3].header) << "301 s apart";
  EXPECT_FALSE(laid.rows[4].header) << "300 s apart, Bob and bob";
  EXPECT_TRUE(laid.rows[5].header);
  EXPECT_EQ(laid.rows[0].y, 8.0f);
  EXPECT_EQ(laid.rows[1].y, 8.0f + 12.0f + 20.0f);
  EXPECT_EQ(laid.rows[4].advance(), 4.0f + 22.0f + 16.0f);
  const auto none = orv::chatwin::layout_rows({}, "Hero", 330, 100);
  EXPECT_TRUE(none.complete);
  const auto cut = orv::chatwin::layout_rows(lines, "Hero", 330, 50);
  EXPECT_FALSE(cut.complete);

  // A long name widens the bubble so the name, 8 and the stamp fit.
  chat::ChatLine wide = line(0, "Wwwwwwwwwwwwww", "hi", 5);
  const auto one = orv::chatwin::layout_rows({&wide}, "Hero", 330, 1e9f);
  EXPECT_GE(one.rows[0].width, orv::chatwin::sender_label_width(one.rows[0]) + 8.0f);
}

// The line view keeps what the reader sees: lines that arrive while scrolled up add their rows'
// advances to the scroll, so an older line stays where it was on the screen; with no lines at all
// the whole (empty) content is known at once.
TEST(LineView, ArrivalsWhileScrolledUpLeaveTheShownLinesInPlace) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  rig.add_window(640, 480);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 0, 0, 400, 400);
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(rig.win().content_height, 0.0f);
  EXPECT_EQ(rig.win().scroll_limit, 0.0f);
  for (int i = 0; i < 40; ++i) rig.win().lines.push_back(line(8, "", "line " + std::to_string(i)));
  rig.win().scroll = 100.0f;
  rig.win().dirty = true;
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_FALSE(rig.win().content_height) << "the oldest line lies beyond the laid-out band";
  const auto bottom_of = [&](const std::string& text) -> std::optional<float> {
    for (auto [e, t, n] : rig.w.query<const engine::Text, const engine::Node>())
      if (t.text == text) return n.bottom.value;
    return std::nullopt;
  };
  const std::optional<float> before = bottom_of("line 30");
  ASSERT_TRUE(before);
  rig.win().lines.push_back(line(8, "", "new one"));
  rig.win().lines.push_back(line(8, "", "new two"));
  rig.win().arrived_while_up = 2;
  rig.win().dirty = true;
  rig.run(orv::chatwin::draw_chat_body);
  EXPECT_EQ(rig.win().scroll, 100.0f + 2.0f * (12.0f + 20.0f)) << "two plain rows of one line each";
  EXPECT_EQ(rig.win().arrived_while_up, 0u);
  EXPECT_EQ(bottom_of("line 30"), before) << "the shown line stays where it was";
}

TEST(LineView, EmojiBecomeFaces) {
  using orv::chatwin::faces_from_emoji;
  EXPECT_EQ(faces_from_emoji("hi \U0001F600\U0001F44D").text(), "hi :D(y)");
  EXPECT_EQ(faces_from_emoji("star \u2B50 flag \U0001F1E9\U0001F1EA!").text(), "star  flag !");
  EXPECT_EQ(faces_from_emoji("\u2764\uFE0F").text(), "<3");
  // A text without emoji is used as it is, not copied (a line past U+2000 included).
  for (const std::string plain : {"plain text", "plain é text", "dash \u2014 and \u2190 arrow"}) {
    const auto same = faces_from_emoji(plain);
    EXPECT_FALSE(same.made) << plain;
    EXPECT_EQ(same.text().data(), plain.data()) << plain;
  }
}

TEST(LineView, SpeakersColours) {
  using orv::chatwin::sender_colour;
  EXPECT_FALSE(sender_colour("", false, false, std::nullopt));
  const auto own = sender_colour("You", true, false, orv::ui::rgb255(255, 0, 0));
  EXPECT_EQ(own->label, engine::Color::srgb_u8(140, 200, 255)) << "our own colour (sRGB), whatever the name colour";
  EXPECT_EQ(sender_colour("Bob", false, true, std::nullopt)->label, engine::Color::srgb_u8(255, 225, 120));
  EXPECT_EQ(sender_colour("Bob", false, false, std::nullopt), sender_colour("BOB", false, false, std::nullopt));
  const auto dark = sender_colour("Bob", false, true, orv::ui::rgb255(40, 0, 0));
  EXPECT_EQ(dark->label, orv::ui::rgb255(40, 0, 0));
  EXPECT_EQ(dark->text, engine::Color::srgb_u8(255, 225, 120)) << "too dark on black for the text";
  EXPECT_NEAR(orv::chatwin::contrast_on_black(orv::ui::rgb255(255, 255, 255)), 21.0f, 0.01f);
}

// Over the phone's rows: one self-defence row per countdown that has its seconds, each a name
// spot without the toolkit's clicks; the "{unseen} new" pill only when scrolled up by more than
// one; the name menu held 8 inside the view, offering Unmute to a muted name in any letter case.
TEST(LineView, OverlaysSelfDefenceRowsTheNewLinesPillAndTheNameMenu) {
  using orv::chatwin::Hit;
  using orv::chatwin::HitKind;
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 10, 20, 400, 400);  // list top 76, list 280 high
  ChatWin& win = rig.win();
  win.self_defence = {{"Rogue", 100.0f}, {"Brute", 100.0f}, {"Extra", 100.0f}};
  win.self_defence_secs = {42, 7};
  win.unseen = 3;
  win.scroll = 1.0f;
  rig.run(orv::chatwin::draw_chat_body);
  std::map<std::string, orv::canvas::Virt> texts;
  const auto read = [&] {
    texts.clear();
    for (auto [e, text, rect] : rig.w.query<const engine::Text, const orv::canvas::Virt>()) texts[text.text] = rect;
  };
  const auto spots = [&](HitKind kind) {
    std::vector<std::tuple<Hit, orv::canvas::Virt, bool>> out;
    for (auto [e, h, rect] : rig.w.query<const Hit, const orv::canvas::Virt>())
      if (h.kind == kind) out.emplace_back(h, rect, rig.w.has<orv::ui::Clicks>(e));
    return out;
  };
  read();
  ASSERT_TRUE(texts.contains("You can hit back Rogue: 42 s"));
  ASSERT_TRUE(texts.contains("You can hit back Brute: 7 s"));
  EXPECT_NEAR(texts["You can hit back Brute: 7 s"].y0 - texts["You can hit back Rogue: 42 s"].y0, 24.0f, 1e-3f);
  EXPECT_NEAR(texts["You can hit back Rogue: 42 s"].y0, 76.0f + 4.2f, 1e-3f) << "centred in its band at the list's top";
  EXPECT_EQ(std::ranges::count_if(texts, [](const auto& t) { return t.first.find("Extra") != std::string::npos; }), 0)
      << "as many rows as the shorter list";
  const auto names = spots(HitKind::Name);
  ASSERT_EQ(names.size(), 2u);
  for (const auto& [h, rect, clicks] : names) {
    EXPECT_FALSE(clicks) << h.name;
    EXPECT_EQ(h.at.x, 22.0f);
    EXPECT_EQ(h.at.y, rect.y1) << "the band's bottom";
  }
  EXPECT_TRUE(spots(HitKind::NewLines).empty()) << "scrolled up by 1 exactly: no pill";

  win.scroll = 2.0f;
  win.name_menu = "bob";
  win.name_menu_at = {395.0f, 30.0f};
  rig.log().ignored = {"BOB"};
  win.dirty = true;
  rig.run(orv::chatwin::draw_chat_body);
  read();
  const auto pill = spots(HitKind::NewLines);
  ASSERT_EQ(pill.size(), 1u);
  EXPECT_FALSE(std::get<2>(pill[0]));
  EXPECT_FLOAT_EQ(std::get<1>(pill[0]).y0, 76.0f + 280.0f - 48.0f);
  EXPECT_FLOAT_EQ(std::get<1>(pill[0]).x1, 410.0f - 12.0f);
  EXPECT_TRUE(texts.contains("3 new"));
  const auto entries = spots(HitKind::MenuEntry);
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& [h, rect, clicks] : entries) {
    EXPECT_TRUE(clicks);
    EXPECT_EQ(h.name, "bob");
    EXPECT_FLOAT_EQ(rect.x1, 410.0f - 8.0f) << "the menu ends 8 inside the view";
  }
  EXPECT_TRUE(texts.contains("Unmute"));
  EXPECT_FALSE(texts.contains("Mute"));
}

TEST(Strip, ChipsSortedAndSized) {
  ChatWin w;
  w.views = {w.views[0], w.views[7], w.views[8], w.views[3]};  // All, #selling, #buying, Party
  orv::chatwin::open_whisper_thread(w, "Bob");
  std::swap(w.views[2], w.views[4]);  // All, #selling, Bob, Party, #buying
  w.current = 0;
  std::vector<std::string> order;
  for (const auto& c : orv::chatwin::strip_chips(w)) order.push_back(c.label);
  EXPECT_EQ(order, (std::vector<std::string>{"#selling", "#buying", "Bob", "All", "Party"}));
  orv::chatwin::Chip c{"A very long view label indeed", 1, {}, 150, false};
  EXPECT_LE(orv::chatwin::chip_width(c, false), 176.0f);
  EXPECT_TRUE(orv::chatwin::chip_label(c, false).ends_with("..."));
}

// The strip over the sheet's top: a chip per view in the sorted order, the current one gold, an
// unread count in a red pill; drawn again only when the window moves or the state asks, and
// cleared when the window closes; nothing at all on the desktop.
TEST(Strip, TheStripDrawsItsChipsAndRedrawsOnlyOnAChange) {
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE");
  Rig rig;
  rig.add_window(800, 450);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  const auto strip_nodes = [&] {
    std::vector<engine::Entity> out;
    for (auto [e, part] : rig.w.query<const orv::ui::Part>())
      if (part.pane == "chat_strip") out.push_back(e);
    return out;
  };
  rig.win().strip_dirty = true;
  rig.run(orv::chatwin::draw_chat_strip);
  EXPECT_TRUE(strip_nodes().empty()) << "the desktop has no strip";

  env.set("ORV_PHONE", "");
  ChatWin& win = rig.win();
  win.views = {win.views[0], win.views[7], win.views[3]};  // All, #selling, Party
  win.views[2].unread = 42;
  win.current = 0;
  win.strip_dirty = true;
  rig.run(orv::chatwin::draw_chat_strip);
  ASSERT_FALSE(strip_nodes().empty());
  EXPECT_FALSE(rig.win().strip_dirty);
  std::vector<std::pair<std::string, engine::Color>> labels;
  for (auto [e, text, colour] : rig.w.query<const engine::Text, const engine::TextColor>()) labels.emplace_back(text.text, colour.color);
  const auto colour_of = [&](const std::string& t) {
    const auto it = std::ranges::find_if(labels, [&](const auto& l) { return l.first == t; });
    return it == labels.end() ? std::optional<engine::Color>() : std::optional(it->second);
  };
  EXPECT_EQ(colour_of("All"), engine::Color::srgb_u8(24, 16, 6)) << "the current chip's dark label on gold";
  EXPECT_EQ(colour_of("Party"), engine::Color::srgb_u8(255, 255, 255)) << "a chip with unread lines";
  EXPECT_EQ(colour_of("42"), engine::Color::srgb_u8(255, 255, 255)) << "the count in its pill";
  EXPECT_TRUE(colour_of("#selling")) << "every view has its chip";
  std::size_t gold = 0, pills = 0;
  for (auto [e, back] : rig.w.query<const engine::BackgroundColor>()) {
    gold += back.color == engine::Color::srgb_u8(196, 154, 76);
    pills += back.color == engine::Color::srgb_u8(214, 64, 48);
  }
  EXPECT_EQ(gold, 1u);
  EXPECT_EQ(pills, 1u);

  const std::vector<engine::Entity> first = strip_nodes();
  rig.run(orv::chatwin::draw_chat_strip);
  EXPECT_EQ(strip_nodes(), first) << "nothing changed: nothing drawn again";
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 20, 50, 480, 340);
  rig.run(orv::chatwin::draw_chat_strip);
  EXPECT_NE(strip_nodes(), first) << "moved: drawn again";
  rig.w.resource_mut<orv::ui::Panes>().close("chat_win");
  rig.run(orv::chatwin::draw_chat_strip);
  EXPECT_TRUE(strip_nodes().empty()) << "closed: the strip goes";
}

// The input line's content keeps the end of a long line in sight: aligned to the end once the
// estimated width passes the field's laid-out width, to the start otherwise, on one line.
TEST(LineOverflow, TheLineAlignsToItsEndOnceWiderThanItsField) {
  Rig rig;
  engine::ComputedNode laid;
  laid.size = {300.0f, 44.0f};
  laid.inverse_scale_factor = 0.5f;  // 150 logical pixels
  const engine::Entity field = rig.w.spawn(orv::chatwin::LineField{}, engine::Node{}, laid);
  const engine::Entity text = rig.w.spawn(engine::Node{}, engine::Text{}, engine::TextLayout{}, engine::ChildOf{field});
  const auto justify = [&] { return rig.w.get<engine::Node>(field)->justify_content; };
  struct Case {
    std::string typed;
    engine::JustifyContent want;
  } cases[] = {
      {"", engine::JustifyContent::FlexStart},
      {std::string(8, 'W'), engine::JustifyContent::FlexStart},  // about 144.2
      {std::string(10, 'W'), engine::JustifyContent::FlexEnd},   // about 177.7
      {"short again", engine::JustifyContent::FlexStart},
  };
  for (const Case& c : cases) {
    rig.fields().set("chat_win", "line", c.typed);
    rig.run(orv::chatwin::fit_line_overflow);
    EXPECT_EQ(justify(), c.want) << c.typed;
  }
  EXPECT_EQ(rig.w.get<engine::TextLayout>(text)->linebreak, engine::LineBreak::NoWrap) << "the text stays on one line";
}

TEST(TypingRow, ModesByViewAndLevel) {
  ChatWin w;
  orv::chatwin::select_view(w, *orv::chatwin::find_channel_view(w, 4));
  EXPECT_EQ(orv::chatwin::typing_row_mode(w, 9), 1);
  EXPECT_EQ(orv::chatwin::typing_row_mode(w, 10), 0);
  orv::chatwin::select_view(w, *orv::chatwin::find_channel_view(w, 8));
  EXPECT_EQ(orv::chatwin::typing_row_mode(w, 99), 2);
  orv::chatwin::open_whisper_thread(w, "Bob");
  EXPECT_EQ(orv::chatwin::typing_row_mode(w, 1), 0);
  w.current = 99;
  w.post_channel = 5;
  EXPECT_EQ(orv::chatwin::typing_row_mode(w, 1), 1);
}

// Where the phone's sheet sits: the split column on a large screen, a sheet otherwise, a sheet
// that waits for the screen to turn on a small one, the keyboard's lift; and what the desktop
// never gets.
TEST(SheetPlace, SplitColumnSheetKeyboardAndTheWaitForTheTurn) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  orv::safe::set_split_column_width(0.0f);
  orv::safe::set_keyboard_height(0.0f);
  const orv::ui::WindowMetrics big{1920, 1080, 1.0f, {}}, small{800, 450, 1.0f, {}};
  const auto scale = [](const orv::ui::WindowMetrics& m) { return orv::ui::ui_canvas_fit(m, orv::ui::placement_env()).scale; };
  EXPECT_TRUE(orv::chatwin::split_wanted(big, 2));
  EXPECT_FLOAT_EQ(orv::chatwin::sheet_rect(big, true, 0).w * scale(big), 440.0f) << "0.3 x 1920 is held to 440";
  EXPECT_FLOAT_EQ(orv::chatwin::sheet_rect(big, false, 0).w * scale(big), 420.0f);
  EXPECT_FALSE(orv::chatwin::split_wanted(small, 2)) << "the short side is under 600";
  EXPECT_TRUE(orv::chatwin::split_wanted(small, 1));
  EXPECT_FALSE(orv::chatwin::split_wanted(big, 0));
  // A 300-pixel keyboard would leave the sheet 146 pixels: it keeps 150 below its top.
  EXPECT_FLOAT_EQ(orv::chatwin::sheet_rect(small, false, 300).h * scale(small), 150.0f);

  Rig rig;
  const engine::Entity w = rig.add_window(800, 450);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  rig.win().saved_open = true;
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_TRUE(rig.win().waiting_turn) << "a small screen held sideways";
  EXPECT_EQ(orv::safe::split_column_width(), 0.0f);
  // The keyboard comes up for the line: the row lifts and the saved-messages tray closes.
  rig.w.resource_mut<orv::canvas::Typing>().in_field = true;
  orv::phone::set_keyboard_shown(true);
  orv::safe::set_keyboard_height(300.0f);
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_GT(rig.win().lift, 0.0f);
  EXPECT_FALSE(rig.win().saved_open);
  orv::phone::set_keyboard_shown(false);
  orv::safe::set_keyboard_height(0.0f);
  rig.w.resource_mut<orv::canvas::Typing>().in_field = false;

  rig.w.get_mut<engine::Window>(w)->resolution.physical_width = 1920;
  rig.w.get_mut<engine::Window>(w)->resolution.physical_height = 1080;
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_FALSE(rig.win().waiting_turn);
  EXPECT_FLOAT_EQ(orv::safe::split_column_width(), 440.0f) << "published for the game's canvas";
  const auto rect = rig.w.resource<orv::ui::Panes>().rect_of("chat_win");
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->width() * orv::ui::primary_canvas_fit(rig.w).scale, 440.0f, 0.01f);

  // Closed while the search row is open: the search text goes with it.
  rig.win().find_open = true;
  rig.fields().set("chat_win", "find", "axes");
  rig.w.resource_mut<orv::ui::Panes>().close("chat_win");
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_FALSE(rig.win().find_open);
  EXPECT_TRUE(rig.fields().get("chat_win", "find").empty());
  EXPECT_EQ(orv::safe::split_column_width(), 0.0f);

  env.unset("ORV_PHONE");
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_EQ(rig.w.resource<orv::ui::Panes>().rect_of("chat_win"), orv::canvas::Virt::from_rect(8, 50, 480, 340)) << "the desktop's own place";
  EXPECT_EQ(orv::safe::split_column_width(), 0.0f);
}

// The phone layout with the chat window open as a sheet on a window of that size, placed once;
// no split column and no keyboard.
struct PhoneSheet {
  orv::test::ScopedEnv env;
  Rig rig;
  PhoneSheet(std::uint32_t width, std::uint32_t height) {
    env.set("ORV_PHONE", "");
    orv::safe::set_split_column_width(0.0f);
    orv::safe::set_keyboard_height(0.0f);
    rig.add_window(width, height);
    rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
    rig.run(orv::chatwin::place_chat_sheet);
  }
};

// The phone platform's keyboard slide, as stored, moves a lifted input row with the keyboard; a
// row at rest stays at rest, and once the slide ends the resting height stands.
TEST(SheetPlace, ALiftedRowRidesTheStoredKeyboardSlide) {
  PhoneSheet sheet(800, 450);
  Rig& rig = sheet.rig;
  EXPECT_EQ(orv::phone::sheet_slide_offset(0.0f), std::nullopt) << "nothing stored: no slide";

  // Halfway through a 10 s slide of a 300-pixel keyboard going down (eased: 37.5 pixels left).
  orv::phone::store_keyboard_slide({orv::phone::slide_clock() - 5.0, 300.0f, 0.0f, 10.0f});
  const std::optional<float> v = orv::phone::sheet_slide_offset(0.0f);
  ASSERT_TRUE(v);
  EXPECT_NEAR(*v, 37.5f, 0.5f);
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_FALSE(rig.win().riding) << "a row at rest does not ride";
  EXPECT_EQ(rig.win().ride, 0.0f);
  rig.win().ride = 120.0f;
  rig.run(orv::chatwin::place_chat_sheet);
  EXPECT_TRUE(rig.win().riding);
  EXPECT_LT(rig.win().ride, 40.0f) << "it follows the keyboard down";
  EXPECT_GE(rig.win().ride, 0.0f);

  orv::phone::store_keyboard_slide({orv::phone::slide_clock() - 1.0, 300.0f, 0.0f, 0.5f});
  orv::phone::store_keyboard_resting(0.0f);
  EXPECT_EQ(orv::phone::sheet_slide_offset(0.05f), std::optional<float>(0.0f)) << "ended: the resting height";
  orv::phone::store_keyboard_resting(std::nullopt);
  EXPECT_EQ(orv::phone::sheet_slide_offset(0.05f), std::nullopt);
}

// The sheet's two fields, the search field and the input line, show what is typed at 16 screen
// pixels (the toolkit's fields would draw at its canvas text size).
TEST(SheetFrame, TheSearchFieldAndTheInputLineTypeAtSixteenPixels) {
  PhoneSheet sheet(1600, 900);  // a canvas scale of 1.875
  Rig& rig = sheet.rig;
  rig.run(orv::chatwin::draw_chat_frame);
  rig.fields().set("chat_win", "find", "axe");
  rig.fields().set("chat_win", "line", "hello");
  rig.run(orv::ui::show_fields);
  const float canvas_px = orv::ui::primary_canvas_fit(rig.w).scale;
  std::map<std::string, float> pixels;
  for (auto [e, box, kids] : rig.w.query<const orv::ui::FieldBox, const engine::Children>()) {
    const engine::Entity text = kids[0];
    const auto* scale = rig.w.get<orv::canvas::FontScale>(text);
    ASSERT_TRUE(scale) << box.key;
    ASSERT_NE(rig.w.get<engine::Text>(text), nullptr) << box.key;
    pixels[std::string(box.key)] = scale->value * orv::ui::kTextSize * canvas_px;
    EXPECT_EQ(rig.w.get<engine::Text>(text)->text, box.key == "find" ? "axe" : "hello");
  }
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_NEAR(pixels["find"], 16.0f, 0.01f);
  EXPECT_NEAR(pixels["line"], 16.0f, 0.01f);
}

// The header's stacking, as the stack orders nodes (depth, then the order drawn): the sheet's
// inert spot at the close and search spots' depth 4 but drawn before them, so they take the taps;
// the close cross's bars and the magnifier at their buttons' depth 8, drawn after them.
TEST(SheetFrame, TheHeadersMarksAndSpotsLieOverTheSheetAndTheirButtons) {
  using orv::chatwin::Face;
  using orv::chatwin::Hit;
  using orv::chatwin::HitKind;
  PhoneSheet sheet(800, 450);
  Rig& rig = sheet.rig;
  rig.run(orv::chatwin::draw_chat_frame);
  const orv::canvas::Virt pane = *rig.w.resource<orv::ui::Panes>().rect_of("chat_win");
  struct Placed {
    std::int32_t z = 0;
    std::uint64_t drawn = 0;
    bool operator<(const Placed& o) const { return z != o.z ? z < o.z : drawn < o.drawn; }
  };
  const auto placed = [&](engine::Entity e) { return Placed{rig.w.get<engine::GlobalZIndex>(e)->value, rig.w.spawn_order(e)}; };
  std::optional<Placed> inert, close_spot, search_spot, close_button, search_button, ring;
  for (auto [e, h, rect] : rig.w.query<const Hit, const orv::canvas::Virt>(engine::Without<orv::chatwin::SearchPart>{})) {
    if (h.kind == HitKind::Inert && rect == pane) inert = placed(e);
    if (h.kind == HitKind::CloseView) close_spot = placed(e);
    if (h.kind == HitKind::OpenSearch) search_spot = placed(e);
  }
  for (auto [e, face] : rig.w.query<const Face>()) {
    if (face.hit.kind == HitKind::CloseView) close_button = placed(e);
    if (face.hit.kind == HitKind::OpenSearch) (rig.w.has<engine::BorderColor>(e) ? ring : search_button) = placed(e);
  }
  ASSERT_TRUE(inert && close_spot && search_spot && close_button && search_button && ring);
  EXPECT_EQ(inert->z, close_spot->z);
  EXPECT_EQ(search_spot->z, close_spot->z);
  EXPECT_LT(*inert, *close_spot);
  EXPECT_LT(*inert, *search_spot);
  EXPECT_EQ(close_button->z, close_spot->z + 4);
  EXPECT_EQ(ring->z, search_button->z);
  EXPECT_LT(*search_button, *ring);
  std::vector<Placed> marks;  // the cross's two bars and the magnifier's handle
  for (auto [e, turn, rect] : rig.w.query<const engine::UiTransform, const orv::canvas::Virt>(engine::Without<orv::chatwin::SearchPart>{}))
    if (turn.rotation != 0.0f && rect.y1 < pane.y0 + 56.0f) marks.push_back(placed(e));
  ASSERT_EQ(marks.size(), 3u);
  for (const Placed& m : marks) {
    EXPECT_EQ(m.z, close_button->z);
    EXPECT_LT(*close_button, m);
  }
}

// A tap on the game outside the phone's sheet puts it and its keyboard away; never within 0.4 s
// of its showing, never on the sheet itself, never while the chat line types.
TEST(TapOutside, PutsTheSheetAwayButNotTooSoonNorOnItself) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  orv::safe::set_split_column_width(0.0f);
  Rig rig;
  const engine::Entity w = rig.add_window(800, 450);
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  rig.at(10.0f);
  rig.run(orv::chatwin::place_chat_sheet);  // the sheet shows at 10 s, on the left
  rig.fields().focus = orv::ui::FieldKey("chat_win", "line");
  auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  const auto tap = [&](float x, float y, float t) {
    rig.at(t);
    rig.w.get_mut<engine::Window>(w)->cursor_position = glm::vec2(x, y);
    mouse.reset_all();
    mouse.press(engine::MouseButton::Left);
    rig.run(orv::chatwin::tap_outside_chat);
    return rig.w.resource<orv::ui::Panes>().is_open("chat_win");
  };
  EXPECT_TRUE(tap(600, 200, 10.3f)) << "0.3 s after it showed";
  EXPECT_TRUE(tap(200, 200, 11.0f)) << "on the sheet";
  rig.w.resource_mut<orv::canvas::Typing>().chat_typing = true;
  EXPECT_TRUE(tap(600, 200, 11.0f)) << "the chat line types";
  rig.w.resource_mut<orv::canvas::Typing>().chat_typing = false;
  EXPECT_FALSE(tap(600, 200, 11.0f));
  EXPECT_FALSE(mouse.just_pressed(engine::MouseButton::Left)) << "the game does not act on the tap";
  EXPECT_FALSE(rig.fields().focus);
}

// The phone sheet under a finger (the mouse stands in for it): taps, holds, drags, swipes and
// the pull that closes it, on a sheet placed on an 800 x 450 window.
struct Gestures : ::testing::Test {
  orv::test::ScopedEnv env;
  orv::test::LogCapture log;
  Rig rig;
  engine::Entity window;
  float X = 0, Y = 0, Wp = 0, R = 0;  // the sheet's left, top, width and the lines' bottom, in pixels
  float t = 1.0f;
  bool down = false;

  void SetUp() override {
    env.set("ORV_PHONE", "");
    orv::safe::set_split_column_width(0.0f);
    window = rig.add_window(800, 450);
    rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
    rig.at(t);
    rig.run(orv::chatwin::place_chat_sheet);
    const auto fit = orv::ui::primary_canvas_fit(rig.w);
    const auto r = *rig.w.resource<orv::ui::Panes>().rect_of("chat_win");
    X = r.x0 * fit.scale + fit.x, Y = r.y0 * fit.scale + fit.y, Wp = r.width() * fit.scale;
    R = Y + r.height() * fit.scale - 64.0f;
    // Mira's name where the last draw put it: 30..90 across, 40..56 above the lines' bottom.
    rig.win().name_areas = {{"Mira", 30, 40, 60, 16}};
  }
  // One frame `dt` later with the finger at (x, y), down or up.
  void frame(float x, float y, bool now_down, float dt = 0.05f) {
    t += dt;
    rig.at(t);
    rig.w.get_mut<engine::Window>(window)->cursor_position = glm::vec2(x, y);
    auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
    mouse.clear();
    if (now_down && !down) mouse.press(engine::MouseButton::Left);
    if (!now_down && down) mouse.release(engine::MouseButton::Left);
    down = now_down;
    rig.run(orv::chatwin::chat_sheet_gestures);
  }
  void tap(float x, float y, float moved = 0.0f) {
    frame(x, y, true);
    frame(x + moved, y, true);
    frame(x + moved, y, false);
  }
  std::string shown() { return rig.win().views[rig.win().current].label; }
};

TEST_F(Gestures, ATapOnANameWhispersOrInAThreadOpensItsMenu) {
  const float nx = X + 50, ny = R - 48;  // on Mira's name
  tap(nx, ny, 9.0f);
  EXPECT_EQ(shown(), "All") << "a move of 9 pixels is a drag, no tap";
  (void)orv::phone::take_keyboard_requests();
  tap(nx, ny, 7.0f);
  EXPECT_EQ(shown(), "Mira") << "a tap: her whisper thread";
  EXPECT_EQ(rig.fields().focus, orv::ui::FieldKey("chat_win", "line"));
  EXPECT_EQ(orv::phone::take_keyboard_requests().up, std::optional<std::string_view>("a name tapped: its whisper"));
  tap(nx, ny);
  EXPECT_EQ(rig.win().name_menu, std::optional<std::string>("Mira")) << "inside the thread the tap opens the name menu";
  rig.win().name_menu.reset();
  orv::chatwin::select_view(rig.win(), 0);
  frame(nx, ny, true);
  frame(nx, ny, true, 0.5f);  // held without a move
  EXPECT_EQ(rig.win().name_menu, std::optional<std::string>("Mira")) << "a long press: the name menu";
  EXPECT_EQ(log.count("chat: held on Mira's message: name menu"), 1);
  frame(nx, ny, false);
  EXPECT_EQ(shown(), "All") << "the release after a hold does not whisper";
  frame(nx, ny, true);
  frame(nx, ny, false);
  EXPECT_EQ(shown(), "All") << "no gesture starts while the name menu is open";
}

TEST_F(Gestures, SwipesSwitchViewsPastTheirShareOrWithAFlickAndThePullCloses) {
  orv::chatwin::select_view(rig.win(), 0);
  const float y = R - 150;
  const auto swipe = [&](float dx, float dt) {
    frame(X + Wp - 20, y, true);
    frame(X + Wp - 20 - dx / 2, y, true, dt);
    frame(X + Wp - 20 - dx, y, true, dt);
    frame(X + Wp - 20 - dx, y, false);
    for (int i = 0; i < 4; ++i) frame(0, 0, false);  // the switch lands after 0.12 s
  };
  swipe(0.2f * Wp, 0.5f);
  EXPECT_EQ(shown(), "All") << "a fifth of the width, slowly";
  EXPECT_EQ(log.count("chat: swipe let go at"), 1);
  swipe(0.3f * Wp, 0.5f);
  EXPECT_NE(shown(), "All") << "three tenths of the width";
  const std::string second = shown();
  swipe(0.2f * Wp, 0.05f);
  EXPECT_NE(shown(), second) << "a fifth with a flick";

  // The strip pulled down 100 pixels: the sheet closes 0.18 s later.
  frame(X + 40, Y + 20, true);
  frame(X + 40, Y + 70, true, 0.3f);
  frame(X + 40, Y + 120, true, 0.3f);
  frame(X + 40, Y + 120, false);
  EXPECT_TRUE(rig.w.resource<orv::ui::Panes>().is_open("chat_win"));
  frame(0, 0, false, 0.2f);
  EXPECT_FALSE(rig.w.resource<orv::ui::Panes>().is_open("chat_win"));
  EXPECT_EQ(log.count("chat: sheet closed"), 1);
}

TEST_F(Gestures, DragsReadTheLinesBackWithARubberBandAndTheWheelStepsThem) {
  const float x = X + 100;
  // Down by 200 with a flick: read back 200, coasting on upward.
  frame(x, Y + 60, true);
  frame(x, Y + 160, true);
  frame(x, Y + 260, true);
  frame(x, Y + 260, false);
  EXPECT_FLOAT_EQ(rig.win().scroll, 200.0f);
  EXPECT_GT(rig.win().scroll_speed, 1000.0f);

  // Wheel steps up over the lines, each from the last step's target.
  rig.win().scroll_speed = 0.0f;
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 1.0f, window});
  frame(x, Y + 80, false);
  EXPECT_EQ(rig.win().scroll_to, std::optional<float>(266.0f));
  rig.w.update_messages();
  rig.w.update_messages();
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 3.0f, window});
  frame(x, Y + 80, false);
  EXPECT_EQ(rig.win().scroll_to, std::optional<float>(332.0f)) << "one step whatever the amount";
  rig.w.update_messages();
  rig.w.update_messages();
  rig.win().scroll_to.reset();
  rig.win().scroll = 0.0f;

  // Up by 300 past the newest line: 80 (1 - e^-1.25) past it, and back once let go.
  frame(x, R - 20, true);
  frame(x, R - 320, true);
  EXPECT_NEAR(rig.win().scroll, -80.0f * (1.0f - std::exp(-1.25f)), 0.01f);
  frame(x, R - 320, true, 0.2f);
  frame(x, R - 320, false);
  EXPECT_EQ(rig.win().scroll_speed, 0.0f) << "a finger at rest has no speed";
  rig.w.resource_mut<engine::Time>().delta_secs = 0.05f;
  for (int i = 0; i < 40; ++i) frame(0, 0, false);
  EXPECT_EQ(rig.win().scroll, 0.0f);
}

TEST_F(Gestures, AfterTheFirstTouchTheMouseNoLongerActs) {
  engine::Touches touches;
  touches.active.push_back(engine::Touch{1, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}});
  rig.w.insert_resource(touches);
  frame(0, 0, false);
  rig.w.insert_resource(engine::Touches{});
  frame(0, 0, false);
  EXPECT_TRUE(rig.win().touch_seen);
  tap(X + 50, R - 48);  // on Mira's name, with the mouse
  EXPECT_EQ(shown(), "All");
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 1.0f, window});
  frame(X + 100, Y + 80, false);
  EXPECT_FALSE(rig.win().scroll_to) << "nor does the wheel";
}

TEST_F(Gestures, InTheUprightChatViewThePulledSheetStays) {
  struct ChatViewOff {
    ~ChatViewOff() { orv::upright::swap_chat_view(false); }
  } restore;
  orv::upright::swap_chat_view(true);
  frame(X + 40, Y + 20, true);
  frame(X + 40, Y + 70, true, 0.3f);
  frame(X + 40, Y + 120, true, 0.3f);
  frame(X + 40, Y + 120, false);
  frame(0, 0, false, 0.2f);
  EXPECT_TRUE(rig.w.resource<orv::ui::Panes>().is_open("chat_win")) << "only the chat view's X closes it";
  EXPECT_EQ(log.count("px: stays (the upright chat view: only its X leaves)"), 1);
  EXPECT_EQ(log.count("chat: sheet closed"), 0);
}

// The dot on the phone's chat key counts the unread lines of the threads, Party and Guild while
// the sheet is closed; nothing for the public channels, nothing while it is open.
TEST(KeyDot, CountsUnreadPrivateLinesWhileTheSheetIsClosed) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  rig.add_window(800, 450);
  ChatWin& w = rig.win();
  orv::chatwin::open_whisper_thread(w, "Mira");
  orv::chatwin::select_view(w, 0);
  w.views[*orv::chatwin::find_thread(w, "Mira")].unread = 3;
  w.views[*orv::chatwin::find_channel_view(w, 1)].unread = 2;
  w.views[*orv::chatwin::find_channel_view(w, 4)].unread = 7;
  const auto dot = [&]() -> std::pair<std::string, bool> {
    rig.run(orv::chatwin::chat_key_dot);
    rig.run(orv::chatwin::chat_key_dot);  // the first run makes the dot, the next fills it
    for (auto [e, d] : rig.w.query<const orv::chatwin::ChatDot>()) {
      const auto* kids = rig.w.get<engine::Children>(e);
      const std::string text = kids && !kids->empty() ? rig.w.get<engine::Text>((*kids)[0])->text : std::string();
      return {text, *rig.w.get<engine::Visibility>(e) != engine::Visibility::Hidden};
    }
    return {"", false};
  };
  EXPECT_EQ(dot(), (std::pair<std::string, bool>{"5", true}));
  w.views[*orv::chatwin::find_channel_view(w, 2)].unread = 95;
  EXPECT_EQ(dot(), (std::pair<std::string, bool>{"99+", true}));
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 8, 50, 480, 340);
  EXPECT_FALSE(dot().second) << "the sheet is open";
}

// The phone's typing row as time passes: a note goes after 2.5 s, the counter shows the bytes
// left once 10 or fewer remain, and a view that takes no typing lets the keyboard go.
TEST(TypingRow, TheNoteExpiresTheCounterCountsAndAShutRowLetsTheKeyboardGo) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  const engine::Entity counter = rig.w.spawn(orv::chatwin::Counter{}, engine::Text{}, engine::TextColor{});
  const engine::Entity note = rig.w.spawn(orv::chatwin::Note{}, engine::Visibility::Hidden);
  const auto run_at = [&](float t) {
    rig.at(t);
    rig.run(orv::chatwin::update_typing_row);
  };
  rig.win().note = std::pair<std::string, float>{"Saved", 1.0f};
  run_at(3.4f);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(note), engine::Visibility::Inherited);
  run_at(3.6f);
  EXPECT_FALSE(rig.win().note);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(note), engine::Visibility::Hidden);

  struct Left {
    std::size_t typed;
    std::string shown;
  };
  for (const Left& c : {Left{45, ""}, Left{50, "10"}, Left{52, "8"}, Left{60, "0"}}) {
    rig.win().line_len = c.typed;
    run_at(4.0f);
    EXPECT_EQ(rig.w.get<engine::Text>(counter)->text, c.shown) << c.typed << " bytes typed in General";
  }

  rig.w.resource_mut<orv::canvas::Stats>().level = 5;
  rig.fields().focus = orv::ui::FieldKey("chat_win", "line");
  (void)orv::phone::take_keyboard_requests();
  orv::chatwin::select_view(rig.win(), *orv::chatwin::find_channel_view(rig.win(), 4));
  run_at(5.0f);
  EXPECT_EQ(rig.win().row_mode, 1) << "posting opens at level 10";
  EXPECT_FALSE(rig.fields().focus);
  EXPECT_EQ(orv::phone::take_keyboard_requests().down, std::optional<std::string_view>("the view takes no typing"));
}

// The sheet's parts as they move: the entry slide, the wait for the turn a window below, the
// keyboard's lift by part kind, the banner left where it is; and the pinned head of a long run.
TEST(Motion, TheSheetSlidesInWaitsBelowRidesTheKeyboardAndPinsItsHead) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  Rig rig;
  rig.add_window(800, 450);
  const engine::Entity body = rig.w.spawn(orv::ui::Part("chat_body"));
  const engine::Entity banner = rig.w.spawn(orv::ui::Part("chat_banner"));
  const engine::Entity row = rig.w.spawn(orv::chatwin::Ride{2, 0});
  const engine::Entity middle = rig.w.spawn(orv::chatwin::Ride{4, 0});
  const engine::Entity lines = rig.w.spawn(orv::chatwin::Ride{3, 100}, orv::canvas::Virt::from_rect(0, 50, 200, 100));
  const auto y_of = [&](engine::Entity e) {
    const auto* t = rig.w.get<engine::UiTransform>(e);
    return t ? t->translation.y.value : 0.0f;
  };
  const auto move_at = [&](float t) {
    rig.at(t);
    rig.run(orv::chatwin::move_chat_sheet);
  };
  rig.win().shown_at = 10.0f;
  move_at(10.11f);
  EXPECT_EQ(y_of(body), 4.0f) << "32 x 0.5^3 below its place";
  move_at(10.22f);
  EXPECT_EQ(y_of(body), 0.0f);
  rig.win().waiting_turn = true;
  move_at(11.0f);
  EXPECT_EQ(y_of(body), 450.0f) << "a window's height below";
  EXPECT_EQ(y_of(banner), 0.0f) << "the banner stays while the sheet waits below";
  rig.win().waiting_turn = false;
  rig.win().ride = 200.0f;
  const engine::Entity chips = rig.w.spawn(orv::chatwin::Ride{0, 0});
  const engine::Entity content = rig.w.spawn(orv::chatwin::Ride{1, 0});
  rig.win().chips_scroll = 40.0f;
  rig.win().swipe_offset = 5.0f;
  rig.win().scroll = 30.0f;
  rig.win().drawn_span[0] = 10.0f;
  move_at(12.0f);
  EXPECT_EQ(rig.w.get<engine::UiTransform>(chips)->translation.x.value, -40.0f) << "the chips slide by the strip's scroll";
  EXPECT_EQ(y_of(chips), 0.0f);
  EXPECT_EQ(rig.w.get<engine::UiTransform>(content)->translation.x.value, 5.0f) << "the lines follow the swipe";
  EXPECT_EQ(y_of(content), 20.0f) << "and the scroll since the last draw";
  EXPECT_EQ(y_of(body), 0.0f);
  EXPECT_EQ(y_of(row), -200.0f);
  EXPECT_EQ(y_of(middle), -100.0f);
  const float s = orv::ui::primary_canvas_fit(rig.w).scale;
  EXPECT_NEAR(rig.w.get<orv::canvas::Virt>(lines)->height(), std::max(100.0f - 200.0f / s, 0.0f), 0.01f);
  EXPECT_EQ(y_of(banner), 0.0f) << "the banner keeps its own place";

  const engine::Entity name = rig.w.spawn(orv::chatwin::Sticky{1}, engine::Text{}, engine::TextColor{}, engine::Visibility::Hidden);
  const engine::Entity stamp = rig.w.spawn(orv::chatwin::Sticky{2}, engine::Text{}, engine::Node{}, engine::Visibility::Hidden);
  rig.win().lines_height = 300.0f;
  rig.win().sender_groups = {{"WWWWWWWWWW", engine::colors::white, "12:00", 100.0f, 400.0f}};
  rig.run(orv::chatwin::pin_chat_head);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(name), engine::Visibility::Inherited) << "the run's head is out of view: pinned";
  EXPECT_EQ(rig.w.get<engine::Text>(name)->text, "WWWWWWWWWW");
  EXPECT_EQ(rig.w.get<engine::Text>(stamp)->text, "12:00");
  EXPECT_NEAR(rig.w.get<engine::Node>(stamp)->left.value, 10 * 944 * 0.01f * 13.0f / 9.0f + 32.0f, 0.05f);
  rig.win().scroll = 200.0f;  // its head back in view
  rig.run(orv::chatwin::pin_chat_head);
  EXPECT_EQ(*rig.w.get<engine::Visibility>(name), engine::Visibility::Hidden);
}

TEST(LineBudget, CutsWholeCharactersToWhatTheWireTakes) {
  EXPECT_EQ(orv::chatwin::cut_to_bytes(std::string(61, 'a'), 60).size(), 60u);
  EXPECT_EQ(orv::chatwin::cut_to_bytes(std::string(59, 'a') + "é", 60).size(), 59u);
  Rig rig;
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE");
  orv::chatwin::select_view(rig.win(), *orv::chatwin::find_channel_view(rig.win(), 4));
  rig.fields().set("chat_win", "line", std::string(50, 'x'));
  rig.run(orv::chatwin::keep_line_in_budget);
  EXPECT_EQ(rig.fields().get("chat_win", "line").size(), 43u) << "after \"/post [#selling] \"";
  env.set("ORV_PHONE", "");
  rig.fields().set("chat_win", "line", "hi \U0001F642");
  rig.run(orv::chatwin::keep_line_in_budget);
  EXPECT_EQ(rig.fields().get("chat_win", "line"), "hi :)");
  EXPECT_EQ(rig.win().line_len, 5u);
  EXPECT_NEAR(orv::chatwin::line_width_estimate(std::string(10, 'W')), 177.7f, 0.1f);
}

struct SavedButtons : ::testing::Test {
  Rig rig;
  orv::test::ScopedEnv env;
  void SetUp() override { env.set("ORV_PHONE", "").unset("ORV_POST_NOWAIT"); }
  void press(orv::chatwin::HitKind kind, int value = 0) {
    const engine::Entity e = rig.w.spawn(orv::chatwin::hit(kind, value), engine::Interaction::Pressed);
    rig.run(orv::chatwin::phone_chat_buttons);
    rig.w.despawn(e);
  }
  std::string note() { return rig.win().note ? rig.win().note->first : std::string(); }
};

TEST_F(SavedButtons, SaveTypedKeepsTheRules) {
  using orv::chatwin::HitKind;
  auto& slots = rig.w.resource_mut<orv::chat::Macros>().texts;
  for (std::size_t i = 0; i < 5; ++i) slots[i] = "m" + std::to_string(i);
  rig.fields().set("chat_win", "line", "  ");
  press(HitKind::SaveTyped);
  EXPECT_EQ(note(), "Type the message first, then save it.");
  rig.fields().set("chat_win", "line", " /trade ");
  press(HitKind::SaveTyped);
  EXPECT_EQ(note(), "Commands can't be saved.");
  rig.fields().set("chat_win", "line", "hello");
  press(HitKind::SaveTyped);
  EXPECT_EQ(note(), "5 saved: delete one first.");
  press(HitKind::ChangeSaved, 7);
  EXPECT_EQ(rig.win().editing_saved, 7u);
  rig.fields().set("chat_win", "line", "changed");
  press(HitKind::SaveTyped);
  EXPECT_EQ(rig.w.resource<orv::chat::Macros>().texts[7], "changed");
  EXPECT_EQ(test::read_text(rig.dir / "macro.txt"), "m0\nm1\nm2\nm3\nm4\n\n\nchanged\n\n");
}

TEST_F(SavedButtons, PostingTwiceWithin4SecondsWaits) {
  using orv::chatwin::HitKind;
  rig.w.resource_mut<orv::chat::Macros>().texts[2] = "lfg";
  rig.at(50.0f);
  orv::chatwin::open_whisper_thread(rig.win(), "Mira");
  press(HitKind::PostSaved, 2);
  rig.at(52.5f);
  press(HitKind::PostSaved, 2);
  const auto said = rig.messages<orv::chat::Said>();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].to, std::string("Mira"));
  EXPECT_EQ(note(), "You can post it again in 2 s.");
  press(HitKind::ChangeSaved, 2);
  press(HitKind::DeleteSaved, 2);
  EXPECT_FALSE(rig.win().editing_saved) << "deleting the slot being changed ends the change";
}

// The search row's buttons: opening gives the search field the keyboard (and shuts the tray),
// the scope chip flips the scope and redraws, closing empties the field and lets the keyboard go;
// the tray's button shuts a change in progress. Without the phone layout none of them acts.
TEST_F(SavedButtons, SearchAndTrayButtons) {
  using orv::chatwin::HitKind;
  const orv::ui::FieldKey find("chat_win", "find");
  orv::phone::take_keyboard_requests();
  rig.win().saved_open = true;
  press(HitKind::OpenSearch);
  EXPECT_TRUE(rig.win().find_open);
  EXPECT_FALSE(rig.win().saved_open);
  EXPECT_EQ(rig.fields().focus, find);
  EXPECT_EQ(orv::phone::take_keyboard_requests().up, std::string_view("the search opened"));
  rig.win().unseen = 4;
  rig.win().dirty = false;
  press(HitKind::SearchScope);
  EXPECT_TRUE(rig.win().find_every_channel);
  EXPECT_EQ(rig.win().unseen, 0u);
  EXPECT_TRUE(rig.win().dirty);
  rig.fields().set("chat_win", "find", "axe");
  press(HitKind::CloseSearch);
  EXPECT_FALSE(rig.win().find_open);
  EXPECT_EQ(rig.fields().get("chat_win", "find"), "");
  EXPECT_FALSE(rig.fields().focus);
  EXPECT_EQ(orv::phone::take_keyboard_requests().down, std::string_view("the search closed"));
  press(HitKind::ChangeSaved, 3);
  press(HitKind::Saved);
  EXPECT_TRUE(rig.win().saved_open);
  press(HitKind::Saved);
  EXPECT_FALSE(rig.win().editing_saved) << "closing the tray ends the change";

  env.unset("ORV_PHONE");
  press(HitKind::OpenSearch);
  press(HitKind::Saved);
  EXPECT_FALSE(rig.win().find_open);
  EXPECT_FALSE(rig.win().saved_open);
}

TEST(Motion, CoastingSpringsBackAndTheBannerSlides) {
  float pos = -100.0f, speed = 0.0f;
  std::optional<float> target;
  for (int i = 0; i < 200; ++i) orv::chatwin::coast(pos, speed, target, true, 500.0f, 1.0f / 60.0f);
  EXPECT_EQ(pos, 0.0f);
  target = 300.0f;
  for (int i = 0; i < 200; ++i) orv::chatwin::coast(pos, speed, target, true, 500.0f, 1.0f / 60.0f);
  EXPECT_EQ(pos, 300.0f);
  EXPECT_FALSE(target);
  EXPECT_NEAR(orv::chatwin::rubber_band(300.0f), 57.0f, 0.5f);
  EXPECT_EQ(orv::chatwin::banner_offset(0.0f), -96.0f);
  EXPECT_EQ(orv::chatwin::banner_offset(1.0f), 0.0f);
  EXPECT_NEAR(orv::chatwin::banner_offset(4.75f), -96.0f, 0.01f);
}

TEST(Tray, ShowsTheFirstFiveSavedOnly) {
  std::array<std::string, 10> slots{};
  slots[1] = "a";
  slots[4] = "b";
  slots[7] = "c";
  EXPECT_EQ(orv::chatwin::saved_slots_shown(slots, 0, 5), (std::vector<std::size_t>{1, 4}));
}

// The tray in the phone layout: the hint and "Save what you typed" when nothing is saved (140 px
// high), a row per saved message among the first five, the one being changed in gold over "Save
// changes"; a row that takes no typing hides it, logged once. The desktop never draws it.
TEST(Tray, DrawnWithItsRowsAndHiddenOnceWhenTheRowTakesNoTyping) {
  using orv::chatwin::Hit;
  using orv::chatwin::HitKind;
  orv::test::ScopedEnv env;
  orv::test::LogCapture log;
  Rig rig;
  rig.w.resource_mut<orv::ui::Panes>().open("chat_win", 10, 20, 400, 400);
  rig.win().saved_open = true;
  const auto tray = [&] {
    std::vector<engine::Entity> out;
    for (auto [e, part] : rig.w.query<const orv::ui::Part>())
      if (part.pane == "chat_tray") out.push_back(e);
    return out;
  };
  const auto colour_of = [&](const std::string& t) {
    for (auto [e, text, colour] : rig.w.query<const engine::Text, const engine::TextColor>())
      if (text.text == t) return std::optional(colour.color);
    return std::optional<engine::Color>();
  };
  env.unset("ORV_PHONE");
  rig.run(orv::chatwin::draw_saved_tray);
  EXPECT_TRUE(tray().empty()) << "the desktop has no tray";

  env.set("ORV_PHONE", "");
  rig.run(orv::chatwin::draw_saved_tray);
  std::optional<orv::canvas::Virt> box;
  for (auto [e, h, rect, part] : rig.w.query<const Hit, const orv::canvas::Virt, const orv::ui::Part>())
    if (h.kind == HitKind::Inert && part.pane == "chat_tray") box = rect;
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->height(), 140.0f) << "48 for the hint's row, 40 + 52";
  EXPECT_FLOAT_EQ(box->y1, 420.0f - 72.0f);
  EXPECT_TRUE(colour_of("Type a message, then save it here."));
  EXPECT_TRUE(colour_of("Save what you typed"));

  auto& slots = rig.w.resource_mut<orv::chat::Macros>().texts;
  slots[1] = "hi all";
  slots[4] = "lfg";
  slots[7] = "never listed";
  rig.win().editing_saved = 4;
  rig.run(orv::chatwin::draw_saved_tray);
  EXPECT_EQ(log.count("chat: saved messages shown (2 of 5)"), 1);
  std::vector<std::int32_t> posted;
  for (auto [e, h] : rig.w.query<const Hit>())
    if (h.kind == HitKind::PostSaved) posted.push_back(h.value);
  std::ranges::sort(posted);
  EXPECT_EQ(posted, (std::vector<std::int32_t>{1, 4}));
  EXPECT_FALSE(colour_of("never listed"));
  EXPECT_EQ(colour_of("lfg"), engine::Color::srgb_u8(255, 200, 50)) << "the slot being changed";
  EXPECT_EQ(colour_of("hi all"), engine::Color::srgb_u8(230, 220, 200));
  EXPECT_TRUE(colour_of("Save changes"));

  rig.win().row_mode = 2;
  rig.run(orv::chatwin::draw_saved_tray);
  rig.run(orv::chatwin::draw_saved_tray);
  EXPECT_TRUE(tray().empty());
  EXPECT_EQ(log.count("chat: saved messages hidden"), 1);
}

// In the upright layout the chat view's parts are pinned to the top, new ones as they come; off
// again, exactly the nodes pinned here lose the pin.
TEST(UprightPinning, TheChatViewsPartsArePinnedWhileUprightAndOnlyTheyAreUnpinned) {
  engine::World world;
  const engine::Entity body = world.spawn(orv::ui::Part{"chat_body"});
  const engine::Entity bag = world.spawn(orv::ui::Part{"bag"});
  const engine::Entity own = world.spawn(orv::canvas::PinTop{});  // the HUD's own pin
  orv::safe::set_portrait_layout(true);
  world.run_system(orv::chatwin::pin_chat_view_upright);
  EXPECT_TRUE(world.has<orv::canvas::PinTop>(body));
  EXPECT_FALSE(world.has<orv::canvas::PinTop>(bag));
  const engine::Entity banner = world.spawn(orv::ui::Part{"chat_banner"});
  world.run_system(orv::chatwin::pin_chat_view_upright);
  EXPECT_TRUE(world.has<orv::canvas::PinTop>(banner)) << "a part that comes later is pinned too";
  orv::safe::set_portrait_layout(false);
  world.run_system(orv::chatwin::pin_chat_view_upright);
  for (engine::Entity e : {body, banner}) {
    EXPECT_FALSE(world.has<orv::canvas::PinTop>(e));
    EXPECT_FALSE(world.has<orv::chatwin::HerePinned>(e));
  }
  EXPECT_TRUE(world.has<orv::canvas::PinTop>(own)) << "a pin this module did not give stays";
}

}  // namespace
