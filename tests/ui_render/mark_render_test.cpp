// A guild mark on the screen: the 8 x 8 picture made at run time, drawn six times its size by an
// image node, keeps each cell one flat colour up to its edges, and its colour-0 cells let the
// backing show through.
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "guild/guild_core.hpp"
#include "hud/hud_plugin.hpp"
#include "screen/screen.hpp"
#include "ui/painter.hpp"
#include "ui/ui_plugin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using namespace orv;

std::optional<engine::Handle<engine::Image>> g_mark;

void draw(engine::World& world) {
  ui::Painter p = ui::Painter::begin(world, {}, "mark");
  p.fill({100, 100, 48, 48}, ui::rgb255(0, 0, 120), 0);
  guild::mark_image_node(p, *g_mark, {100, 100, 48, 48}, 1);
}

TEST(MarkOnScreen, EachCellIsOneFlatColourToItsEdgesAndColourZeroIsClear) {
  engine::log::init({.filter = "warn", .to_stderr = true});
  engine::App app;
  app.add_plugins(engine::TransformPlugin{});
  engine::WindowPlugin window;
  window.headless = true;
  window.primary_window.resolution.physical_width = 640;
  window.primary_window.resolution.physical_height = 480;
  app.add_plugins(std::move(window));
  app.add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
  ASSERT_TRUE(app.world().has_resource<engine::RenderDiagnostics>()) << "no Vulkan device";
  app.add_plugins(engine::UiPlugin{.load_system_fonts = false});
  app.add_plugins(engine::UiRenderPlugin{});
  screen::init_screen_state(app);
  app.add_plugins(hud::HudPlugin{});  // places the canvas nodes in the window
  app.add_plugins(ui::UiPlugin{});
  app.world().insert_resource(engine::ClearColor{engine::colors::black});
  app.world().resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::Playing);
  app.update();

  // Columns alternate red (4) and clear (0) in the top row; every other row is yellow (6) but
  // for its last cell, white (3).
  std::array<std::uint8_t, 64> cells{};
  for (std::size_t c = 0; c < 8; ++c) cells[c] = c % 2 == 0 ? 4 : 0;
  for (std::size_t k = 8; k < 64; ++k) cells[k] = k % 8 == 7 ? 3 : 6;
  g_mark = guild::mark_image(app.world(), cells);
  app.world().run_system(draw);
  app.world().flush();
  render_test::capture_frame(app);
  const engine::ImageData img = render_test::capture_frame(app);
  ASSERT_EQ(img.width, 640u);
  auto rgb = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 3>{img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
  };
  // Each cell is 6 x 6 pixels from (100, 100); look at its corners, one pixel in from each edge.
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 8; ++cx) {
      const std::uint8_t v = cells[8 * cy + cx];
      const std::array<int, 3> want = v == 4 ? std::array{255, 0, 0}
                                      : v == 6 ? std::array{255, 255, 0}
                                      : v == 3 ? std::array{255, 255, 255}
                                               : std::array{0, 0, 182};  // the backing: linear 120/255 is sRGB 182
      for (int dy : {1, 4})
        for (int dx : {1, 4}) {
          const auto got = rgb(100 + 6 * cx + dx, 100 + 6 * cy + dy);
          for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], want[k], 4) << "cell " << cx << "," << cy << " pixel +" << dx << ",+" << dy;
        }
    }
  }
  g_mark.reset();
}

}  // namespace
