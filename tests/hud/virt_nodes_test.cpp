// Canvas nodes in a window taller than the canvas: the main canvas sits at the top, the bottom
// bar's band (rows 429 and below, and OnBar nodes anywhere) stays on the window's bottom edge at
// the same scale.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

TEST(VirtNodes, BarNodesStayOnTheBottomEdgeOfATallWindow) {
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 1024;  // scale 1.6: the canvas is 768 high
  window.resolution.physical_height = 1024;
  world.spawn(std::move(window), engine::PrimaryWindow{});
  const auto rect = canvas::Virt::from_rect(386, 431, 32, 38);
  const engine::Entity main = world.spawn(engine::Node{}, rect);
  const engine::Entity bar = world.spawn(engine::Node{}, rect, canvas::OnBar{});
  world.run_system(hud::place_virt_nodes);
  EXPECT_EQ(world.get<engine::Node>(main)->top, engine::Val::px(256 + 431 * 1.6f));
  EXPECT_EQ(world.get<engine::Node>(bar)->top, engine::Val::px(256 + 431 * 1.6f));
  EXPECT_EQ(world.get<engine::Node>(bar)->left, engine::Val::px(386 * 1.6f));
  EXPECT_EQ(world.get<engine::Node>(bar)->height, engine::Val::px(38 * 1.6f));
}

// A tiled picture repeats at three texels a canvas unit (1.6 pixels a unit: 1.6 / 3 pixels a
// texel); one marked to repeat at its own size keeps its one pixel a texel.
TEST(VirtNodes, TiledPicturesTakeTheCanvasScaleUnlessTheyKeepTheirOwnSize) {
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 1024;
  window.resolution.physical_height = 768;
  world.spawn(std::move(window), engine::PrimaryWindow{});
  engine::ImageNode tiled;
  tiled.image_mode = engine::NodeImageMode::tiled(true, true, 1.0f);
  const auto rect = canvas::Virt::from_rect(100, 100, 200, 100);
  const engine::Entity canvas_scaled = world.spawn(engine::Node{}, rect, tiled);
  const engine::Entity own = world.spawn(engine::Node{}, rect, tiled, canvas::OwnTileSize{});
  world.run_system(hud::place_virt_nodes);
  EXPECT_FLOAT_EQ(world.get<engine::ImageNode>(canvas_scaled)->image_mode.stretch_value, 1.6f / 3.0f);
  EXPECT_EQ(world.get<engine::ImageNode>(own)->image_mode.stretch_value, 1.0f);
  EXPECT_EQ(world.get<engine::Node>(own)->width, engine::Val::px(200 * 1.6f)) << "placed like any canvas node";
}

}  // namespace
