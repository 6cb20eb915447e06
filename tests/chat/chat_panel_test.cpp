// The chat panel's nodes, its buttons and tooltip, the two fields (click, view window, caret,
// colours), the chat box (which lines show, the frame, colours, hover and right click, the
// wheel), and the touch keys' rectangles.
#include "actors/names/marks.hpp"
#include "canvas/canvas.hpp"
#include "caret/caret_nodes.hpp"
#include "chat/chat_box.hpp"
#include "chat/chat_fields.hpp"
#include "chat/chat_panel.hpp"
#include "chat/covered_areas.hpp"
#include "chat/notice_ring.hpp"
#include "chat/phone_chat.hpp"
#include "chat_rig.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "phone/phone.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <vector>

namespace {

using namespace orv;
using chat::ChatKind;

// GoogleTest builds a fresh fixture for each test, so the world, the log and the panel's nodes
// start new and no state carries over. A test sets components or resources by hand, runs one
// system through the rig and then reads the nodes back.
struct Panel : testing::Test {
  chat_test::ChatRig rig;
  engine::Entity window;
  void SetUp() override {
    engine::Window w;
    // The tests pass pointer positions in the same numbers as the canvas rectangles, such as (20,
    // 420) for the name box, so a change of this size would move the clicks off their targets.
    w.resolution.physical_width = 640;
    w.resolution.physical_height = 480;
    window = rig.w.spawn(w, engine::PrimaryWindow{});
    chat::spawn_chat_panel(rig.w);
    // The repeated call must add nothing. If it did, the counts in TheNodesAtStart would double
    // and the() could return a node of either panel.
    chat::spawn_chat_panel(rig.w);  // once only
  }
  // Returns the first entity that carries M, so it suits markers that sit on a single node. The
  // result is the null entity when there is none.
  template <class M>
  engine::Entity the() {
    for (auto [e, m] : rig.w.query<const M>()) return e;
    return engine::Entity::null();
  }
  // Looks a button up by its own index rather than by spawn order, since that index is also what
  // apply_button and tooltip_rect take.
  engine::Entity button(std::uint32_t i) {
    for (auto [e, b] : rig.w.query<const chat::ChatBtn>())
      if (b.index == i) return e;
    return engine::Entity::null();
  }
  // Reads the node's own display value only; a hidden parent does not count. The entity must have
  // a Node, as the result is dereferenced unchecked.
  bool displayed(engine::Entity e) { return rig.w.get<engine::Node>(e)->display == engine::Display::Flex; }
  // Only sets the typing flag. The nodes follow once a system such as update_chat_fields has run.
  void open_line(bool open = true) { rig.w.resource_mut<canvas::Typing>().chat_typing = open; }
  void pointer_at(float x, float y) { rig.w.get_mut<engine::Window>(window)->cursor_position = glm::vec2(x, y); }
  // Returns a copy of the box's children as they stand now, so take it again after another draw. A
  // box without a Children component counts as empty.
  std::vector<engine::Entity> box_lines() {
    const engine::Children* c = rig.w.get<engine::Children>(the<chat::LogBox>());
    return c ? c->entities : std::vector<engine::Entity>{};
  }
  // A line's text is spread over its own Text and its child spans, because the name can have its
  // own colour: "Grim" in the Text and the rest in the spans read back as "Grim : hi".
  std::string text_of(engine::Entity e) {
    std::string out = rig.w.get<engine::Text>(e)->text;
    if (const engine::Children* spans = rig.w.get<engine::Children>(e))
      for (engine::Entity s : spans->entities) out += rig.w.get<engine::TextSpan>(s)->text;
    return out;
  }
  // Goes through the real add_chat_message with an empty peer, so routing, post parsing and
  // splitting apply to these lines too.
  void add(ChatKind kind, const std::string& name, const std::string& text) { chat::add_chat_message(rig.log(), kind, name, "", text); }
};

TEST_F(Panel, TheNodesAtStart) {
  EXPECT_EQ(rig.w.count<chat::LogBox>(), 1u);
  EXPECT_EQ(rig.w.count<chat::FramePart>(), 20u);  // back, 17 track pieces, thumb, stretch bar
  EXPECT_EQ(rig.w.count<chat::ChatBtn>(), 10u);
  EXPECT_EQ(rig.w.count<chat::InputPart>(), 14u);
  EXPECT_EQ(rig.w.count<chat::MacroPart>(), 5u);
  EXPECT_EQ(rig.w.count<chat::NoticeRow>(), 6u);
  EXPECT_EQ(rig.w.count<chat::CloseLine>(), 1u);
  EXPECT_EQ(rig.w.count<orv::phone::Line>(), 2u);
  EXPECT_TRUE(displayed(the<chat::LogBox>()));
  EXPECT_FALSE(displayed(the<chat::MsgBox>()));
  EXPECT_FALSE(displayed(the<chat::BtnTip>()));
  EXPECT_EQ(*rig.w.get<canvas::Virt>(button(9)), (canvas::Virt{255, 382, 282, 408}));
  EXPECT_TRUE(rig.w.has<canvas::ChatScaled>(the<chat::MsgBox>()));
  EXPECT_TRUE(rig.w.has<canvas::PinTop>(the<chat::SystemBox>()));
}

// The data here has no interface pictures: every picture node of the panel shows the engine's
// default image (it draws white), without fills, frames or letters of its own, and the fields
// have no wells; the buttons are the same buttons.
TEST_F(Panel, WithoutItsPicturesEachPictureNodeShowsTheDefaultImage) {
  std::vector<engine::Entity> pictures;
  for (auto [e, part] : rig.w.query<const chat::FramePart>())
    if (part.kind != chat::FramePart::Kind::Back) pictures.push_back(e);
  for (auto [e, b] : rig.w.query<const chat::ChatBtn>())
    if (b.index != 3) pictures.push_back(e);
  // A button, the name box, its off cover and the message box can be input parts as well. Without
  // these filters they would be listed here too, and the buttons twice: 14 parts less 10 buttons
  // and 3 boxes leaves 1.
  for (auto [e, part] : rig.w.query<const chat::InputPart>(engine::Without<chat::ChatBtn>{}, engine::Without<chat::IdBox>{},
                                                            engine::Without<chat::IdOff>{}, engine::Without<chat::MsgBox>{}))
    pictures.push_back(e);
  pictures.push_back(the<chat::CloseLine>());
  // 20 frame parts less the back, 10 buttons less number 3, the one remaining input part and the
  // close key: 30 pictures. The count guards the loop below, which would pass without checking
  // anything on an empty list.
  ASSERT_EQ(pictures.size(), 19u + 9u + 1u + 1u);
  for (engine::Entity e : pictures) {
    const engine::ImageNode* image = rig.w.get<engine::ImageNode>(e);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image, engine::Handle<engine::Image>{});
    EXPECT_EQ(image->color, engine::colors::white);
    EXPECT_FALSE(rig.w.has<engine::BackgroundColor>(e));
    EXPECT_FALSE(rig.w.has<engine::BackgroundGradient>(e));
    EXPECT_FALSE(rig.w.has<engine::Children>(e)) << "no letter on it";
  }
  EXPECT_FALSE(rig.w.has<engine::BackgroundColor>(the<chat::IdBox>()));
  EXPECT_FALSE(rig.w.has<engine::BackgroundColor>(the<chat::MsgBox>()));
}

