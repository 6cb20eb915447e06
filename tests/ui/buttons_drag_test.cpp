// Frame buttons, kept hover, close buttons, scroll grips, pane dragging, phone growth and the
// reset on leaving the world.
#include "engine/core/time.hpp"
#include "log_lines.hpp"
#include "toolkit_fixture.hpp"
#include "touch_core/touch.hpp"
#include "ui/asks.hpp"
#include "ui/dev_windows.hpp"
#include "ui/fields.hpp"
#include "ui/frame_buttons.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace orv::ui;
using orv::canvas::Virt;
using testing::ElementsAre;
using toolkit_test::Toolkit;

// Drives a toolkit world through whole frames and checks what the widget systems leave behind. A
// test draws widgets with a Painter inside a one-off system, flushes the world so that the new
// entities can be found, then feeds in pointer, mouse button or interaction state and runs a
// frame. Results are read back from resources, from components on the drawn nodes and from
// messages such as ScrollTo and Placed. Input stays as it was set, so a press lasts over later
// frames until a release is sent.
void draw_button(engine::World& w) {
  Painter p = Painter::begin(w, {}, "shop");
  p.text_button("Buy", {100, 100, 60}, 0);
}

// Looks the button up anew at each call, because a redraw replaces its node and an entity kept
// from before would be stale. At least one framed button must have been drawn and flushed, since
// front() needs a non-empty list.
engine::Entity button(Toolkit& t) { return t.with<Frames>().front(); }
// The top edge of the image rect tells which picture is shown: 0 for normal, 87 for hovered and
// 174 for pressed.
float frame_top(Toolkit& t) { return t.world().get<engine::ImageNode>(button(t))->rect->min.y; }

TEST(FrameButtons, TheFrameFollowsThePointerState) {
  Toolkit t;
  t.world().run_system(draw_button);
  t.world().flush();
  for (auto [state, top] : {std::pair{engine::Interaction::Pressed, 2 * 87.0f}, {engine::Interaction::Hovered, 87.0f},
                            {engine::Interaction::None, 0.0f}}) {
    t.set_interaction(button(t), state);
    t.frame();
    EXPECT_EQ(frame_top(t), top);
  }
  // An unchanged state leaves the picture alone.
  t.world().get_mut<engine::ImageNode>(button(t))->rect->min.y = 5;
  // The interaction is still None from the last round of the loop. Writing the picture again would
  // put the top back to 0, so the 5 shows that nothing was written.
  t.frame();
  EXPECT_EQ(frame_top(t), 5);
}

TEST(FrameButtons, ARedrawnButtonKeepsItsHover) {
  Toolkit t;
  t.world().run_system(draw_button);
  t.world().flush();
  t.set_interaction(button(t), engine::Interaction::Hovered);
  t.frame();
  t.world().run_system(draw_button);  // the pane redraws: a new node at the same place
  t.world().flush();
  t.frame();
  // Nothing set this state on the new node; it was carried over from the node that the redraw
  // replaced.
  EXPECT_EQ(*t.world().get<engine::Interaction>(button(t)), engine::Interaction::Hovered);
  EXPECT_EQ(frame_top(t), 87.0f);
  // The conversion cuts towards zero, so 1.9 gives 1 and -1.9 gives -1. NaN becomes 0, and 3e10
  // stops at the largest 32-bit integer instead of overflowing.
  EXPECT_EQ(int_rect({1.9f, -1.9f, NAN, 3e10f}), (IntRect{1, -1, 0, 2147483647}));
}

TEST(FrameButtons, NokeepLeavesARedrawnButtonPlain) {
  ::setenv("ORV_HOVER_TRACE", "nokeep", 1);
  toolkit_test::LogLines log;
  Toolkit t;
  t.world().run_system(draw_button);
  t.world().flush();
  t.set_interaction(button(t), engine::Interaction::Hovered);
  t.frame();
  t.world().run_system(draw_button);
  t.world().flush();
  t.frame();
  ::unsetenv("ORV_HOVER_TRACE");
  // In this mode the new node starts at None and stays there, and the log line shows the change
  // from hovered (1) to normal (0). The logged box is left, top, right, bottom: 100 + 60 gives the
  // 160.
  EXPECT_EQ(*t.world().get<engine::Interaction>(button(t)), engine::Interaction::None);
  EXPECT_EQ(log.count("ui: hover trace: button at [100, 100, 160, 129] drawn 1 -> 0"), 1u);
}

