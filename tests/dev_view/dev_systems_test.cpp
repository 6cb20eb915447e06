// The off-screen image, the viewer upkeep, the timed screenshots and the pose pin on a bare world,
// with the switches set in the test's own environment.
#include "assets/models/animated.hpp"
#include "combat/arrows.hpp"
#include "dev_core/offscreen.hpp"
#include "dev_core/zoom_pin.hpp"
#include "dev_view/offscreen.hpp"
#include "dev_view/shots.hpp"
#include "dev_view/upkeep.hpp"
#include "dev_view/view_cam.hpp"
#include "effects/machinery/fx.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/window/window.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "support/log_capture.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace orv::dev {
namespace {

// Sets switches for one test and removes them afterwards.
struct Switches {
  std::vector<std::string> names;
  // setenv copies the value, so the strings passed in need not outlive the constructor; the names
  // are kept for the destructor.
  explicit Switches(std::initializer_list<std::pair<const char*, const char*>> set) {
    for (auto [name, value] : set) {
      ::setenv(name, value, 1);
      names.emplace_back(name);
    }
  }
  // Variables are removed, not put back to an earlier value, so two live instances must not share
  // a name.
  ~Switches() {
    for (const std::string& n : names) ::unsetenv(n.c_str());
  }
};

// Counts the exit messages, since a bare world has no app loop that would act on them.
struct Exits {
  int count = 0;
};
void count_exits(engine::World& world) {
  for ([[maybe_unused]] const engine::AppExit& e : world.read<engine::AppExit>()) ++world.resource_mut<Exits>().count;
}

// A world with just the resources and message types that the systems under test need, and no
// renderer: a screenshot stays a request that the tests can inspect.
struct DevWorld : ::testing::Test {
  engine::World world;
  DevWorld() {
    world.init_resource<engine::Assets<engine::Image>>();
    world.insert_resource(engine::Time{});
    world.init_resource<Exits>();
    world.add_message<engine::AppExit>();
    world.add_message<engine::ScreenshotCaptured>();
  }
  engine::Entity window(std::uint32_t w, std::uint32_t h, float scale) {
    engine::Window win;
    win.resolution.physical_width = w;
    win.resolution.physical_height = h;
    win.resolution.scale_factor = scale;
    return world.spawn(win, engine::PrimaryWindow{});
  }
  engine::Entity camera(std::int32_t order) {
    engine::Camera c;
    c.order = order;
    return world.spawn(engine::Camera3d{}, c);
  }
  // One frame at `secs` since start: the shots, then what they asked for.
  void shots_at(float secs) {
    // The order matters: the shots system may ask for an exit, the counter reads it in the same
    // frame, and only then do the messages move on. One asking frame therefore adds exactly one to
    // the count.
    world.resource_mut<engine::Time>().elapsed_secs = secs;
    world.run_system(take_timed_shots);
    world.run_system(count_exits);
    world.update_messages();
  }
  // Gives the targets of the request entities present now. Nothing answers them in the timed
  // tests, so the size is the running total over the frames, not the number asked for in the last
  // one.
  std::vector<engine::RenderTarget> requests() {
    std::vector<engine::RenderTarget> out;
    for (auto [e, shot] : world.query<const engine::Screenshot>()) out.push_back(shot.target);
    return out;
  }
};

TEST_F(DevWorld, OffscreenEveryCameraDrawsIntoOneImageOfTheWindowsLogicalSize) {
  orv::test::LogCapture log;
  // The image takes the physical size divided by the scale factor: 1024 x 768 at 2.0 gives 512 x
  // 384.
  window(1024, 768, 2.0f);
  const engine::Entity early = camera(0);
  {
    world.run_system(render_offscreen);
    EXPECT_FALSE(world.has_resource<OffscreenImage>()) << "only under ORV_OFFSCREEN";
  }
  // The empty value is deliberate: the switch works by being present.
  Switches on{{"ORV_OFFSCREEN", ""}};
  world.run_system(render_offscreen);
  ASSERT_TRUE(world.has_resource<OffscreenImage>());
  const auto image = world.resource<OffscreenImage>().image;
  const engine::Image* pixels = world.resource<engine::Assets<engine::Image>>().get(image);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->width(), 512u);
  EXPECT_EQ(pixels->height(), 384u);
  EXPECT_EQ(world.get<engine::Camera>(early)->target, engine::RenderTarget::to_image(image, 1.0f));

  // The screenshots take the image.
  Switches shot{{"ORV_SHOT", "/tmp/unused.png"}};
  shots_at(4.0f);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0], engine::RenderTarget::to_image(image, 1.0f));
  EXPECT_TRUE(log.lines.empty()) << "nothing to say beyond the Parts' lines";
}