TEST_F(Panel, ButtonsCycleThePageTheOpacityAndTheSwitches) {
  chat::ChatLog& log = rig.log();
  // apply_button changes these two through references, so the rules of the buttons can be tried
  // without running a system.
  std::uint8_t channel = 0;
  bool blocked = false;
  std::vector<std::uint32_t> rows;
  EXPECT_FALSE(chat::apply_button(8, channel, blocked, log));  // only in frame mode
  log.box_open = true;
  // Five presses make a full round: 6 goes up by 3 to 15, wraps to 3 and comes back to 6.
  for (int i = 0; i < 5; ++i) {
    chat::apply_button(8, channel, blocked, log);
    rows.push_back(log.page_rows);
  }
  EXPECT_EQ(rows, (std::vector<std::uint32_t>{9, 12, 15, 3, 6}));
  std::vector<float> alphas;
  // The opacity wraps as well, from 0.8 down to 0.2. It is compared with a tolerance because the
  // values are floats.
  for (int i = 0; i < 3; ++i) {
    chat::apply_button(9, channel, blocked, log);
    alphas.push_back(log.box_opacity);
  }
  EXPECT_NEAR(alphas[0], 0.8f, 1e-5);
  EXPECT_NEAR(alphas[1], 0.2f, 1e-5);
  EXPECT_NEAR(alphas[2], 0.4f, 1e-5);
  EXPECT_FALSE(chat::apply_button(3, channel, blocked, log));
  // Three presses are judged together: afterwards the channel must be 2, blocking on and the
  // notices off.
  chat::apply_button(2, channel, blocked, log);
  chat::apply_button(4, channel, blocked, log);
  chat::apply_button(5, channel, blocked, log);
  EXPECT_EQ(channel, 2);
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(log.notices_shown);
}