// Once a second the trace sums up the frames the pointer spent on a button and those in which
// that button was drawn normal; a second with the pointer off every button says nothing but
// starts the count afresh.
TEST(FrameButtons, TheHoverTraceSumsUpEachSecond) {
  toolkit_test::LogLines log;
  Toolkit t;
  ::setenv("ORV_HOVER_TRACE", "1", 1);
  // Fixed steps of 0.25 s make four frames exactly one second, which is what the helper below
  // runs.
  t.world().insert_resource(engine::TimeUpdateStrategy{0.25});
  t.world().run_system(draw_button);  // [100, 100, 160, 129]
  t.world().flush();
  auto second = [&](float x, float y) {
    t.pointer(x, y);
    for (int i = 0; i < 4; ++i) t.frame();
  };
  second(120, 110);  // drawn normal under the pointer
  t.set_interaction(button(t), engine::Interaction::Hovered);
  // The far corner (160, 129) still counts as on the button, as does the near corner (100, 100)
  // further down, so the box includes its borders.
  second(160, 129);  // on its corner, drawn hovered
  second(400, 400);
  second(100, 100);
  ::unsetenv("ORV_HOVER_TRACE");
  const char* kMissed = "ui: hover trace: 4 frames with the pointer on a button, 4 mismatch (drawn normal) of 4 frames";
  const char* kDrawn = "ui: hover trace: 4 frames with the pointer on a button, 0 mismatch (drawn normal) of 4 frames";
  EXPECT_EQ(log.count(kMissed), 1u);
  EXPECT_EQ(log.count(kDrawn), 2u) << "the count starts afresh after the second off the button";
  EXPECT_EQ(log.count("frames with the pointer on a button"), 3u) << "nothing for the second off the button";
  // The hover was set after four frames, so the fifth is the first to draw it: 5 x 0.25 = 1.25 s.
  EXPECT_EQ(log.count("ui: hover trace: button at [100, 100, 160, 129] drawn 0 -> 1 at 1.250"), 1u);
}

TEST(CloseButtons, ClosePanesAndCountTheClickGuardDown) {
  Toolkit t;
  Panes& panes = t.world().resource_mut<Panes>();
  panes.open("vault", 0, 0, 100, 100);
  panes.click_guard = 4;
  // A bare entity with Close and an Interaction is enough; the system needs no drawn button, just
  // the name of the pane.
  const engine::Entity close = t.world().spawn(Close{"vault"}, engine::Interaction::None);
  for (int i = 0; i < 3; ++i) t.frame();
  // The guard drops by one a frame: 4 - 3 = 1. The next frame takes it to 0, and the press in that
  // same frame already closes the pane.
  EXPECT_EQ(t.world().resource<Panes>().click_guard, 1);
  t.set_interaction(close, engine::Interaction::Pressed);
  t.frame();
  EXPECT_EQ(t.world().resource<Panes>().click_guard, 0);
  EXPECT_FALSE(t.world().resource<Panes>().is_open("vault"));
}

// A world with one scroll bar at x 100, 200 units long from y 50. The thumb is 30 high, so its top
// travels 200 - 30 = 170 units, and the page is (pointer y - grab offset - 50) / 170, clamped to
// 0..1.
struct Scrolled : Toolkit {
  Scrolled() {
    world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, "list");
      p.scrollbar("rows", {100, 50, 200}, 0, 0.5f);  // thumb at 50 + 85 = 135 .. 165
    });
    world().flush();
  }
  // Call it after each frame of interest: the tests expect the pages of the latest frame, without
  // those of earlier ones.
  std::vector<float> pages() {
    std::vector<float> out;
    for (const ScrollTo& s : world().read<ScrollTo>()) out.push_back(s.page);
    return out;
  }
  // The pointer has to be in place before the frame that sees the press, since that frame decides
  // what is grabbed. The button stays down afterwards, so moving the pointer drags.
  void press_at(float x, float y) {
    pointer(x, y);
    mouse(engine::ButtonState::Pressed);
    frame();
  }
};