TEST_F(DevWorld, ATakenPictureIsWrittenToItsPathWithoutALogLine) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "orv-dev-shot-test.png";
  // A picture left by an earlier run would satisfy the existence check below without anything
  // being written.
  std::filesystem::remove(path);
  orv::test::LogCapture log;
  Switches on{{"ORV_SHOT", path.c_str()}};
  shots_at(4.0f);
  ASSERT_EQ(requests().size(), 1u);
  engine::Entity request{};
  // With no renderer to answer, the test does it by hand: it looks up the request's entity and
  // writes the captured message for it, with a single RGBA pixel of four bytes.
  for (auto [e, shot] : world.query<const engine::Screenshot>()) request = e;
  world.write(engine::ScreenshotCaptured{request, engine::ImageData{1, 1, engine::ImageFormat::rgba8, {10, 20, 30, 255}}});
  world.run_system(save_test_shots);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(log.lines.empty());
  std::filesystem::remove(path);
}

TEST_F(DevWorld, TimedShotsComeOneAFrameAtTheirTimesAndThenTheRunEnds) {
  Switches on{{"ORV_SHOT", "out/a.jpg"}, {"ORV_SHOTS", "3"}};
  shots_at(3.9f);
  EXPECT_TRUE(requests().empty());
  shots_at(4.5f);  // two are due: one per frame
  EXPECT_EQ(requests().size(), 1u);
  // The clock stays at 4.5 while two more requests arrive, so it is the frame that limits the
  // pictures, not the time between them.
  shots_at(4.5f);
  shots_at(4.5f);
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_TRUE(requests()[0].is_window()) << "no off-screen image: the window";
  // 5.59 and 5.6 enclose the moment the run ends.
  shots_at(5.59f);
  EXPECT_EQ(world.resource<Exits>().count, 0);
  shots_at(5.6f);
  shots_at(5.7f);
  EXPECT_EQ(world.resource<Exits>().count, 2) << "the exit is asked for every frame until the engine stops";
  EXPECT_EQ(requests().size(), 3u);
}

TEST_F(DevWorld, ShotSwitchesThatTurnTheTimedModeOffOrAskForNoPicture) {
  {
    Switches arrow{{"ORV_SHOT", "a.png"}, {"ORV_SHOT_ARROW", "x"}};
    // Runs the arrow system ahead of the timed one; shots_at then counts the exits of both and
    // moves the messages on.
    const auto arrow_at = [&](float secs) {
      world.resource_mut<engine::Time>().elapsed_secs = secs;
      world.run_system(take_arrow_shot);
      shots_at(secs);
    };
    arrow_at(10.0f);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(world.resource<Exits>().count, 0);
    // No picture can be taken with an unreadable delay, yet the run must still end by itself: the
    // cap lies after 10 s and no later than 150.5 s.
    arrow_at(150.5f);
    EXPECT_EQ(world.resource<Exits>().count, 1) << "a bad arrow time keeps the run's time cap";
    // The second half expects exactly one exit of its own, so the one from the cap is cleared.
    world.resource_mut<Exits>().count = 0;
  }
  // With no picture wanted the run still ends a second after the shot time: 1 + 1 = 2.
  Switches none{{"ORV_SHOT", "a.png"}, {"ORV_SHOTS", "0"}, {"ORV_SHOT_AT", "1"}};
  shots_at(1.99f);
  EXPECT_EQ(world.resource<Exits>().count, 0);
  shots_at(2.0f);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(world.resource<Exits>().count, 1);
}

