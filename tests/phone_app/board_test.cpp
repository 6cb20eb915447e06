// The soft keyboard's steering frame by frame, and the repair of what soft keyboards send.
#include "phone_app/board.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using orv::phone_app::Board;
using orv::phone_app::Frame;
using orv::phone_app::Rect;
using orv::phone_app::steer;

const Rect kLine{{100.0f, 400.0f}, {80.0f, 12.0f}};
const Rect kBanner{{300.0f, 40.0f}, {60.0f, 10.0f}};

// A quiet frame: the chat line and a banner are on screen, and nothing is pressed, typed or
// requested. Tests copy it and change the fields they are about, so any effect comes from those.
Frame frame(float dt = 0.05f) {
  Frame f;
  f.dt = dt;
  f.line_parts = true;
  f.line_rects = {kLine};
  f.stay_rects = {kBanner};
  return f;
}

// Up, with the other fields at their defaults, so no wait or press is running yet.
Board up_board() {
  Board b;
  b.keyboard_up = true;
  return b;
}

// A press at one point and the release at another, a frame apart.
std::pair<bool, std::string> tap(Board& b, glm::vec2 from, glm::vec2 to, bool press_on_ui) {
  Frame down = frame();
  down.press = from;
  down.press_over_ui = press_on_ui;
  steer(b, down);
  Frame lift = frame();
  lift.release = to;
  const auto d = steer(b, lift);
  // The reason is copied into a string so that it does not depend on the decision object, which
  // ends with this function.
  return {d.up, std::string(d.reason)};
}

// The release point is checked against the line and banner rectangles first, so the banner raises
// the keyboard although its press was on the interface. Elsewhere the start decides: a press begun
// on the interface changes nothing, and one begun off it puts the keyboard away. The reason "idle"
// also stands for a frame in which nothing happened, as in the drag row.
TEST(SoftKeyboard, TapsRaiseOrPutAwayByWhereThePressBeganAndEnded) {
  struct Case {
    const char* name;
    glm::vec2 from, to;
    bool on_ui;
    bool start_up;
    bool want_up;
    std::string reason;
  } cases[] = {
      {"a tap on the chat line raises it", {100, 400}, {100, 400}, false, false, true, "field tapped"},
      {"a tap on a keep-up banner raises it", {300, 40}, {300, 40}, true, false, true, "field tapped"},
      {"a tap on the game view puts it away", {500, 200}, {500, 200}, false, true, false, "tap outside"},
      {"a drag from a skill button to the game view keeps it", {600, 300}, {400, 200}, true, true, true, "idle"},
      {"a press on the line lifted on the game view is a tap outside", {100, 400}, {400, 200}, false, true, false, "tap outside"},
  };
  for (const Case& c : cases) {
    Board b = c.start_up ? up_board() : Board{};
    const auto [up, reason] = tap(b, c.from, c.to, c.on_ui);
    EXPECT_EQ(up, c.want_up) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(b.keyboard_up, c.want_up) << c.name;
    EXPECT_FALSE(b.press_on_ui) << c.name << ": the release ends the press";
  }
}

TEST(SoftKeyboard, EnterPutsItAwayAfterAShortWaitUnlessAFieldTookTheFocus) {
  Board b = up_board();
  Frame enter = frame(0.1f);
  enter.enters = 1;
  EXPECT_TRUE(steer(b, enter).up);
  // 0.3 left after a frame of 0.1 means a wait of 0.4 from which the Enter frame itself is already
  // taken. Two more frames leave about 0.1.
  EXPECT_FLOAT_EQ(b.return_wait, 0.3f);
  EXPECT_TRUE(steer(b, frame(0.1f)).up);
  EXPECT_TRUE(steer(b, frame(0.1f)).up);
  // A little more than the 0.1 that remains, so float rounding cannot leave a sliver of the wait.
  // The total of 0.41 s is well short of the one second of idling, so the reason must be Enter's.
  const auto d = steer(b, frame(0.11f));
  EXPECT_FALSE(d.up);
  EXPECT_EQ(d.reason, "Return");
  EXPECT_TRUE(d.log);

  Board kept = up_board();
  steer(kept, enter);
  Frame focused = frame(0.2f);
  focused.field_text = true;
  // This leaves 0.1 of the wait, and the next focused frame uses it up. Focus is judged at that
  // moment: the keyboard stays and the wait ends at 0, so it does not fire later.
  steer(kept, focused);
  EXPECT_TRUE(steer(kept, focused).up) << "another field has the focus when the wait runs out";
  EXPECT_EQ(kept.return_wait, 0.0f);

  Board field = up_board();
  Frame in_field = enter;
  // Unlike field_text, which makes the keyboard stay, this flag on the Enter frame skips the wait
  // altogether.
  in_field.field_flag = true;
  const auto now = steer(field, in_field);
  EXPECT_FALSE(now.up) << "Enter in a toolkit field puts it away at once";
  EXPECT_EQ(now.reason, "Return");

  Board line = up_board();
  Frame open_line = enter;
  open_line.line_open = true;
  steer(line, open_line);
  EXPECT_EQ(line.return_wait, 0.0f) << "Enter on the open chat line is the line's";
}

TEST(SoftKeyboard, IdleOneSecondWithNothingFocusedPutsItAway) {
  Board b = up_board();
  // Nine frames make 0.9 s, and the tenth reaches the limit of one second.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(steer(b, frame(0.1f)).up) << i;
  const auto d = steer(b, frame(0.1f));
  EXPECT_FALSE(d.up);
  EXPECT_EQ(d.reason, "idle");

  Board typing = up_board();
  Frame f = frame(0.5f);
  f.field_text = true;
  // Six frames of half a second are 3 s, three times the idle limit.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(steer(typing, f).up) << "a focused field's text keeps it up";
}