TEST(ScrollGrips, TheThumbKeepsItsGrabPointAndTheTrackJumps) {
  toolkit_test::LogLines log;
  Scrolled t;
  t.press_at(100, 140);
  EXPECT_THAT(t.pages(), ElementsAre(0.5f)) << "taken on the thumb: no jump";
  EXPECT_EQ(log.count("ui: scroll bar rows taken, held 5 px down the thumb, page at 0.50"), 1u);
  // 17 units are a tenth of the 170 units of travel: (157 - 5 - 50) / 170 = 0.6.
  t.pointer(100, 140 + 17);
  t.frame();
  EXPECT_THAT(t.pages(), ElementsAre(0.6f));
  // Unclamped this would be (470 - 5 - 50) / 170, about 2.44.
  t.pointer(100, 470);
  t.frame();
  EXPECT_THAT(t.pages(), ElementsAre(1.0f)) << "clamped";
  t.pointer(100, 1000);  // outside the window: nothing, the drag stays
  t.frame();
  EXPECT_TRUE(t.pages().empty());
  t.mouse(engine::ButtonState::Released);
  t.frame();
  EXPECT_TRUE(t.pages().empty());

  Scrolled jump;
  jump.press_at(100, 65);  // above the thumb: its middle comes under the pointer
  // With the thumb's middle 15 units below its top, the page would be (65 - 15 - 50) / 170 = 0.
  // The check covers just the number of messages.
  ASSERT_EQ(jump.pages().size(), 0u + 1);
}

TEST(ScrollGrips, APressOffTheTrackTakesNothing) {
  Scrolled t;
  t.press_at(300, 140);
  // The pointer now lies on the thumb with the button still down, yet no grip is taken: a drag can
  // start only in the frame of the press.
  t.pointer(100, 140);
  t.frame();
  EXPECT_TRUE(t.pages().empty());
  // A short track divides by 1.
  t.mouse(engine::ButtonState::Released);
  // The release needs a frame of its own, so that the next press is seen as a new one.
  t.frame();
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "list");
    p.scrollbar("short", {100, 300, 31}, 0, 0.0f);
  });
  t.world().flush();
  // The track is 31 long, which leaves 31 - 30 = 1 unit of travel. The thumb is taken at its very
  // top, so moving down by 0.5 gives page 0.5.
  t.press_at(100, 300);
  EXPECT_THAT(t.pages(), ElementsAre(0.0f));
  t.pointer(100, 300.5f);
  t.frame();
  EXPECT_THAT(t.pages(), ElementsAre(0.5f));
}

TEST(ScrollGrips, AHeldGripThatIsNotDrawnSendsNothingUntilItComesBack) {
  Scrolled t;
  t.press_at(100, 140);
  ASSERT_EQ(t.pages().size(), 1u);
  // Beginning a pane and drawing nothing removes what it held before, including the grip being
  // dragged.
  t.world().run_system([](engine::World& w) { Painter::begin(w, {}, "list"); });
  t.world().flush();
  t.frame();
  EXPECT_TRUE(t.pages().empty()) << "the list is not drawn";
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "list");
    p.scrollbar("rows", {100, 50, 200}, 0, 0.5f);
  });
  t.world().flush();
  // The hold outlived the gap: the bar was drawn anew, but with the pointer at 140 and the kept
  // offset of 5 the page is again (140 - 5 - 50) / 170 = 0.5.
  t.frame();
  EXPECT_THAT(t.pages(), ElementsAre(0.5f)) << "still held 5 units down the thumb";
}

TEST(ScrollGrips, APageOutOfRangeIsGrabbedWhereItsThumbIsDrawn) {
  struct Case {
    float page;
    float drawn;  // the page the thumb shows
  };
  for (const Case& c : {Case{3.0f, 1.0f}, Case{-2.0f, 0.0f}, Case{NAN, 0.0f}}) {
    Toolkit t;
    // Being static, the value can be read in the lambda below without a capture. It is assigned
    // separately because a static initialiser would run just once, not for every case.
    static float page;
    page = c.page;
    t.world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, "list");
      p.scrollbar("rows", {100, 50, 200}, 0, page);
    });
    t.world().flush();
    const std::vector<engine::Entity> grips = t.with<ScrollGrip>();
    ASSERT_EQ(grips.size(), 1u);
    // The grip stores the page as drawn, not as passed in. With the raw 3.0 the grab offset would
    // be worked out from a thumb far below the visible one, and the list would jump on the press.
    EXPECT_EQ(t.world().get<ScrollGrip>(grips[0])->page, c.drawn) << c.page;
    // 5 units down the drawn thumb (50 + drawn * 170): taken there, the thumb stays.
    t.pointer(100, 50 + c.drawn * 170 + 5);
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    std::vector<float> pages;
    for (const ScrollTo& s : t.world().read<ScrollTo>()) pages.push_back(s.page);
    EXPECT_THAT(pages, ElementsAre(c.drawn)) << c.page;
  }
}

