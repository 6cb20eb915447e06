/*
 * Checks which layout a window gets and how far the window is scaled for it. The first tests call
 * the deciding functions with plain numbers. The others run PadLayoutPlugin on an app with one
 * primary window, change the window, the environment or the options, update, and read back the
 * layout and the scale override. The current layout outlives the app, so the fixture resets it
 * after each test.
 */
#include "pad_layout/pad_layout.hpp"

#include "menu/game_options.hpp"
#include "safe/safe_area.hpp"
#include "shell/test_env.hpp"

#include "engine/window/window.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::pad_layout;

TEST(PadLayout, ChoiceNeedsThePhoneSwitchAndALargeScreen) {
  EXPECT_EQ(choose_layout(false, 1024, 768, kPhone), kTablet);
  EXPECT_EQ(choose_layout(true, 1024, 768, kPhone), kPhone);
  EXPECT_EQ(choose_layout(true, 1024, 768, kDesktop), kDesktop);
  // The shorter side decides in either orientation: 560 is too small although the window is 800
  // wide, while 600 is enough at 600 x 1000.
  EXPECT_EQ(choose_layout(true, 800, 560, kPhone), kTablet);
  EXPECT_EQ(choose_layout(true, 600, 1000, kPhone), kPhone);
}

TEST(PadLayout, PhoneScaleFitsTheShorterSideTo402Units) {
  // 768 / 402 is about 1.9104. In the next check 200 / 402 would be about 0.5 and is raised to 1.
  EXPECT_NEAR(layout_scale(kPhone, 1024, 768), 1.9104f, 1e-4f);
  EXPECT_FLOAT_EQ(layout_scale(kPhone, 300, 200), 1.0f);  // never below 1
  EXPECT_FLOAT_EQ(layout_scale(kTablet, 1024, 768), 1.0f);
  EXPECT_FLOAT_EQ(layout_scale(kDesktop, 1024, 768), 1.0f);
  EXPECT_EQ(layout_text(kTablet), "Tablet");
  EXPECT_EQ(layout_text(kPhone), "Phone");
  EXPECT_EQ(layout_text(kDesktop), "Desktop");
}

struct PadWindow : ::testing::Test {
  orv::test::ScopedEnv env;
  engine::App app;
  engine::Entity window;

  void SetUp() override {
    engine::Window w;
    w.resolution.physical_width = 1024;
    w.resolution.physical_height = 768;
    window = app.world().spawn(std::move(w), engine::PrimaryWindow{});
    app.insert_resource(orv::menu::GameOptions{.pad_layout = kPhone});
    app.add_plugins(PadLayoutPlugin{});
  }
  void TearDown() override {
    // Back to the tablet layout, so the process-wide state starts alike in every test.
    env.unset("ORV_PHONE");
    orv::safe::set_portrait_layout(false);
    app.update();
  }
  // Gives a reference into the world, so what a test writes here is what the next update reads.
  engine::WindowResolution& resolution() { return app.world().get_mut<engine::Window>(window)->resolution; }
  std::optional<float> override_now() { return app.world().get<engine::Window>(window)->resolution.scale_factor_override; }
};

TEST_F(PadWindow, PhoneLayoutScalesTheWindowAndFollowsItsSize) {
  env.set("ORV_PHONE", "");
  app.update();
  EXPECT_EQ(current_layout(), kPhone);
  EXPECT_NEAR(pad_scale(), 768.0f / 402.0f, 1e-5f);
  ASSERT_TRUE(override_now());
  EXPECT_NEAR(*override_now(), 768.0f / 402.0f, 1e-5f);

  // The override does not feed back into the decision: the platform's own scale counts.
  app.update();
  EXPECT_EQ(current_layout(), kPhone);

  // A desktop scale of 2 doubles the override; the layout is decided in logical points.
  resolution().physical_width = 2048;
  resolution().physical_height = 1536;
  resolution().scale_factor = 2.0f;
  app.update();
  EXPECT_NEAR(*override_now(), 2.0f * 768.0f / 402.0f, 1e-4f);

  // The scale factor of 2 set above still holds. Judged in pixels, the shorter side of 1120 would
  // have kept the phone layout.
  resolution().physical_width = 1600;
  resolution().physical_height = 1120;  // 800 x 560 points
  app.update();
  EXPECT_EQ(current_layout(), kTablet);
  EXPECT_FLOAT_EQ(pad_scale(), 1.0f);
  EXPECT_FALSE(override_now());
}

TEST_F(PadWindow, WithoutThePhoneSwitchAnOverrideIsRemoved) {
  env.unset("ORV_PHONE");
  // SetUp's options still ask for kPhone, so the missing switch alone leads to the tablet layout.
  resolution().scale_factor_override = 1.5f;
  app.update();
  EXPECT_EQ(current_layout(), kTablet);
  EXPECT_FALSE(override_now());
}

TEST_F(PadWindow, PortraitLayoutLeavesTheWindowAlone) {
  env.set("ORV_PHONE", "1");
  orv::safe::set_portrait_layout(true);
  // 1.25 is neither the phone scale of about 1.91 nor empty, so both a rewrite and a removal would
  // show.
  resolution().scale_factor_override = 1.25f;
  app.update();
  EXPECT_EQ(current_layout(), kPhone);  // the decision goes on
  EXPECT_EQ(override_now(), 1.25f);
}

TEST_F(PadWindow, WithoutOptionsTheWindowIsNotTouched) {
  env.set("ORV_PHONE", "1");
  app.world().remove_resource<orv::menu::GameOptions>();
  resolution().scale_factor_override = 1.25f;
  app.update();
  EXPECT_EQ(override_now(), 1.25f);
}

}  // namespace