TEST_F(Panel, APressActsOnceAndOnlyWhileTheLineIsOpen) {
  rig.w.insert(button(1), engine::Interaction::Pressed);
  rig.run(chat::press_chat_buttons);
  EXPECT_EQ(rig.chat().channel, 0);  // the line is closed
  EXPECT_FALSE(displayed(the<chat::BtnTip>()));

  open_line();
  // One run with the button let go makes the next Pressed a new press instead of the old one still
  // held.
  rig.w.insert(button(1), engine::Interaction::None);
  rig.run(chat::press_chat_buttons);
  rig.w.insert(button(1), engine::Interaction::Pressed);
  rig.run(chat::press_chat_buttons);
  EXPECT_EQ(rig.chat().channel, 1);
  // Back to 0 so that a repeated press would show: it would set the channel to 1 again.
  rig.chat().channel = 0;
  rig.run(chat::press_chat_buttons);  // still held: no second press
  EXPECT_EQ(rig.chat().channel, 0);
  EXPECT_TRUE(displayed(the<chat::BtnTip>()));
}

TEST_F(Panel, TheTooltipSitsOverItsButton) {
  // The width is 5 units a character plus 6: 11 x 5 + 6 = 61, half of it on either side of 271.
  // The empty text further down leaves just the 6.
  const canvas::Virt nine = chat::tooltip_rect(9, "Box opacity");  // 11 characters: 61 wide
  EXPECT_FLOAT_EQ((nine.x0 + nine.x1) / 2.0f, 271.0f);
  EXPECT_FLOAT_EQ(nine.width(), 61.0f);
  // 26 characters make 136 units, so half the tooltip is 68, more than there is to the left of
  // button 0. The left edge stops at 0 instead of going negative.
  const canvas::Virt zero = chat::tooltip_rect(0, "A much longer tooltip text");
  EXPECT_EQ(zero.x0, 0.0f);  // never left of the canvas
  EXPECT_FLOAT_EQ(chat::tooltip_rect(0, "").width(), 6.0f);
}

TEST_F(Panel, TheInputRowShowsWithTheLineAndItsButtonsLight) {
  rig.run(chat::update_chat_fields);
  EXPECT_FALSE(displayed(the<chat::MsgBox>()));
  EXPECT_FALSE(displayed(button(0)));
  EXPECT_FALSE(displayed(the<chat::IdOff>()));

  open_line();
  // Outside whisper mode the name field is not in use, and the IdOff node shows in its place.
  rig.chat().whisper_mode = false;
  rig.run(chat::update_chat_fields);
  EXPECT_TRUE(displayed(the<chat::MsgBox>()));
  EXPECT_TRUE(displayed(button(3)));
  EXPECT_FALSE(displayed(button(8)));  // the page and opacity buttons show in frame mode only
  EXPECT_TRUE(displayed(the<chat::IdOff>()));
  // A channel button is lit through the alpha of its picture: 1 for the chosen channel, 0 for the
  // others, while the node itself stays displayed.
  EXPECT_EQ(rig.w.get<engine::ImageNode>(button(0))->color.a, 1.0f);  // the normal channel is lit
  EXPECT_EQ(rig.w.get<engine::ImageNode>(button(1))->color.a, 0.0f);
  // box_open is the frame mode in which buttons 8 and 9 appear. Whisper mode is switched on in the
  // same step, which must take IdOff away.
  rig.log().box_open = true;
  rig.chat().whisper_mode = true;
  rig.run(chat::update_chat_fields);
  EXPECT_TRUE(displayed(button(9)));
  EXPECT_FALSE(displayed(the<chat::IdOff>()));
}

