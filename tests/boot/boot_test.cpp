/*
 * Checks how long the boot screen holds back the engine's start-up, what it draws meanwhile and
 * how it fades afterwards. Small step functions write their names into a Trace resource, which
 * shows when each schedule ran and in what order. The Boot fixture fixes the time step, so a count
 * of updates stands for a time. Environment switches and the lettering file have to be in place
 * before BootPlugin is added, because the picture's nodes exist as soon as add_plugins returns.
 */
#include "boot/boot.hpp"

#include "canvas/on_top.hpp"
#include "shell/test_env.hpp"
#include "showcase/showcase_state.hpp"

#include "engine/asset/assets.hpp"
#include "engine/image/codec.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/text/system_fonts.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orv::boot::Part;
using orv::boot::Ready;

// The names of the steps in the order they ran. It lives in the world so that the plain step
// functions can reach it.
struct Trace {
  std::vector<std::string> steps;
};
// init_resource hands back the existing Trace after the first call, so the steps pile up over the
// whole test.
void note(engine::World& w, const char* what) { w.init_resource<Trace>().steps.push_back(what); }

}  // namespace

void pre_startup_step(engine::World& w) { note(w, "pre"); }
void startup_step(engine::World& w) { note(w, "startup"); }
void post_startup_step(engine::World& w) { note(w, "post"); }
void update_step(engine::World& w) { note(w, "update"); }