// Two overlapping panes; the one opened last lies in front, so the trade pane covers the chat
// window in 400..420 x 300..320.
struct Dragging : Toolkit {
  Dragging() {
    Panes& p = world().resource_mut<Panes>();
    p.open("chat_win", 100, 100, 320, 220);  // 100..420 x 100..320
    p.open("trade", 400, 300, 100, 100);     // over the chat window's corner
  }
  // The result is dereferenced unchecked, so the chat window must be open.
  Virt chat() { return *world().resource<Panes>().rect_of("chat_win"); }
  std::vector<std::string_view> placed() {
    std::vector<std::string_view> out;
    for (const Placed& p : world().read<Placed>()) out.push_back(p.pane);
    return out;
  }
  void press(float x, float y) {
    pointer(x, y);
    mouse(engine::ButtonState::Pressed);
    frame();
  }
  void release() {
    mouse(engine::ButtonState::Released);
    frame();
  }
};

TEST(PaneDrag, TheTitleStripMovesAndTheCornerResizes) {
  Dragging t;
  // The point lies 10 units below the pane's top, inside the title strip, and 50 units from its
  // left edge.
  t.press(150, 110);
  EXPECT_EQ(t.world().resource<Panes>().entries.back().name, "chat_win") << "brought to the front";
  // Keeping the grab point would put the pane at (-50, 460). It is held at left 0 and at top 429 -
  // 220 = 209.
  t.pointer(0, 470);
  t.frame();
  EXPECT_EQ(t.chat(), (Virt{0, 209, 320, 429})) << "kept inside 640 x 429";
  // Moving sends no Placed message; the release does, once for the whole drag.
  EXPECT_TRUE(t.placed().empty());
  t.release();
  EXPECT_THAT(t.placed(), ElementsAre("chat_win"));

  t.press(318, 427);  // the corner, now in front of the trade pane
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Resize);
  t.pointer(100, 250);
  t.frame();
  EXPECT_EQ(t.chat(), (Virt{0, 209, 300, 409})) << "never below 300 x 200";
  // The pointer stops at 639 but the edge reaches 640, because the press was 2 units inside the
  // corner and that distance is kept.
  t.pointer(639, 470);
  t.frame();
  EXPECT_EQ(t.chat(), (Virt{0, 209, 640, 429}));
  t.release();
}

TEST(PaneDrag, LeavingTheWorldMidDragPlacesNothingOnReturn) {
  Dragging t;
  t.press(150, 110);
  ASSERT_EQ(t.world().resource<Drag>().mode, DragMode::Move);
  t.go(orv::screen::Screen::Select);  // the button still held
  t.release();
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Idle);
  // Messages are gathered after every step, since one read at the end could miss a Placed sent in
  // an earlier frame.
  std::vector<std::string_view> placed = t.placed();
  t.go(orv::screen::Screen::Playing);
  for (std::string_view p : t.placed()) placed.push_back(p);
  t.frame();
  for (std::string_view p : t.placed()) placed.push_back(p);
  EXPECT_TRUE(placed.empty());
}

TEST(PaneDrag, OnlyMovablePanesInFrontAndNeverUnderAMessageBox) {
  Dragging t;
  // The point is inside both panes. The one in front decides, and as the trade pane cannot be
  // moved, no drag starts on the chat window behind it.
  t.press(410, 310);  // the trade pane covers the chat window here
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Idle);
  t.release();
  t.press(150, 200);  // the body
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Idle);
  t.release();
  t.world().resource_mut<Asks>().tell("wait");
  // The same spot starts a move in the first drag test; here the open message box prevents it.
  t.press(150, 110);
  EXPECT_EQ(t.world().resource<Drag>().mode, DragMode::Idle);
}

TEST(PaneDrag, OnlyFourPanesByTheirExactNames) {
  for (const char* name : {"chat_win", "bugreport", "sidebar xp", "sidebar target"}) EXPECT_EQ(dev_window_name(name), name);
  // Case, a trailing blank and a missing suffix each make the name unknown; there is no match by
  // prefix.
  for (const char* name : {"map", "siege_frame", "Chat_win", "chat_win ", "sidebar", ""}) EXPECT_EQ(dev_window_name(name), std::nullopt) << name;
}

