// Canvas nodes in a window taller than the canvas: the main canvas sits at the top, the bottom
// bar's band (rows 429 and below, and OnBar nodes anywhere) stays on the window's bottom edge at
// the same scale.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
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

}  // namespace