namespace {

enum class Scene : std::uint8_t { Start, Next };
// Runs when the first state is entered. Its place in the trace, after "post" and before "update",
// shows that the state change waits for the hold too.
void enter_start(engine::World& w) { note(w, "enter"); }

// The hold ends once 5 frames and 0.15 s have passed and the picture is drawn. At 3 s it ends
// whatever the other two say, even after a single frame. The rows sit on both sides of each limit.
TEST(BootHold, ReleaseRule) {
  struct Case {
    std::uint32_t frames;
    float waited;
    bool drawn;
    bool hold;
  };
  const Case cases[] = {
      {5, 0.10f, true, true},    // not long enough
      {4, 0.20f, true, true},    // too few frames
      {5, 0.15f, true, false},   // both met
      {9, 1.00f, false, true},   // not drawn yet
      {9, 3.00f, false, false},  // the latest
      {1, 3.20f, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::boot::keep_holding(c.frames, c.waited, c.drawn), c.hold) << c.frames << " " << c.waited;
}

// The app is declared last and so destroyed first, while its home folder and environment are still
// in place.
struct Boot : ::testing::Test {
  orv::test::ScopedEnv env;
  orv::test::TempDir home;
  engine::App app;

  void SetUp() override {
    // A developer's shell may have these set. ORV_OFFSCREEN, ORV_BOOT and ORV_USER each change
    // what the plugin does, so every test starts without them.
    env.unset("ORV_OFFSCREEN").unset("ORV_BOOT").unset("ORV_USER").unset("ORV_BUNDLE_DATA");
    env.set("XDG_DATA_HOME", home.path().string());
    // Each update moves the clock by 0.05 s, so 20 frames are one second on any machine.
    app.insert_resource(engine::TimeUpdateStrategy{0.05});
    app.add_systems(engine::PreStartup, pre_startup_step);
    app.add_systems(engine::Startup, startup_step);
    app.add_systems(engine::PostStartup, post_startup_step);
    app.add_systems(engine::Update, update_step);
    app.init_state(Scene::Start);
    app.add_systems(engine::OnEnter(Scene::Start), enter_start);
  }

  // The pixel values do not matter, only that the file decodes and what its proportions are.
  void write_letters(std::uint32_t w, std::uint32_t h) {
    engine::ImageData img{w, h, engine::ImageFormat::rgba8, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200)};
    auto png = engine::encode_png(img);
    home.write("orv-client/hd/Logo/tarn-letters.png", std::string(png.bytes.begin(), png.bytes.end()));
  }

  const std::vector<std::string>& steps() { return app.world().init_resource<Trace>().steps; }
  // Returns how many updates this call made until the step was in the trace, or 0 if the limit
  // came first. It searches the whole trace, so a step noted before the call gives 1.
  std::size_t frames_until(const char* step, std::size_t limit) {
    for (std::size_t n = 1; n <= limit; ++n) {
      app.update();
      for (const std::string& s : steps())
        if (s == step) return n;
    }
    return 0;
  }
  // The first node marked with the part, or nothing. Tests also use it to show that a part was not
  // made or is already gone.
  std::optional<engine::Entity> node(Part which) {
    for (auto [e, part] : app.world().query<const Part>())
      if (part == which) return e;
    return std::nullopt;
  }
  // The bar must exist: the node is dereferenced unchecked, so call this only before the picture
  // is taken down.
  float fill_percent() { return app.world().get<engine::Node>(*node(Part::Fill))->width.value; }
};

TEST_F(Boot, StartUpRunsOnceAfterTheHoldThenTheFullFrame) {
  app.add_plugins(orv::boot::BootPlugin{});
  // 0.05 s a frame: frame 5 is the first with 5 frames counted and 0.15 s passed.
  EXPECT_EQ(frames_until("startup", 10), 5u);
  EXPECT_EQ(steps(), (std::vector<std::string>{"pre", "startup", "post", "enter", "update"}));
  EXPECT_FALSE(app.world().has_resource<orv::boot::Held>());
  // The last 30 % fill over 0.5 s shown. One frame of 0.05 s is a tenth of that: 70 + 3 = 73.
  EXPECT_NEAR(fill_percent(), 73.0f, 1e-3f);  // 70 % at the release, then this frame's step
  app.update();
  app.update();
  // Five steps from the release frame and one "update" from each of the two frames after it.
  EXPECT_EQ(steps().size(), 7u);  // start-up never again, the update every frame
  EXPECT_EQ(steps().back(), "update");
}

// While start-up is held the bar covers only its first 15 %, a quarter of that per frame: 3.75,
// 7.5 and, at the fourth frame, 15. It stays there until the release lifts it to 70.
TEST_F(Boot, BarCreepsWhileHolding) {
  app.add_plugins(orv::boot::BootPlugin{});
  app.update();
  EXPECT_NEAR(fill_percent(), 0.25f * 15.0f, 1e-4f);
  app.update();
  EXPECT_NEAR(fill_percent(), 0.5f * 15.0f, 1e-4f);
  app.update();
  app.update();
  EXPECT_NEAR(fill_percent(), 15.0f, 1e-4f);
}

TEST_F(Boot, APictureNeverDrawnIsReleasedAfterThreeSeconds) {
  app.add_plugins(orv::boot::BootPlugin{});
  app.finish();
  // With the first flag false the picture counts as not drawn, so the time limit is the only way
  // out. Frame 61 is the first to reach it: 60 x 0.05 s = 3 s.
  app.insert_resource(Ready{false, false});
  // Frame n runs its release step at (n - 1) * 0.05 s.
  EXPECT_EQ(frames_until("startup", 100), 61u);
}

TEST_F(Boot, WithoutTheBootScreenTheEngineRunsStartUpAtOnce) {
  env.set("ORV_OFFSCREEN", "");
  app.add_plugins(orv::boot::BootPlugin{});
  EXPECT_EQ(frames_until("startup", 3), 1u);
  EXPECT_FALSE(app.world().has_resource<orv::boot::Held>());
  EXPECT_FALSE(node(Part::Backdrop));
}

// ORV_BOOT wins over ORV_OFFSCREEN, and the hold then lasts the same five frames as in a normal
// run.
TEST_F(Boot, BootSwitchBringsThePictureBackToOffscreenRuns) {
  env.set("ORV_OFFSCREEN", "").set("ORV_BOOT", "");
  app.add_plugins(orv::boot::BootPlugin{});
  EXPECT_TRUE(node(Part::Backdrop));
  EXPECT_EQ(frames_until("startup", 10), 5u);
}

TEST_F(Boot, WantedPictureLayout) {
  write_letters(300, 100);
  app.add_plugins(orv::boot::BootPlugin{});
  engine::World& w = app.world();
  const engine::Entity backdrop = *node(Part::Backdrop);
  EXPECT_TRUE(w.has<orv::canvas::OnTop>(backdrop));
  // The largest 32-bit signed value, so no other node can be given a higher layer.
  EXPECT_EQ(w.get<engine::GlobalZIndex>(backdrop)->value, 2147483647);
  EXPECT_EQ(w.get<engine::Node>(backdrop)->justify_content, engine::JustifyContent::FlexStart);
  EXPECT_EQ(w.get<engine::Node>(backdrop)->padding.top, engine::Val::vh(7));
  EXPECT_NEAR(w.get<engine::BackgroundColor>(backdrop)->color.to_srgba().r, 11.0f / 255.0f, 1e-3f);

  const auto letters = node(Part::Letters);
  ASSERT_TRUE(letters);
  EXPECT_EQ(w.get<engine::Node>(*letters)->width, engine::Val::percent(30));
  EXPECT_EQ(w.get<engine::Node>(*letters)->max_height, engine::Val::vh(40));
  // Width over height of the file written above, 300 / 100. The layout keeps the picture's own
  // proportions.
  EXPECT_EQ(w.get<engine::Node>(*letters)->aspect_ratio, 3.0f);
  const engine::ImageNode* picture = w.get<engine::ImageNode>(*letters);
  const engine::Image* image = w.resource<engine::Assets<engine::Image>>().get(picture->image.id());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 300u);
  // The file holds plain rgba8, but the texture must be marked sRGB or its colours would be shown
  // without the conversion to linear light.
  EXPECT_EQ(image->format, engine::TextureFormat::rgba8_srgb);