TEST_F(Panel, TheMessageFieldShowsAWindowOfItsTextAndABlinkingCaret) {
  open_line();
  rig.chat().text = std::string(50, 'M');  // 8.33 units a letter: wider than the 176-unit box
  rig.at(0.0f);
  rig.run(chat::update_chat_fields);
  const engine::Entity msg = the<chat::MsgBox>();
  const std::vector<engine::Entity> kids = rig.w.get<engine::Children>(msg)->entities;
  const std::string shown = rig.w.get<engine::Text>(kids[0])->text;
  // 21 letters take 174.9 of the 176 units and a 22nd would need 183.3. The window therefore
  // starts at letter 50 - 21 = 29.
  EXPECT_EQ(shown.size(), 21u);  // the letters that fit before the caret at the end
  EXPECT_EQ(rig.chat().text_caret.scroll, 29u);
  EXPECT_TRUE(displayed(kids[1]));
  EXPECT_EQ(rig.w.get<engine::TextColor>(kids[0])->color, engine::Color::linear_rgba(1.0f, 1.0f, 230 / 255.0f, 210 / 255.0f));
  // The caret is on for 0.53 s and then off for 0.53 s, so 0.6 s falls in the dark half.
  rig.at(0.6f);
  rig.run(chat::update_chat_fields);
  EXPECT_FALSE(displayed(kids[1]));  // off for the second 0.53 s
  // The clock still says 0.6 s, so only a blink restarted by the move can show the caret here. The
  // window must also scroll back to 0 to keep the caret in view.
  rig.chat().text_caret.at = 0;  // Home
  rig.run(chat::update_chat_fields);
  EXPECT_TRUE(displayed(kids[1]));  // a caret move shows it at once
  EXPECT_EQ(rig.chat().text_caret.scroll, 0u);
  // The name field is not focused: no caret there.
  const std::vector<engine::Entity> id_kids = rig.w.get<engine::Children>(the<chat::IdBox>())->entities;
  EXPECT_FALSE(displayed(id_kids[1]));
  // 1.07 s is just past a full period of 1.06 s, so the caret is on again. At exactly 0.53 s it is
  // already off.
  EXPECT_TRUE(chat::caret_blink_on(1.07f));
  EXPECT_FALSE(chat::caret_blink_on(0.53f));
}

TEST_F(Panel, AClickPlacesTheCaretAndGivesTheFieldTheKeyboard) {
  open_line();
  rig.chat().text = "abcdef";
  rig.chat().whisper_name = "Ysolde";
  rig.chat().whisper_mode = false;
  auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  pointer_at(20.0f, 420.0f);  // on the name box, whose field is not in use
  mouse.press(engine::MouseButton::Left);
  rig.run(chat::update_chat_fields);
  EXPECT_FALSE(rig.chat().name_focused);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();

  // The same click at the same place now counts, because whisper mode puts the name field in use.
  rig.chat().whisper_mode = true;
  // The left button has been held since the first press, so it is let go before it is pressed
  // again; the later clicks do the same.
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  rig.run(chat::update_chat_fields);
  EXPECT_TRUE(rig.chat().name_focused);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();

  // 72 + 11.12: the width of "ab" (5.56 each) puts the caret after the second letter.
  pointer_at(72.0f + 11.12f, 420.0f);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  rig.run(chat::update_chat_fields);
  // Only one field has the keyboard: a click in the message field takes it from the name field and
  // places the caret in the same run.
  EXPECT_FALSE(rig.chat().name_focused);
  EXPECT_EQ(rig.chat().text_caret.at, 2u);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
  pointer_at(72.0f + 170.0f, 420.0f);  // right of the last letter: after it
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  rig.run(chat::update_chat_fields);
  EXPECT_EQ(rig.chat().text_caret.at, 6u);
}

