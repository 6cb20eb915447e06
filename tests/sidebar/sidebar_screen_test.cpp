// The sidebar drawn on lavapipe: the tab strip with its outline at the right edge, and the
// Hunting Tracker beside it with its level meter filled to the hero's share of the level.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/image/codec.hpp"
#include "engine/log/log.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_plugin.hpp"
#include "hud/hud_types.hpp"
#include "screen/screen.hpp"
#include "sidebar/sidebar_plugin.hpp"
#include "sidebar/sidebar_state.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace orv;

struct Rgb {
  int r, g, b;
};

Rgb sidebar_pixel(const engine::ImageData& image, int x, int y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= image.width || static_cast<std::uint32_t>(y) >= image.height) return {-1, -1, -1};
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

int to_srgb(int linear255) { return static_cast<int>(std::lround(engine::linear_to_srgb(linear255 / 255.0f) * 255.0f)); }

void expect_colour(const Rgb& got, int r, int g, int b, const char* what) {
  EXPECT_NEAR(got.r, to_srgb(r), 3) << what;
  EXPECT_NEAR(got.g, to_srgb(g), 3) << what;
  EXPECT_NEAR(got.b, to_srgb(b), 3) << what;
}

// ORV_SIDEBAR_SHOTS names a folder that keeps the pictures for a person to look at.
void keep_picture(const engine::ImageData& img, const char* name) {
  const char* shots = std::getenv("ORV_SIDEBAR_SHOTS");
  if (!shots) return;
  std::filesystem::create_directories(shots);
  const engine::EncodeResult png = engine::encode_png(img);
  std::ofstream(std::filesystem::path(shots) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.bytes.data()), static_cast<std::streamsize>(png.bytes.size()));
}

class SidebarOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::init({.filter = "warn", .to_stderr = true});
    ::setenv("ORV_USER", "screen-test", 1);  // the layout file is neither read nor written
    app_ = std::make_unique<engine::App>();
    app_->add_plugins(engine::TransformPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = 640;  // the canvas at scale 1
    window.primary_window.resolution.physical_height = 480;
    app_->add_plugins(std::move(window));
    app_->add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
    ASSERT_TRUE(world().has_resource<engine::RenderDiagnostics>()) << "no Vulkan device";
    app_->add_plugins(engine::UiPlugin{.load_system_fonts = true});
    app_->add_plugins(engine::UiRenderPlugin{});
    screen::init_screen_state(*app_);
    app_->add_plugins(hud::HudPlugin{});
    world().init_resource<ui::Panes>();
    app_->add_plugins(sidebar::SidebarPlugin{});
    ::unsetenv("ORV_USER");
    world().insert_resource(engine::ClearColor{engine::colors::black});
    world().spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 0.0f, 600.0f));
    world().resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::World);
  }
  engine::World& world() { return app_->world(); }

  engine::ImageData frame() { return render_test::capture_frame(*app_); }

  std::unique_ptr<engine::App> app_;
};

TEST_F(SidebarOnScreen, TheStripAndTheTrackerWithItsLevelMeter) {
  auto& stats = world().resource_mut<canvas::Stats>();
  stats.name = "Arwen";
  stats.level = 10;
  stats.experience = hud::exp_for_level(9) + (hud::exp_for_level(10) - hud::exp_for_level(9)) / 4;
  world().resource_mut<sidebar::Sidebar>().open = sidebar::PanelKind::Xp;
  frame();
  frame();
  frame();
  const engine::ImageData img = frame();
  ASSERT_EQ(img.width, 640u);
  keep_picture(img, "sidebar-tracker.png");

  // The strip: a column of 24 x 66 at (616, 34), outlined in grey with a dark line inside.
  expect_colour(sidebar_pixel(img, 616, 70), 120, 120, 120, "the strip's outline");
  expect_colour(sidebar_pixel(img, 639, 70), 120, 120, 120, "the strip's right outline");
  expect_colour(sidebar_pixel(img, 617, 70), 10, 10, 10, "the line inside the outline");
  EXPECT_EQ(sidebar_pixel(img, 615, 70).g, 0) << "between the strip and the pane: the 2-unit gap";

  // The tracker pane left of it at (424, 34): the meter at content x 446, y 188, 146 x 12, a
  // quarter of its inner width (36 units) filled green, the rest dark.
  const auto pane = world().resource<ui::Panes>().rect_of("sidebar xp");
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->x0, 424.0f);
  expect_colour(sidebar_pixel(img, 450, 194), 96, 200, 56, "the meter's fill");
  expect_colour(sidebar_pixel(img, 470, 194), 96, 200, 56, "the meter's fill");
  expect_colour(sidebar_pixel(img, 586, 194), 14, 14, 14, "the meter's empty well");
  expect_colour(sidebar_pixel(img, 446, 188), 150, 150, 150, "the meter's frame");
}

TEST_F(SidebarOnScreen, TargetInfoShowsTheMonstersHealthInTenSegments) {
  world().init_resource<actors::Actors>();
  world().init_resource<combat::Hovered>();
  actors::Actor wolf;
  wolf.index = 300;
  wolf.name = "Wolf";
  wolf.class_number = 60000;  // not in the level table: no level, no maximum life
  const engine::Entity e = world().spawn(std::move(wolf));
  world().resource_mut<actors::Actors>().by_index[300] = e;
  world().resource_mut<hud::TargetHealth>().health[300] = 100;  // 40 %
  world().resource_mut<combat::Hovered>().entity = e;
  world().resource_mut<sidebar::Sidebar>().open = sidebar::PanelKind::Target;
  frame();
  frame();
  frame();
  const engine::ImageData img = frame();
  keep_picture(img, "sidebar-target.png");

  // The meter at (446, 141), 146 x 15: 40 % of its inner 144 units red, separators every 14.4.
  expect_colour(sidebar_pixel(img, 450, 148), 196, 40, 40, "the health fill");
  expect_colour(sidebar_pixel(img, 461, 148), 20, 4, 4, "the first separator, 447 + 14.4");
  expect_colour(sidebar_pixel(img, 560, 148), 14, 14, 14, "the empty well past 40 % (58 units)");
}

}  // namespace