TEST(SoftKeyboard, RequestsAndTheLoginDecideWhoseReasonWins) {
  // This board starts with the keyboard down, yet the put-away request still supplies the reason
  // when both requests arrive in one frame.
  Board both;
  Frame f = frame();
  f.requests.up = "a box asks for a number";
  f.requests.down = "the chat closed";
  auto d = steer(both, f);
  EXPECT_FALSE(d.up);
  EXPECT_EQ(d.reason, "the chat closed");

  Board raised;
  Frame up = frame();
  up.requests.up = "a box asks for a number";
  d = steer(raised, up);
  EXPECT_TRUE(d.up);
  EXPECT_EQ(d.reason, "a box asks for a number");
  EXPECT_TRUE(d.log && d.write);

  Board login = up_board();
  // The copy still carries the request to raise the keyboard, so this shows that a sent login
  // outranks it.
  Frame sent = up;
  sent.put_aways = 1;
  d = steer(login, sent);
  EXPECT_FALSE(d.up);
  EXPECT_EQ(d.reason, "login sent");
  EXPECT_FALSE(login.keyboard_up);
}

TEST(SoftKeyboard, TheChatLineOpeningAndClosingMoveIt) {
  Board b;
  Frame open = frame();
  open.line_open = true;
  auto d = steer(b, open);
  EXPECT_TRUE(d.up);
  EXPECT_EQ(d.reason, "chat line opened");
  // The line is still open here, and staying open must not count as a second event that moves the
  // keyboard.
  EXPECT_TRUE(steer(b, open).up);
  // The quiet frame has line_open false, which is the change from open to closed. It acts in that
  // very frame, without the wait that Enter has.
  d = steer(b, frame());
  EXPECT_FALSE(d.up);
  EXPECT_EQ(d.reason, "chat line closed");
}

// An empty list while line_parts is true means the lines are hidden for now, so the last
// rectangles are kept for judging taps. Once line_parts is false they are dropped, and a tap there
// no longer counts as one on the line.
TEST(SoftKeyboard, LineRectanglesSurviveAFrameWithoutVisibleLinesButNotTheLinesGoing) {
  Board b;
  steer(b, frame());
  Frame hidden = frame();
  hidden.line_rects.clear();
  steer(b, hidden);
  EXPECT_EQ(b.line_rects.size(), 1u);
  Frame gone = frame();
  gone.line_parts = false;
  gone.line_rects.clear();
  steer(b, gone);
  EXPECT_TRUE(b.line_rects.empty());
}

// A want_code of nullopt means the key is left alone. The line feed row carries KeyA as its code,
// so the character outranks the code there, while the Enter rows with "x" show a code of Enter
// outranking the character. Numpad Enter becomes plain Enter.
TEST(SoftKeyboardKeys, SoftKeyboardKeysAreRepairedOnce) {
  using engine::KeyCode;
  using engine::NamedKey;
  struct Case {
    const char* name;
    KeyCode code;
    NamedKey named;
    std::string character;
    std::optional<KeyCode> want_code;
    NamedKey want_named;
  } cases[] = {
      {"a bare carriage return", KeyCode::Unidentified, NamedKey::Character, "\r", KeyCode::Enter, NamedKey::Enter},
      {"a bare line feed", KeyCode::KeyA, NamedKey::Character, "\n", KeyCode::Enter, NamedKey::Enter},
      {"Enter as a character", KeyCode::Enter, NamedKey::Character, "x", KeyCode::Enter, NamedKey::Enter},
      {"numpad Enter as a character", KeyCode::NumpadEnter, NamedKey::Character, "x", KeyCode::Enter, NamedKey::Enter},
      {"Tab as a character", KeyCode::Tab, NamedKey::Character, "\t", KeyCode::Tab, NamedKey::Tab},
      {"the phone's back button", KeyCode::BrowserBack, NamedKey::BrowserBack, "", KeyCode::Escape, NamedKey::Escape},
      {"a letter", KeyCode::KeyA, NamedKey::Character, "a", std::nullopt, NamedKey::Unidentified},
      {"a real Enter", KeyCode::Enter, NamedKey::Enter, "", std::nullopt, NamedKey::Unidentified},
  };
  for (const Case& c : cases) {
    // Sent as a release rather than a press, to show that the repair carries the state over and
    // does not turn it into a press.
    engine::KeyboardInput in{c.code, engine::LogicalKey{c.named, c.character}, engine::ButtonState::Released, c.character, false, {}};
    const auto out = orv::phone_app::repaired_key(in);
    ASSERT_EQ(out.has_value(), c.want_code.has_value()) << c.name;
    if (!out) continue;
    EXPECT_EQ(out->key_code, *c.want_code) << c.name;
    EXPECT_EQ(out->logical_key.named, c.want_named) << c.name;
    EXPECT_EQ(out->state, engine::ButtonState::Released) << c.name;
    // The text must be gone, or the repaired key could also type its character into a field.
    EXPECT_FALSE(out->text.has_value()) << c.name;
    // A repaired key has a matching code and name, so running it through again changes nothing.
    EXPECT_FALSE(orv::phone_app::repaired_key(*out).has_value()) << c.name << ": not repaired again";
  }
}

}  // namespace