TEST_F(Panel, TheBoxShowsThePageOfRecentLines) {
  for (int i = 1; i <= 10; ++i) add(ChatKind::Normal, "A", "line " + std::to_string(i));
  rig.run(chat::draw_chat_box);
  std::vector<engine::Entity> lines = box_lines();
  // A page is 6 rows at start, so of ten lines the newest six show, oldest on top. At 15 units a
  // row they fill the 90 units from 290 to 380.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(text_of(lines.front()), "A : line 5");
  EXPECT_EQ(text_of(lines.back()), "A : line 10");
  EXPECT_EQ(*rig.w.get<canvas::Virt>(the<chat::LogBox>()), (canvas::Virt{4, 290, 281, 380}));
  EXPECT_EQ(rig.w.resource<chat::ChatBoxShown>(), (chat::ChatBoxShown{true, 6}));

  // Lines 15 s old leave the box unless it is in frame mode.
  for (std::size_t i = 0; i < 8; ++i) rig.log().box_lines[i].pushed_at -= std::chrono::seconds(15);
  rig.run(chat::draw_chat_box);
  EXPECT_EQ(box_lines().size(), 2u);
  rig.log().box_open = true;
  rig.log().scroll = 4;
  rig.run(chat::draw_chat_box);
  lines = box_lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(text_of(lines.front()), "A : line 1");
  // Scrolled back to the oldest: the thumb at the top of the frame.
  const engine::Entity thumb = [&] {
    for (auto [e, p] : rig.w.query<const chat::FramePart>())
      if (p.kind == chat::FramePart::Kind::Thumb) return e;
    return engine::Entity::null();
  }();
  EXPECT_FLOAT_EQ(rig.w.get<canvas::Virt>(thumb)->y0, 383.0f - 100.0f + 2.0f);
  EXPECT_TRUE(displayed(thumb));
  // With the scroll at 0 the fraction is 1, the end of the track for the newest lines. Three lines
  // on a page of six leave nothing to scroll, and that case also gives 1.
  EXPECT_FLOAT_EQ(chat::thumb_fraction(10, 6, 0), 1.0f);
  EXPECT_FLOAT_EQ(chat::thumb_fraction(3, 6, 0), 1.0f);
}

TEST_F(Panel, WhispersOnlyAndKindColours) {
  // Both lines are added to the log; the choice is made when the box is drawn, so the public line
  // is left out of the view only.
  rig.log().whispers_only = true;
  add(ChatKind::Normal, "A", "public");
  add(ChatKind::Whisper, "Ysolde", "private");
  rig.run(chat::draw_chat_box);
  const std::vector<engine::Entity> lines = box_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(text_of(lines[0]), "Ysolde : private");
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(lines[0])->color, chat::kind_colours(ChatKind::Whisper, false).background);
  EXPECT_EQ(chat::kind_colours(ChatKind::Normal, true).background.a, 100 / 255.0f);
  // Post channel 4 is the one parse_post_line gives for [#selling].
  EXPECT_EQ(chat::kind_colours(chat::post_kind(4), false).text, engine::Color::linear_rgba(1.0f, 210 / 255.0f, 90 / 255.0f, 1.0f));
}