TEST_F(DevWorld, TheArrowShotWaitsForAnArrowStillInTheAir) {
  Switches on{{"ORV_SHOT", "arrow.png"}, {"ORV_SHOT_ARROW", "0.5"}};
  const auto frame = [&](float secs) {
    world.resource_mut<engine::Time>().elapsed_secs = secs;
    world.run_system(take_arrow_shot);
    world.run_system(take_timed_shots);  // off while the arrow mode is asked for
    world.run_system(count_exits);
    world.update_messages();
  };
  frame(1.0f);
  const engine::Entity first = world.spawn(combat::Arrow{});
  frame(2.0f);  // armed: the picture at 2.5
  world.despawn(first);
  frame(2.6f);  // that arrow is gone: wait for the next
  EXPECT_TRUE(requests().empty());
  // The second arrow is first seen at 3.0, so its picture is due at 3.0 + 0.5 = 3.5 and the exit
  // one second later at 4.5. These values are exact in binary, so the comparisons at the very edge
  // are reliable.
  world.spawn(combat::Arrow{});
  frame(3.0f);
  frame(3.4f);
  EXPECT_TRUE(requests().empty());
  frame(3.5f);
  ASSERT_EQ(requests().size(), 1u);
  frame(4.4f);
  EXPECT_EQ(world.resource<Exits>().count, 0);
  frame(4.5f);
  EXPECT_EQ(world.resource<Exits>().count, 1);
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(DevWorld, EachNewFlightGetsItsOwnPicturesUpToTheCount) {
  // ORV_SHOTS counts flights here, not pictures: two flights with two offsets each make four
  // requests.
  Switches on{{"ORV_SHOT", "out/f.png"}, {"ORV_SHOT_FLIGHT", "0.5, 1"}, {"ORV_SHOTS", "2"}};
  const auto frame = [&](float secs) {
    world.resource_mut<engine::Time>().elapsed_secs = secs;
    world.run_system(take_flight_shots);
    world.run_system(count_exits);
    world.update_messages();
  };
  // Each flight counts from the frame that first sees it: this one is due at 10.5 and 11.0, the
  // one seen at 10.2 at 10.7 and 11.2.
  world.spawn(effects::Flight{});
  frame(10.0f);
  world.spawn(effects::Flight{});
  frame(10.2f);
  world.spawn(effects::Flight{});  // beyond ORV_SHOTS: not pictured
  frame(10.5f);
  EXPECT_EQ(requests().size(), 1u);
  // Three pictures have fallen due since 10.5 and are all asked for in this one frame, unlike the
  // timed shots with their one per frame.
  frame(11.2f);
  EXPECT_EQ(requests().size(), 4u);
  frame(12.19f);
  EXPECT_EQ(world.resource<Exits>().count, 0);
  frame(12.2f);
  EXPECT_EQ(world.resource<Exits>().count, 1) << "a second after the last planned picture";
}

TEST_F(DevWorld, AViewerTurnsTheGamesCamerasOffAndHidesTheMap) {
  const engine::Entity game = camera(0);
  // The ViewCam mark, not the order, tells the viewer's camera from the game's.
  const engine::Entity viewer = world.spawn(engine::Camera3d{}, engine::Camera{.order = 20}, ViewCam{});
  world::TerrainMap map;
  map.root = world.spawn(engine::Visibility::Inherited);
  // The map is moved into the world on the next line, so its root is copied out first.
  const engine::Entity root = map.root;
  world.insert_resource(std::move(map));
  world.run_system(clear_for_viewer);
  EXPECT_FALSE(world.get<engine::Camera>(game)->is_active);
  EXPECT_TRUE(world.get<engine::Camera>(viewer)->is_active);
  EXPECT_EQ(*world.get<engine::Visibility>(root), engine::Visibility::Hidden);

  EXPECT_FALSE(view_switch_set());
  Switches empty{{"ORV_VIEW_MONSTER", ""}};
  EXPECT_TRUE(view_switch_set()) << "presence is enough";
}

TEST_F(DevWorld, PoseAndZoomHoldTheHeroStill) {
  assets::Animated model;
  // These start values all differ from the pinned ones, so each check at the end proves a write.
  model.action = 1;
  model.frame = 4.0f;
  model.speed = 7.0f;
  const engine::Entity hero = world.spawn(player::Player{}, std::move(model));
  const engine::Entity cam = world.spawn(player::OrbitCam{});
  {
    // A pose needs both action and frame; a lone action leaves the model alone.
    Switches bad{{"ORV_POSE", "3"}};
    world.run_system(hold_pose_and_zoom);
    EXPECT_EQ(world.get<assets::Animated>(hero)->action, 1u);
    EXPECT_EQ(world.get<player::OrbitCam>(cam)->distance, 1300.0f) << "no pin";
  }
  Switches on{{"ORV_POSE", "3:0.5"}};
  // The zoom comes from a resource, the pose from the environment, and one run of the system
  // applies both.
  world.insert_resource(ZoomPin{900.0f});
  world.run_system(hold_pose_and_zoom);
  const assets::Animated& held = *world.get<assets::Animated>(hero);
  EXPECT_EQ(held.action, 3u);
  EXPECT_EQ(held.frame, 0.5f);
  // A speed of 0 keeps the animation from moving off the pinned frame.
  EXPECT_EQ(held.speed, 0.0f);
  EXPECT_EQ(world.get<player::OrbitCam>(cam)->distance, 900.0f);
}

}  // namespace
}  // namespace orv::dev