  const engine::Entity frame = *node(Part::Frame);
  EXPECT_EQ(w.get<engine::Node>(frame)->position_type, engine::PositionType::Absolute);
  EXPECT_EQ(w.get<engine::Node>(frame)->width, engine::Val::percent(46));
  EXPECT_EQ(w.resource<engine::ClearColor>().color, engine::colors::black);
}

// Two separate things meet here. ORV_USER gives the black, centred layout with the bar in the
// normal flow, and the unreadable file removes the lettering without stopping the boot. The plain
// layout does show letters when the file is good, as PlainPictureFadesAsOne relies on.
TEST_F(Boot, PlainPictureUnderTheUserSwitchAndNoLettersWhenTheFileIsBad) {
  env.set("ORV_USER", "someone");
  home.write("orv-client/hd/Logo/tarn-letters.png", "not a picture");
  app.add_plugins(orv::boot::BootPlugin{});
  engine::World& w = app.world();
  const engine::Entity backdrop = *node(Part::Backdrop);
  EXPECT_EQ(w.get<engine::Node>(backdrop)->justify_content, engine::JustifyContent::Center);
  EXPECT_EQ(w.get<engine::BackgroundColor>(backdrop)->color, engine::colors::black);
  EXPECT_FALSE(node(Part::Letters));
  const engine::Entity frame = *node(Part::Frame);
  EXPECT_EQ(w.get<engine::Node>(frame)->position_type, engine::PositionType::Relative);
  EXPECT_EQ(w.get<engine::Node>(frame)->width, engine::Val::percent(26));
}

TEST_F(Boot, DefaultFontIsHeldBackUntilTheRelease) {
  auto bytes = engine::text::read_fallback_font(false);
  if (!bytes) GTEST_SKIP() << "no system font";
  engine::TextPipeline& text = app.world().init_resource<engine::TextPipeline>();
  // The font has to be in place before the plugin is added, or there would be nothing to hold back
  // and give back.
  ASSERT_TRUE(engine::text::set_default_font(text.fonts, std::move(*bytes)).id);
  app.add_plugins(orv::boot::BootPlugin{});
  app.update();
  EXPECT_FALSE(engine::text::has_default_font(app.world().resource<engine::TextPipeline>().fonts));
  // Only run for its effect: it stops at the release frame, where the font must have returned.
  frames_until("startup", 10);
  EXPECT_TRUE(engine::text::has_default_font(app.world().resource<engine::TextPipeline>().fonts));
}

// ---- the fades, after the release at frame 5

struct Fade : Boot {
  // The letters are written so that the Letters node exists. Without it alpha_of_letters would
  // dereference nothing.
  void SetUp() override {
    Boot::SetUp();
    write_letters(4, 4);
  }
  float alpha_of_backdrop() { return app.world().get<engine::BackgroundColor>(*node(Part::Backdrop))->color.a; }
  float alpha_of_letters() { return app.world().get<engine::ImageNode>(*node(Part::Letters))->color.a; }
  void run(std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) app.update();
  }
};