TEST_F(Panel, ANameInItsOwnColourAndTheRightClickAnswers) {
  actors::NameColors colours;
  const engine::Color red = engine::Color::linear_rgba(1, 0, 0, 1);
  colours.by_name["Grim"] = red;
  rig.w.insert_resource(colours);
  add(ChatKind::Normal, "Grim", "hi");
  // The post is stored under the name found in its text, so a right click on it must answer Bran
  // and not [POST].
  add(ChatKind::Normal, "[POST]", "Bran: [#selling] boots");
  add(ChatKind::Normal, "", "nameless");
  rig.run(chat::draw_chat_box);
  const std::vector<engine::Entity> lines = box_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(rig.w.get<engine::Text>(lines[0])->text, "Grim");
  EXPECT_EQ(rig.w.get<engine::TextColor>(lines[0])->color, red);
  EXPECT_EQ(text_of(lines[0]), "Grim : hi");
  // Without an Interaction the line cannot be hovered, so a right click never picks an empty name.
  EXPECT_FALSE(rig.w.has<engine::Interaction>(lines[2]));  // nothing to answer

  orv::test::LogCapture capture;
  rig.w.insert(lines[0], engine::Interaction::Hovered);
  // This press is never cleared in the test, so every later run of colour_box_lines sees a right
  // click again.
  rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Right);
  rig.run(chat::colour_box_lines);
  EXPECT_EQ(rig.w.get<engine::BackgroundColor>(lines[0])->color, engine::Color::linear_rgba(30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 180 / 255.0f));
  EXPECT_EQ(rig.chat().whisper_name, "Grim");
  EXPECT_EQ(capture.count("chat: whisper id Grim"), 1);
  const auto social = rig.messages<ui::Social>();
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].action, ui::SocialAction::Thread);
  rig.run(chat::colour_box_lines);  // the same name again: no log line, the thread still opens
  EXPECT_EQ(capture.count("chat: whisper id Grim"), 1);
  // One message once more, not two: the one read above is not handed out again.
  EXPECT_EQ(rig.messages<ui::Social>().size(), 1u);

  // The hover moves from one line to the other, so that just a single line can answer the click.
  rig.w.insert(lines[0], engine::Interaction::None);
  rig.w.insert(lines[1], engine::Interaction::Hovered);
  rig.run(chat::colour_box_lines);
  EXPECT_EQ(rig.chat().whisper_name, "Bran");
}

TEST_F(Panel, TheWheelScrollsTheBoxOnlyWhenItMay) {
  for (int i = 0; i < 10; ++i) add(ChatKind::Normal, "A", "x");
  pointer_at(100.0f, 370.0f);
  // A turn of 3 is sent on purpose: the box moves by one line whatever the size of the turn.
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 3.0f, {}});
  rig.run(chat::scroll_chat_box);
  EXPECT_EQ(rig.log().scroll, 0u);  // the line is closed and the box at its newest
  open_line();
  // Six turns would reach 6, but the scroll stops at 4.
  for (int i = 0; i < 6; ++i) {
    rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, 3.0f, {}});
    rig.run(chat::scroll_chat_box);
  }
  EXPECT_EQ(rig.log().scroll, 4u);  // one line a frame, no further back than 10 less 6
  // The box ends at x 281, so 300 is beside it. Had the turn counted, the scroll would have
  // dropped to 3.
  pointer_at(300.0f, 370.0f);  // off the box
  rig.w.write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, -1.0f, {}});
  rig.run(chat::scroll_chat_box);
  EXPECT_EQ(rig.log().scroll, 4u);
}

TEST_F(Panel, ASmallTouchScreenShowsFourRows) {
  // The small touch screen caps the page at four rows but does not raise a smaller page: 9 becomes
  // 4 and 3 stays 3.
  EXPECT_EQ(chat::rows_shown(9, true), 4u);
  EXPECT_EQ(chat::rows_shown(3, true), 3u);
  EXPECT_EQ(chat::rows_shown(9, false), 9u);
}

// ORV_PHONE belongs to the whole process, so it has to be unset before the test ends or later
// tests would run as a phone. The checks in between are EXPECTs, which carry on after a failure
// and so still reach the unset.
TEST_F(Panel, OnAPhoneATapOnTheRecentLinesOpensTheSheet) {
  ::setenv("ORV_PHONE", "1", 1);
  for (int i = 0; i < 3; ++i) add(ChatKind::Normal, "A", "x");
  // Makes a new left press at this height, runs the system once and returns how many Social
  // messages came of it. The release comes first because the button is still held from the tap
  // before.
  auto tap = [&](float y) {
    pointer_at(100.0f, y);
    auto& mouse = rig.w.resource_mut<engine::ButtonInput<engine::MouseButton>>();
    mouse.release(engine::MouseButton::Left);
    mouse.clear();
    mouse.press(engine::MouseButton::Left);
    rig.run(chat::tap_box_opens_sheet);
    return rig.messages<ui::Social>().size();
  };
  EXPECT_EQ(tap(334.0f), 0u);  // above the three lines (380 - 45 = 335)
  EXPECT_EQ(tap(336.0f), 1u);
  // The tap that opened the sheet uses up the press, so whatever reads the mouse later in the
  // frame does not act on it as well.
  EXPECT_FALSE(rig.w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Left));
  open_line();
  EXPECT_EQ(tap(336.0f), 0u);  // the line is open: the tap is the line's
  rig.run(chat::close_phone_chat_line);
  EXPECT_TRUE(displayed(the<chat::CloseLine>()));
  ::unsetenv("ORV_PHONE");
  // The line is still open here; only the phone setting has gone, and that alone must hide the X.
  rig.run(chat::close_phone_chat_line);
  EXPECT_FALSE(displayed(the<chat::CloseLine>()));
}

