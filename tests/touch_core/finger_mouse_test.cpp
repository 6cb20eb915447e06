/*
 * Plays finger scripts into one Fingers state and compares the mouse events that come out.
 * finger_as_mouse and the attack button calls append to mouse_queue, advance_timers adds what
 * falls due with time, and take_frame_input removes at most one event per queue and the whole
 * wheel steps. A press on a window counts as such only after it has left the queue and
 * left_press_delivered has been told where it landed. Events pile up between steps, so the tests
 * drain the queue to see what the last gesture alone produced.
 */
#include "touch_core/finger_mouse.hpp"
#include "touch_core/frame_steps.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ButtonState;
using engine::MouseButton;
using orv::touch::Fingers;
using orv::touch::MouseEvent;
using orv::touch::Phase;

constexpr MouseEvent LD{MouseButton::Left, ButtonState::Pressed}, LU{MouseButton::Left, ButtonState::Released};
constexpr MouseEvent RD{MouseButton::Right, ButtonState::Pressed}, RU{MouseButton::Right, ButtonState::Released};

// Empties the whole queue at once, unlike take_frame_input, so the next comparison starts from
// nothing.
std::vector<MouseEvent> drain(Fingers& f) {
  std::vector<MouseEvent> out(f.mouse_queue.begin(), f.mouse_queue.end());
  f.mouse_queue.clear();
  return out;
}

// A finger down whose press landed on a window (the press record starts as the left press leaves).
void window_press(Fingers& f, orv::touch::FingerId id, glm::vec2 p) {
  // A failed ASSERT here leaves only this helper, not the calling test, which then runs on with a
  // half-made press.
  ASSERT_TRUE(orv::touch::finger_as_mouse(f, id, Phase::Started, false, p));
  (void)orv::touch::take_frame_input(f);
  // Comes after the frame has taken the left press out of the queue, because the press record
  // starts with that delivery; 0 is its time so far.
  orv::touch::left_press_delivered(f, true, false);
  ASSERT_EQ(f.press, 0);
  f.mouse_queue.clear();
}

TEST(FingerAsMouse, TapsOnAWindowClickDeferOrInspect) {
  struct Case {
    bool inspects, defer;
    std::vector<MouseEvent> queued;
    bool pending;
  } cases[] = {
      {false, false, {LD, LU}, false},
      {false, true, {}, true},
      {true, false, {LU}, false},  // no click, but the button goes up with the finger
  };
  // The first press was already taken by window_press, so {LD, LU} is a complete new click made at
  // the lift. In the deferred row not even LU is queued: the left button stays down until the tap
  // is settled.
  for (const Case& c : cases) {
    Fingers f;
    f.tap_inspects = c.inspects;
    f.defer_taps = c.defer;
    window_press(f, 1, {100, 100});
    // The lift's click stands for its release; a lift that clicks nothing releases alone.
    EXPECT_FALSE(orv::touch::finger_as_mouse(f, 1, Phase::Ended, false, {100, 100}));
    EXPECT_EQ(drain(f), c.queued) << c.inspects << c.defer;
    EXPECT_EQ(f.tap_pending.has_value(), c.pending);
    EXPECT_FALSE(f.first);
  }
}

TEST(FingerAsMouse, ASecondTapNearTheDeferredOneIsARightClick) {
  Fingers f;
  f.defer_taps = true;
  window_press(f, 1, {100, 100});
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, false, {100, 100});
  // The second finger lands about 14 px from the first tap, and no time has passed, so that tap is
  // still pending.
  window_press(f, 2, {110, 110});
  orv::touch::finger_as_mouse(f, 2, Phase::Ended, false, {110, 110});
  EXPECT_EQ(drain(f), (std::vector<MouseEvent>{LU, RD, RU})) << "the first tap's held button goes up";
  EXPECT_FALSE(f.tap_pending);

  // A second tap farther away drops the first and waits again; the timer clicks it after 0.3 s.
  window_press(f, 3, {100, 100});
  orv::touch::finger_as_mouse(f, 3, Phase::Ended, false, {100, 100});
  window_press(f, 4, {200, 100});
  orv::touch::finger_as_mouse(f, 4, Phase::Ended, false, {200, 100});
  EXPECT_TRUE(drain(f).empty());
  // 0.2 s is short of the 0.3 s wait; the next step brings the total to 0.31 s and the click comes
  // out.
  orv::touch::advance_timers(f, 0.2f);
  EXPECT_TRUE(f.mouse_queue.empty());
  orv::touch::advance_timers(f, 0.11f);
  EXPECT_EQ(drain(f), (std::vector<MouseEvent>{LD, LU}));
}