TEST_F(Fade, BackdropAndBarFirstThenTheLetteringThenGone) {
  app.add_plugins(orv::boot::BootPlugin{});
  run(5);   // released; the fade's first frame
  run(19);  // 1.2 s on the clock, 1 s shown: the bar is full, the first fade under way
  EXPECT_NEAR(fill_percent(), 100.0f, 1e-3f);
  EXPECT_LT(alpha_of_backdrop(), 1.0f);
  EXPECT_FLOAT_EQ(alpha_of_letters(), 1.0f);
  // Frame 29, 1.25 s shown: the backdrop is fully out and the lettering has begun its own fade.
  run(5);
  EXPECT_FLOAT_EQ(alpha_of_backdrop(), 0.0f);
  EXPECT_LT(alpha_of_letters(), 1.0f);
  // Frame 36, 1.6 s shown: the nodes themselves are removed, not just transparent.
  run(7);
  EXPECT_FALSE(node(Part::Backdrop));
  EXPECT_FALSE(node(Part::Letters));
  EXPECT_FALSE(node(Part::Fill));
}

// While the showcase holds, the backdrop still fades but the lettering stays at full strength,
// here for 60 frames. Once the flag drops, 8 frames are enough to finish the fade and remove
// everything.
TEST_F(Fade, ShowcaseHoldsTheLettering) {
  app.insert_resource(orv::showcase::ShowcaseState{.holding = true});
  app.add_plugins(orv::boot::BootPlugin{});
  run(60);
  EXPECT_FLOAT_EQ(alpha_of_backdrop(), 0.0f);
  EXPECT_FLOAT_EQ(alpha_of_letters(), 1.0f);
  app.world().resource_mut<orv::showcase::ShowcaseState>().holding = false;
  run(8);
  EXPECT_FALSE(node(Part::Backdrop));
}

TEST_F(Fade, PlainPictureFadesAsOne) {
  env.set("ORV_USER", "");
  app.add_plugins(orv::boot::BootPlugin{});
  run(22);  // the first fade half done
  EXPECT_GT(alpha_of_backdrop(), 0.0f);
  EXPECT_LT(alpha_of_backdrop(), 1.0f);
  // The plain picture has one fade for all parts, so both alphas must be equal at a point where
  // neither is 0 or 1.
  EXPECT_FLOAT_EQ(alpha_of_letters(), alpha_of_backdrop());
  run(10);
  EXPECT_FALSE(node(Part::Backdrop));
}

TEST_F(Fade, CompilingPipelinesStopTheBarAt97AndHoldTheFadeUntil12Seconds) {
  app.add_plugins(orv::boot::BootPlugin{});
  run(5);
  // Inserted after the release, with drawn still true, so this tests the fade's own wait and not
  // the hold.
  app.insert_resource(Ready{true, false});
  run(100);  // 5 s
  EXPECT_NEAR(fill_percent(), 97.0f, 1e-3f);
  EXPECT_FLOAT_EQ(alpha_of_backdrop(), 1.0f);
  // Frame 247 comes 242 frames after the release frame, which is 12.1 s, just past the limit. From
  // there the fade starts although the second flag is still false.
  run(142);  // 12 s after the first shown frame
  EXPECT_LT(alpha_of_backdrop(), 1.0f);
}

TEST_F(Fade, ALongFrameCountsAtMostATwentiethOfASecondShown) {
  app.insert_resource(engine::TimeUpdateStrategy{0.2});
  app.add_plugins(orv::boot::BootPlugin{});
  run(5);  // released at 0.8 s: shown 0.05 s
  run(5);  // 1.0 s more: shown 0.05 s a frame, 0.3 s in all
  // Frames 5 to 10 are six shown frames of 0.05 s, so 0.3 of the 0.5 s fill is done: 70 + 30 x 0.6
  // = 88. Counted at their full 0.2 s, the same frames would have filled the bar.
  EXPECT_NEAR(fill_percent(), 100.0f * (0.7f + 0.3f * 0.6f), 1e-3f);
  EXPECT_FLOAT_EQ(alpha_of_backdrop(), 1.0f);
}

}  // namespace