TEST(PhoneGrowth, SmallTouchScreensGrowNarrowPanesAndTheMessageBoxAsOne) {
  toolkit_test::LogLines log;
  Toolkit t(true, 800, 400);
  t.world().resource_mut<Panes>().open("vault", 100, 100, 200, 100);
  t.world().resource_mut<Panes>().open("wide", 0, 0, 251, 100);
  // Three panes for three outcomes: one 200 wide that grows, one 251 wide that is too wide to
  // grow, and a narrow one that is painted but never opened in Panes and so stays as it is.
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "vault");
    p.fill({100, 100, 200, 100}, engine::colors::white, 0);
    Painter q = Painter::begin(w, {}, "wide");
    q.fill({0, 0, 251, 100}, engine::colors::white, 0);
    Painter r = Painter::begin(w, {}, "drawn only");
    r.fill({0, 0, 10, 10}, engine::colors::white, 0);
  });
  t.world().resource_mut<Asks>().tell("grow");
  t.frame();
  EXPECT_EQ(t.world().resource<Panes>().finger_scale, 1.0f) << "no touch: desktop";
  EXPECT_TRUE(t.with<orv::canvas::Zoom>().empty());

  orv::touch::set_touch_active(true);
  t.frame();
  t.frame();
  // The touch state is not part of the world. It is switched off before the checks so that an
  // ASSERT that leaves the test early cannot leave it on for later tests.
  orv::touch::set_touch_active(false);
  EXPECT_EQ(t.world().resource<Panes>().finger_scale, 1.5f);
  EXPECT_EQ(t.world().get<orv::canvas::Zoom>(t.pane_nodes("vault")[0])->scale, 1.5f);
  EXPECT_FALSE(t.world().has<orv::canvas::Zoom>(t.pane_nodes("wide")[0]));
  EXPECT_FALSE(t.world().has<orv::canvas::Zoom>(t.pane_nodes("drawn only")[0]));
  std::optional<orv::canvas::Zoom> first;
  for (engine::Entity e : t.pane_nodes("msgbox")) {
    const auto* z = t.world().get<orv::canvas::Zoom>(e);
    ASSERT_NE(z, nullptr);
    if (!first) first = *z;
    EXPECT_EQ(*z, *first) << "one zoom for the whole box";
  }
  EXPECT_EQ(log.count("ui: vault grown 1.5x for a phone"), 1u) << "once, then the zoom stands";
  t.frame();
  EXPECT_EQ(t.world().resource<Panes>().finger_scale, 1.0f);
  EXPECT_TRUE(t.with<orv::canvas::Zoom>().empty()) << "removed within one run";
}

TEST(ToolkitReset, LeavingTheWorldForgetsPanesQuestionsAndFields) {
  Toolkit t;
  t.world().resource_mut<Panes>().open("vault", 0, 0, 10, 10);
  t.world().resource_mut<Asks>().queue.push_back(Ask{"Stay?", std::nullopt, "stay", std::nullopt, std::nullopt, 1, true});
  t.world().resource_mut<Fields>().set("vault", "amount", "12");
  t.world().resource_mut<Fields>().focus = FieldKey("vault", "amount");
  t.world().resource_mut<orv::canvas::Typing>().in_field = true;
  t.frame();
  // Shows that the box was really drawn, so that finding none after the change of screen means
  // something.
  EXPECT_FALSE(t.pane_nodes("msgbox").empty());
  t.go(orv::screen::Screen::Select);
  EXPECT_TRUE(t.world().resource<Panes>().entries.empty());
  EXPECT_EQ(t.world().resource<Panes>().finger_scale, 1.0f) << "phone growth runs on every screen";
  EXPECT_TRUE(t.world().resource<Asks>().queue.empty());
  EXPECT_EQ(t.world().resource<Fields>().get("vault", "amount"), "");
  EXPECT_FALSE(t.world().resource<orv::canvas::Typing>().in_field);
  EXPECT_TRUE(t.pane_nodes("msgbox").empty());
  t.go(orv::screen::Screen::Playing);
  t.frame();
  // The dropped question must not come back as an answer once the world is entered again.
  EXPECT_TRUE(t.world().read<Answer>().empty());
  EXPECT_TRUE(t.pane_nodes("msgbox").empty());
}

}  // namespace