TEST(FingerAsMouse, ADragDuringAPressScrollsAndClicksNothing) {
  Fingers f;
  window_press(f, 1, {100, 100});
  EXPECT_TRUE(orv::touch::finger_as_mouse(f, 1, Phase::Moved, false, {100, 111}));
  EXPECT_TRUE(f.inspecting);
  EXPECT_TRUE(f.scrolling);
  orv::touch::finger_as_mouse(f, 1, Phase::Moved, false, {100, 151});
  // 0.55 + 2 = 2.55 steps, of which the frame reports the whole 2; the fraction is cut off, not
  // rounded up to 3.
  EXPECT_EQ(orv::touch::take_frame_input(f).wheel, 2);  // 11/20 + 40/20
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, false, {100, 151});
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU}) << "no click, only the release";
}

TEST(FingerAsMouse, ADragOnOpenGroundBecomesTheStick) {
  Fingers f;
  EXPECT_TRUE(orv::touch::finger_as_mouse(f, 1, Phase::Started, true, {300, 200}));
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LD});
  // 10 px from the start is still a pointer drag, and the call returns true. At 15 px the finger
  // becomes the stick and the call returns false.
  EXPECT_TRUE(orv::touch::finger_as_mouse(f, 1, Phase::Moved, true, {310, 200}));
  EXPECT_FALSE(orv::touch::finger_as_mouse(f, 1, Phase::Moved, true, {315, 200}));
  EXPECT_TRUE(f.stick);
  EXPECT_EQ(drain(f), (std::vector<MouseEvent>{LU, LD}));  // the walk restarts under the stick
  orv::touch::finger_as_mouse(f, 1, Phase::Moved, true, {300, 260});
  // The vector runs from where the finger went down, (300, 200), not from its previous position.
  EXPECT_EQ(f.stick_vec, glm::vec2(0, 60));
  EXPECT_TRUE(f.mouse_queue.empty());
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, true, {300, 260});
  EXPECT_FALSE(f.stick);
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU});
  // Without gestures the drag stays a pointer drag.
  orv::touch::finger_as_mouse(f, 2, Phase::Started, false, {300, 200});
  EXPECT_TRUE(orv::touch::finger_as_mouse(f, 2, Phase::Moved, false, {400, 200}));
  EXPECT_FALSE(f.stick);
}

TEST(FingerAsMouse, BesideTheOpenMapTheStickKeepsItsFirstPress) {
  Fingers f;
  f.beside_map = true;
  orv::touch::finger_as_mouse(f, 1, Phase::Started, true, {780, 200});
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LD});
  // The same kind of drag on open ground queues LU and LD; with beside_map set the button from the
  // first press is simply held until the lift.
  EXPECT_FALSE(orv::touch::finger_as_mouse(f, 1, Phase::Moved, true, {780, 220}));
  EXPECT_TRUE(f.stick);
  EXPECT_TRUE(drain(f).empty()) << "no new press to land on the map";
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, true, {780, 220});
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU});
}

TEST(FingerAsMouse, TwoFingersPinchZoomOrPressTheRightButton) {
  // Spread: the left button lets go and the wheel turns one step per 13 px beyond the start.
  Fingers f;
  orv::touch::finger_as_mouse(f, 1, Phase::Started, true, {100, 100});
  orv::touch::finger_as_mouse(f, 2, Phase::Started, true, {200, 100});
  drain(f);
  EXPECT_FALSE(orv::touch::finger_as_mouse(f, 2, Phase::Moved, true, {215, 100}));
  EXPECT_EQ(f.pinch, 1);
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU});
  orv::touch::finger_as_mouse(f, 2, Phase::Moved, true, {241, 100});
  // The spread goes from 115 px to 141 px, and 26 / 13 is two steps. The 15 px that started the
  // pinch add nothing to the wheel.
  EXPECT_EQ(orv::touch::take_frame_input(f).wheel, 2);
  orv::touch::finger_as_mouse(f, 2, Phase::Ended, true, {241, 100});
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, true, {100, 100});
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU});  // no right click after a pinch

  // Still: a two-finger tap is a right click when the second lifts.
  Fingers tap;
  orv::touch::finger_as_mouse(tap, 1, Phase::Started, true, {100, 100});
  orv::touch::finger_as_mouse(tap, 2, Phase::Started, true, {200, 100});
  drain(tap);
  orv::touch::finger_as_mouse(tap, 2, Phase::Ended, true, {200, 100});
  EXPECT_EQ(drain(tap), (std::vector<MouseEvent>{RD, RU}));

  // The first lifting first turns the other into a right-button hold.
  Fingers hold;
  orv::touch::finger_as_mouse(hold, 1, Phase::Started, true, {100, 100});
  orv::touch::finger_as_mouse(hold, 2, Phase::Started, true, {200, 100});
  drain(hold);
  orv::touch::finger_as_mouse(hold, 1, Phase::Ended, true, {100, 100});
  // The right button goes down before the left goes up, so the order of the two events matters
  // here.
  EXPECT_EQ(drain(hold), (std::vector<MouseEvent>{RD, LU}));
  orv::touch::finger_as_mouse(hold, 2, Phase::Ended, true, {200, 100});
  EXPECT_EQ(drain(hold), std::vector<MouseEvent>{RU});

  // Held still past 0.2 s: one right press.
  Fingers still;
  orv::touch::finger_as_mouse(still, 1, Phase::Started, true, {100, 100});
  orv::touch::finger_as_mouse(still, 2, Phase::Started, true, {200, 100});
  drain(still);
  orv::touch::advance_timers(still, 0.15f);
  // The total is now 0.25 s, past the limit. The further step after it checks that the press is
  // not repeated.
  orv::touch::advance_timers(still, 0.1f);
  orv::touch::advance_timers(still, 0.1f);
  EXPECT_EQ(drain(still), std::vector<MouseEvent>{RD});
}