TEST(PhoneChatLine, TheKeyboardAndTheXCloseTheLine) {
  // The calls form one sequence: the watch remembers from one to the next whether the keyboard has
  // been up, so their order matters.
  chat::KeyboardWatch watch;
  EXPECT_FALSE(chat::phone_close_reason(watch, false, true, false, 300.0f, true));  // a desktop: never
  EXPECT_FALSE(chat::phone_close_reason(watch, true, true, false, 300.0f, false));
  // The height falls from 300 to 0 after the call before saw the keyboard up. The reason is given
  // once, and the next call with 0 gives none.
  EXPECT_EQ(chat::phone_close_reason(watch, true, true, false, 0.0f, false), "the keyboard put away");
  EXPECT_FALSE(chat::phone_close_reason(watch, true, true, false, 0.0f, false));  // never up since
  // No height is reported, but the fourth argument is on, and the watch remembers that too. When
  // it goes off in the next call the line closes with the other reason.
  EXPECT_FALSE(chat::phone_close_reason(watch, true, true, true, 0.0f, false));
  EXPECT_EQ(chat::phone_close_reason(watch, true, true, false, 0.0f, false), "the keyboard going down");
  EXPECT_EQ(chat::phone_close_reason(watch, true, true, false, 300.0f, true), "its X");
}

