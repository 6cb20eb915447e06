// The upright chat view and layout in a headless world: when the view starts and why a shut
// chat opens again, the landscape top view on a portrait phone and the way back, the game view
// beside the split column; and the screen-turn watch and the view's shares as plain rules.
#include "engine/core/time.hpp"
#include "engine/render/scene/camera.hpp"
#include "menu/menu_options.hpp"
#include "player_core/orbit_cam.hpp"
#include "safe/safe_area.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/toolkit_fixture.hpp"
#include "upright/upright_plugin.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

namespace {

namespace upright = orv::upright;

// Counts the requests to toggle the chat; the watch system below adds to it from the Social
// messages, so a test can see that the plugin asked even though nothing here reopens the pane.
struct Seen {
  int chat_toggles = 0;
};
void watch(engine::World& w) {
  for (const orv::ui::Social& s : w.read<orv::ui::Social>())
    if (s.action == orv::ui::SocialAction::Chat) ++w.resource_mut<Seen>().chat_toggles;
}

// A headless phone world with the upright plugin, a camera and a window of the given physical
// size. Sizes in the layout rules are logical: 1080x2400 at scale 3 is 360x800.
struct UprightRig : toolkit_test::Toolkit {
  orv::test::ScopedEnv env;
  engine::Entity camera;
  UprightRig(std::uint32_t w, std::uint32_t h, float scale) : toolkit_test::Toolkit(false, w, h) {
    env.set("ORV_PHONE", "1");
    this->world().get_mut<engine::Window>(window)->resolution.scale_factor = scale;
    world().init_resource<orv::menu::MenuOptions>();
    world().insert_resource(Seen{});
    app.add_plugins(upright::UprightPlugin{});
    app.add_systems(engine::Update, watch);
    camera = world().spawn(engine::Camera{}, orv::player::OrbitCam{});
  }
  // These settings are kept outside the world and would outlive it, so they are put back here;
  // otherwise the next test would start with this one's layout.
  ~UprightRig() {
    upright::swap_chat_view(false);
    orv::safe::set_portrait_layout(false);
    orv::safe::set_split_column_width(0.0f);
    upright::set_upright_factor(1.0f);
  }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  engine::WindowResolution& res() { return world().get_mut<engine::Window>(window)->resolution; }
  std::optional<engine::Viewport> viewport() { return world().get<engine::Camera>(camera)->viewport; }
  int toggles() { return world().resource<Seen>().chat_toggles; }
};

// The pane is opened and shut once on the Select screen before the world is entered, so the view
// seen later can come only from the opening in Playing.
TEST(UprightChatView, StartsOnlyInTheWorldAndAShutChatOpensAgainUntilItsX) {
  UprightRig t(1080, 2400, 3.0f);
  t.go(orv::screen::Screen::Select);
  t.panes().open("chat_win", 0, 0, 640, 480);
  t.frame();
  EXPECT_FALSE(upright::chat_view_on()) << "opened outside the world";
  t.panes().close("chat_win");
  t.frame();
  t.go(orv::screen::Screen::Playing);
  t.panes().open("chat_win", 0, 0, 640, 480);
  t.frame();
  EXPECT_TRUE(upright::chat_view_on());

  t.panes().close("chat_win");
  t.frame();
  EXPECT_EQ(t.toggles(), 1) << "shut by something else than its X: asked open again";
  // The first request came in the frame after the close. Seven more frames stay quiet and the
  // eighth asks again, so a chat that cannot open is not asked for every frame.
  for (int i = 0; i < 7; ++i) t.frame();
  EXPECT_EQ(t.toggles(), 1) << "once per eight frames";
  t.frame();
  EXPECT_EQ(t.toggles(), 2);

  // Nine frames are one more than the interval of eight, so a request still pending would have
  // shown up by now.
  upright::leave_chat_view();
  for (int i = 0; i < 9; ++i) t.frame();
  EXPECT_EQ(t.toggles(), 2) << "after the X nothing opens it again";
}

// The pane is never closed here: the change of screen alone has to end the view.
TEST(UprightChatView, LeavingTheWorldEndsTheView) {
  UprightRig t(1080, 2400, 3.0f);
  t.go(orv::screen::Screen::Playing);
  t.panes().open("chat_win", 0, 0, 640, 480);
  t.frame();
  ASSERT_TRUE(upright::chat_view_on());
  t.go(orv::screen::Screen::Select);
  EXPECT_FALSE(upright::chat_view_on());
}

TEST(UprightLayout, APortraitPhoneKeepsALandscapeTopViewAndGetsItsScreenBack) {
  UprightRig t(1080, 2400, 3.0f);
  t.go(orv::screen::Screen::Playing);
  t.frame();
  EXPECT_FALSE(t.viewport().has_value());
  t.panes().open("chat_win", 0, 0, 640, 480);
  t.frame();
  EXPECT_TRUE(upright::upright_on());
  ASSERT_TRUE(t.res().scale_factor_override.has_value());
  // The override is 3 x 0.5625 = 1.6875, and 1080 / 1.6875 = 640, the canvas width checked below.
  // Without the smaller scale the canvas would be 360 wide.
  EXPECT_FLOAT_EQ(*t.res().scale_factor_override, 3.0f * 0.5625f);
  EXPECT_FLOAT_EQ(upright::upright_factor(), 0.5625f);
  ASSERT_TRUE(t.viewport().has_value());
  EXPECT_EQ(t.viewport()->physical_position, glm::uvec2(0, 0));
  EXPECT_EQ(t.viewport()->physical_size, glm::uvec2(1080, 608));  // 2400 x 0.253125 = 607.5
  EXPECT_FLOAT_EQ(t.res().width(), 640.0f) << "the interface's canvas width fits the narrow screen";
  // The top view's picture sits 8 % lower: a sub-view of its own size, shifted up.
  const auto sub = t.world().get<engine::Camera>(t.camera)->sub_camera_view;
  ASSERT_TRUE(sub.has_value());
  EXPECT_EQ(sub->full_size, glm::uvec2(1080, 608));
  EXPECT_EQ(sub->size, glm::uvec2(1080, 608));
  EXPECT_FLOAT_EQ(sub->offset.x, 0.0f);
  // 8 % of the view's height: 608 x 0.08 = 48.64. The offset is negative because moving the
  // sub-view up makes the picture appear lower.
  EXPECT_NEAR(sub->offset.y, -48.64f, 0.01f);

  // Shut by its X and closed: the layout leaves.
  upright::leave_chat_view();
  // Leaving has to come before the close. A pane that is closed without it counts as shut by
  // something else, and the chat would be asked open again.
  t.panes().close("chat_win");
  t.frame();
  EXPECT_FALSE(upright::upright_on());
  EXPECT_FALSE(t.res().scale_factor_override.has_value());
  EXPECT_FALSE(t.viewport().has_value());
  EXPECT_FALSE(t.world().get<engine::Camera>(t.camera)->sub_camera_view.has_value());
  EXPECT_FLOAT_EQ(upright::upright_factor(), 1.0f);
}

// Leaving tells whether the screen is as it was on entering: the bar's state and the zoom.
TEST(UprightLayout, LeavingSaysWhetherTheBarAndZoomAreAsTheyWere) {
  orv::test::LogCapture log;
  UprightRig t(1080, 2400, 3.0f);
  t.go(orv::screen::Screen::Playing);
  // Goes into the upright layout, sets the camera distance while it is on, and leaves again. The
  // zoom found on leaving thus differs from the one on entering by what the caller passes. A
  // failed ASSERT ends just this lambda, not the test.
  const auto upright_for = [&](float zoom_then) {
    t.panes().open("chat_win", 0, 0, 640, 480);
    t.frame();
    ASSERT_TRUE(upright::upright_on());
    t.world().get_mut<orv::player::OrbitCam>(t.camera)->distance = zoom_then;
    upright::leave_chat_view();
    t.panes().close("chat_win");
    t.frame();
    ASSERT_FALSE(upright::upright_on());
  };
  // 1300.4 is logged as 1300 and still counts as unchanged; a small difference in distance must
  // not be reported as a changed zoom.
  upright_for(1300.4f);
  EXPECT_EQ(log.count("upright: off, the game has the whole screen again: the bar up, zoom 1300, as it was"), 1);
  upright_for(1000.0f);
  // The capture covers both rounds, so the count is 2: the second entry starts from the 1300.4
  // left by the first round and prints the same line.
  EXPECT_EQ(log.count("upright: into the chat view: the bar up, zoom 1300"), 2);
  // The second round entered at 1300 and left at 1000, which is the case that has to be reported
  // as different.
  EXPECT_EQ(log.count("upright: off, the game has the whole screen again: the bar up, zoom 1000, NOT as it was"), 1);
}

TEST(UprightLayout, ATabletsShortSideOf600SelectsTheFourByThreeTopView) {
  // 1600x2560 at scale 2 is 800x1280 logical, so the short side is 800 and well over the 600
  // limit.
  UprightRig t(1600, 2560, 2.0f);
  // On a tablet the upright layout depends on this mode: with 0 it would not apply at all.
  t.world().resource_mut<orv::menu::MenuOptions>().chat_split = 1;
  t.go(orv::screen::Screen::Playing);
  t.panes().open("chat_win", 0, 0, 640, 480);
  t.frame();
  ASSERT_TRUE(upright::upright_on());
  EXPECT_TRUE(upright::upright_wide());
  EXPECT_FLOAT_EQ(*t.res().scale_factor_override, 2.0f * 0.75f);
  // The wide factor is 0.75, so the view is 1600 x 0.75 = 1200 high, a four by three picture.
  EXPECT_EQ(t.viewport()->physical_size, glm::uvec2(1600, 1200));
}

TEST(UprightLayout, ALandscapePhoneDrawsLeftOfTheSplitColumn) {
  UprightRig t(2400, 1080, 3.0f);
  t.go(orv::screen::Screen::Playing);
  t.panes().open("chat_win", 0, 0, 640, 480);
  // The width is in logical units, of which this window has 2400 / 3 = 800 across.
  orv::safe::set_split_column_width(300.0f);
  t.frame();
  EXPECT_FALSE(upright::upright_on()) << "the screen is not portrait";
  ASSERT_TRUE(t.viewport().has_value());
  EXPECT_EQ(t.viewport()->physical_size, glm::uvec2(1500, 1080));  // (800 - 300) / 800 of 2400
  orv::safe::set_split_column_width(0.0f);
  t.frame();
  EXPECT_FALSE(t.viewport().has_value()) << "the whole screen again";
}

// Fault mended: once the upright layout was on, the turn watch read the window with its height
// capped to the top view, so every frame read as landscape: a phone held upright all along read as
// turned 0.6 s after the ask, and one turned upright after the ask as not turned. The watch takes
// the window's own size.
TEST(UprightTurnWatch, ThroughTheSystemsTheWatchSeesTheWindowsOwnShape) {
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "landscape at the ask, then turned upright" : "upright all along");
    UprightRig t(turned ? 2400 : 1080, turned ? 1080 : 2400, 3.0f);
    // Each frame counts as 0.1 s, so the frame counts below are times: 12 frames pass the 0.6 s a
    // turn must hold but stay under the 2.5 s limit.
    t.world().insert_resource(engine::TimeUpdateStrategy{0.1});
    t.go(orv::screen::Screen::Playing);
    t.panes().open("chat_win", 0, 0, 640, 480);
    t.frame();
    // A reference into the world's resource, so the checks after later frames read the current
    // state and not a copy from the time of the ask.
    const upright::Upright& s = t.world().resource<upright::Upright>();
    ASSERT_EQ(s.wants, std::optional<bool>(true)) << "asked for upright";
    ASSERT_EQ(s.landscape_at_ask, turned);
    const float asked = s.asked_at;
    // The turn is played by swapping the window's physical size after the ask was recorded, as the
    // watch compares the shape now with the shape then.
    if (turned) {
      t.res().physical_width = 1080;
      t.res().physical_height = 2400;
    }
    for (int i = 0; i < 12; ++i) t.frame();  // 1.2 s
    EXPECT_TRUE(upright::upright_on()) << "the upright layout is on";
    EXPECT_EQ(s.turn == upright::Turn::Done, turned) << "a turn is seen after 0.6 s steady; upright all along is none";
    for (int i = 0; i < 14; ++i) t.frame();  // 2.6 s: given up when nobody turned it
    // Done covers both endings, a turn that was seen and a wait that was given up, so after 26
    // frames both rounds of the loop must have reached it.
    EXPECT_EQ(s.turn, upright::Turn::Done);
    // An unchanged time shows that neither the layout nor the turn made the plugin ask a second
    // time.
    EXPECT_EQ(s.asked_at, asked) << "one ask";
  }
}