TEST(FingerAsMouse, UnknownFingersChangeNothing) {
  Fingers f;
  orv::touch::finger_as_mouse(f, 1, Phase::Started, true, {100, 100});
  drain(f);
  EXPECT_FALSE(orv::touch::finger_as_mouse(f, 9, Phase::Moved, true, {0, 0}));
  EXPECT_FALSE(orv::touch::finger_as_mouse(f, 9, Phase::Ended, true, {0, 0}));
  EXPECT_TRUE(f.mouse_queue.empty());
  // The finger being tracked is still number 1, so a stray id cannot take over its gesture.
  EXPECT_EQ(f.first, 1u);
}

TEST(HeldAttack, ASwingWithoutTargetPressesNothingASkillStillDoes) {
  struct Case {
    MouseButton button;
    bool found;
    std::vector<MouseEvent> press, release;
  } cases[] = {
      {MouseButton::Left, false, {}, {}},
      {MouseButton::Left, true, {LD}, {LU}},
      {MouseButton::Right, false, {RD}, {RU}},
  };
  for (const Case& c : cases) {
    Fingers f;
    // The release call is not told which button to let go, so the state must remember what was
    // pressed. In the first row nothing was, and the release must stay silent too.
    orv::touch::press_attack_button(f, 5, c.button, c.found, 257);
    EXPECT_EQ(drain(f), c.press);
    orv::touch::release_attack_button(f);
    EXPECT_EQ(drain(f), c.release);
    EXPECT_EQ(f.attack_found, orv::touch::kNone);
  }
  // Under the stick the walk lets go for the attack and resumes after it.
  Fingers f;
  f.stick = true;
  orv::touch::press_attack_button(f, 5, MouseButton::Right, false, 0);
  orv::touch::release_attack_button(f);
  // The walk's left button is let go before the right press and pressed again only after the right
  // release, so the two buttons are not held together.
  EXPECT_EQ(drain(f), (std::vector<MouseEvent>{LU, RD, RU, LD}));
}

TEST(FrameSteps, OneEventPerQueueLeavesEachFrame) {
  Fingers f;
  f.mouse_queue = {LD, LU};
  f.key_queue = {{engine::KeyCode::Digit3, ButtonState::Pressed}, {engine::KeyCode::Digit3, ButtonState::Released}};
  f.wheel = -1.5f;
  auto a = orv::touch::take_frame_input(f);
  // Mouse and key each give up their first event in the same frame, while a press and its release
  // fall in separate frames.
  EXPECT_EQ(a.mouse, LD);
  EXPECT_EQ(a.key->state, ButtonState::Pressed);
  // -1.5 is cut towards zero, to -1.
  EXPECT_EQ(a.wheel, -1);
  auto b = orv::touch::take_frame_input(f);
  EXPECT_EQ(b.mouse, LU);
  EXPECT_EQ(b.key->state, ButtonState::Released);
  EXPECT_EQ(b.wheel, 0);
  EXPECT_FALSE(orv::touch::take_frame_input(f).mouse);
  EXPECT_EQ(orv::touch::logical_key_for(engine::KeyCode::Digit3).character, "3");
  EXPECT_EQ(orv::touch::logical_key_for(engine::KeyCode::KeyQ).character, "q");
  EXPECT_EQ(orv::touch::logical_key_for(engine::KeyCode::ControlLeft).named, engine::NamedKey::Control);
}

TEST(FrameSteps, AHoldInspectsOnceAndAResetKeepsOnlyTouched) {
  Fingers f;
  window_press(f, 1, {50, 60});
  EXPECT_FALSE(orv::touch::advance_timers(f, 0.3f));
  // The hold now totals 0.5 s and is reported. The same hold going on to 0.7 s is not reported
  // again.
  EXPECT_TRUE(orv::touch::advance_timers(f, 0.2f));
  EXPECT_TRUE(f.inspecting);
  EXPECT_FALSE(orv::touch::advance_timers(f, 0.2f));
  orv::touch::finger_as_mouse(f, 1, Phase::Ended, false, {50, 60});
  EXPECT_EQ(drain(f), std::vector<MouseEvent>{LU});  // the held press clicks nothing, and goes up

  f.touched = true;
  f.mouse_queue = {LD};
  f.snaps.push_back({1, {2, 2}});
  // Queued events and snaps go, but touched outlives the reset.
  orv::touch::reset_fingers(f);
  EXPECT_TRUE(f.touched);
  EXPECT_TRUE(f.mouse_queue.empty());
  EXPECT_TRUE(f.snaps.empty());
}

}  // namespace