TEST(TouchKeys, TheThreeRectanglesAroundWhatCoversTheScreen) {
  ui::WindowMetrics window;
  window.physical_width = 1024;
  window.physical_height = 768;
  const ui::PlacementEnv env;
  const chat::CoveredRects free = chat::covered_rects(window, env);
  // 768 / 402 is about 1.91, held to 1.6, so the key's top is at 19.2 pixels. The scale has a
  // lower limit as well, tried near the end with a low window.
  const float d = 1.6f;  // 768 / 402, clamped
  EXPECT_EQ(free.top_right, (chat::CoveredRect{1024 - 14 - 44, 12 * d, 1024 - 14, 12 * d + 44}));
  EXPECT_EQ(free.chat_key.x0, 14.0f);
  EXPECT_EQ(free.chat_key.x1, 58.0f);
  EXPECT_EQ(free.chat_key.y1 - free.chat_key.y0, 44.0f);

  ui::Panes panes;
  // The panes cover canvas x 500 to 560 and 570 to 640. The gap of 10 units is too narrow for a
  // key 44 pixels wide, so clearing the right pane alone is not enough.
  panes.open("left", 500.0f, 0.0f, 60.0f, 100.0f);
  panes.open("right", 570.0f, 0.0f, 70.0f, 100.0f);
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(window, env);
  const chat::CoveredRects pushed = chat::covered_rects(window, env, {std::nullopt, &panes});
  // Panes are in canvas units and the keys in window pixels, so the edge is converted through the
  // canvas placement first. The key then stays 6 pixels clear of it.
  EXPECT_FLOAT_EQ(pushed.top_right.x1, fit.x + 500.0f * fit.scale - 6.0f);  // past both panes

  ui::Panes wide;
  wide.open("all", 0.0f, 0.0f, 640.0f, 429.0f);
  const chat::CoveredRects stopped = chat::covered_rects(window, env, {std::nullopt, &wide});
  // With the whole width covered the key stops beside the left column, 207 canvas units wide. The
  // 50 is a gap of 6 pixels plus the key's 44.
  EXPECT_FLOAT_EQ(stopped.top_right.x1, fit.scale * 207.0f + 50.0f);  // never left of the left column
  // The docked column from canvas x 450 to the right pushes the key left of its edge.
  EXPECT_FLOAT_EQ(chat::covered_rects(window, env, {450.0f, nullptr}).top_right.x1, fit.x + 450.0f * fit.scale - 6.0f);

  // The fan key under the HUD's top-left panel (25 high): 12 + 1.6 x 25 from the top at this size.
  EXPECT_EQ(free.fan_key, (chat::CoveredRect{14, 52, 58, 96}));
  // Its bottom below a third of the height moves it right by the side inset; the chat key stays.
  ui::PlacementEnv notched;
  notched.safe.left = notched.safe.right = 30.0f;
  EXPECT_EQ(chat::covered_rects(window, notched).fan_key.x0, 14.0f) << "high enough on a tall window";
  ui::WindowMetrics low = window;
  // A third of the height drops from 256 to about 67 pixels, so the key's bottom now lies below it
  // and the left inset counts: 14 + 30 = 44.
  low.physical_height = 200;
  const chat::CoveredRects shifted = chat::covered_rects(low, notched);
  EXPECT_EQ(shifted.fan_key.x0, 44.0f);
  EXPECT_EQ(shifted.chat_key.x0, 14.0f);


  // On a small touch screen the left column grows by the phone bar factor k; only the narrow
  // upright layout takes it half as much again.
  ui::Panes everything;
  // Reaches far beyond the canvas on both sides, so the margins beside a centred canvas are
  // covered too. The key is forced to its stop, which makes the column width readable from its
  // right edge.
  everything.open("all", -1000.0f, 0.0f, 100000.0f, 429.0f);
  struct Small {
    bool upright, wide;
    float extra;
  };
  // The window is the same in all three cases; only the layout flags differ. The factor 1.5
  // belongs to upright without wide.
  for (const Small c : {Small{false, false, 1.0f}, Small{true, true, 1.0f}, Small{true, false, 1.5f}}) {
    ui::PlacementEnv touch;
    touch.touch_active = true;
    touch.upright_on = c.upright;
    touch.upright_wide = c.wide;
    ui::WindowMetrics phone;
    phone.physical_width = 800;
    phone.physical_height = 360;
    const ui::CanvasPlacement at = ui::ui_canvas_fit(phone, touch);
    const float v = at.scale * 220.0f + at.x - 6.0f;
    // The largest k at which the column still fits in v pixels: both 207k and 48 + 171k must stay
    // within v. The extra factor comes after the clamp, so k can go beyond 1.6 in the narrow
    // upright layout.
    const float k = std::clamp(std::min(v / 207.0f, (v - 48.0f) / 171.0f), 1.0f, 1.6f) * c.extra;
    // The first part is 48 pixels wide at least, the rest grows with k. At k = 1 that gives 48 +
    // 171 = 219; at k = 1.6 it is 30 + 171 = 201 units, less than 207, so the column is 1.6 x 207
    // = 331.2 pixels.
    const float column = k * std::max(std::max(48.0f / k, 18.0f) + 171.0f, 207.0f);
    EXPECT_FLOAT_EQ(chat::covered_rects(phone, touch, {std::nullopt, &everything}).top_right.x1, column + 50.0f)
        << "upright " << c.upright << ", wide " << c.wide;
  }

  // 300 / 402 is about 0.75, raised to the lower limit 0.85, which puts the key's top at 10.2
  // pixels.
  window.physical_height = 300;
  EXPECT_FLOAT_EQ(chat::covered_rects(window, env).top_right.y0, 12 * 0.85f);
  // Scales by 2, then adds 1 to x and 2 to y: x 10 and 5 become 21 and 11, y 20 and 8 become 42
  // and 18. The corners go in reversed and must come out in order, smaller values first.
  const auto screen = chat::rects_to_screen(std::vector<chat::CoveredRect>{{10, 20, 5, 8}}, 1.0f, 2.0f, 2.0f);
  EXPECT_EQ(screen[0], (chat::CoveredRect{11, 18, 21, 42}));
}

}  // namespace