TEST(UprightShares, ColumnAndKeyboardLeaveTheGameAtLeastThirtyPercent) {
  using upright::shared_view;
  // With no column and no keyboard there is nothing to share, so no size is returned and the
  // camera keeps the whole screen.
  EXPECT_FALSE(shared_view({2400, 1080}, {800, 360}, 0.0f, 0.0f, true, 0.0f).size);
  // A column of 700 would leave 100 of 800, or 12.5 %. The game's share is held at 30 %: 2400 x
  // 0.3 = 720.
  EXPECT_EQ(shared_view({2400, 1080}, {800, 360}, 700.0f, 0.0f, false, 0.0f).size, glm::uvec2(720, 1080));
  // The keyboard would leave 60 of 360, about 17 %, so the height is held at 1080 x 0.3 = 324.
  EXPECT_EQ(shared_view({2400, 1080}, {800, 360}, 0.0f, 0.0f, true, 300.0f).size, glm::uvec2(2400, 324));
  EXPECT_FALSE(shared_view({2400, 1080}, {800, 360}, 0.0f, 0.0f, false, 300.0f).size) << "no typing board";
  EXPECT_EQ(upright::top_view_height(2400, 0.5625f, 1080, 2400), 608u);
}

TEST(UprightTurnWatch, GivesUpAfterTwoAndAHalfSecondsAndCountsASteadyTurn) {
  upright::Upright s;
  EXPECT_TRUE(upright::ask_orientation(s, true, {800, 360}, 10.0f));
  EXPECT_FALSE(upright::ask_orientation(s, true, {800, 360}, 10.1f)) << "the same request again";
  // Asked at 10.0, so 12.5 is exactly the limit and still waits; the first moment beyond it gives
  // up.
  EXPECT_FALSE(upright::watch_turn(s, {800, 360}, 12.5f));
  const auto given_up = upright::watch_turn(s, {800, 360}, 12.51f);
  ASSERT_TRUE(given_up);
  EXPECT_NE(given_up->find("not turned: given up"), std::string::npos);
  EXPECT_EQ(s.turn, upright::Turn::Done);

  upright::Upright t;
  upright::ask_orientation(t, true, {800, 360}, 0.0f);
  EXPECT_FALSE(upright::watch_turn(t, {360, 800}, 0.5f));  // turned
  EXPECT_FALSE(upright::watch_turn(t, {800, 360}, 0.9f));  // flickered back
  EXPECT_FALSE(upright::watch_turn(t, {360, 800}, 1.0f));  // turned again: counts anew
  // The turn counts from 1.0, so this is 0.5 s and too short. Had the flicker at 0.9 not reset the
  // count, it would run from 0.5 and the turn would be reported here.
  EXPECT_FALSE(upright::watch_turn(t, {360, 800}, 1.5f));
  const auto turned = upright::watch_turn(t, {360, 800}, 1.6f);
  ASSERT_TRUE(turned);
  EXPECT_NE(turned->find("turned"), std::string::npos);
  // "turned" is also part of "not turned", so the check above alone would accept the message for
  // giving up.
  EXPECT_EQ(turned->find("not turned"), std::string::npos);
}

}  // namespace
