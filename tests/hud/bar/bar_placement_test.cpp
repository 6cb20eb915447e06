// The canvas placement of the HUD's nodes: the bottom bar's band keeps to the window's bottom edge
// when the window is taller than the canvas, the rest of the canvas to its top.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

TEST(BarPlacement, BottomBarNodesFollowTheWindowsBottomEdge) {
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 1024;  // scale 1.6; 232 pixels to spare below the canvas
  window.resolution.physical_height = 1000;
  world.spawn(std::move(window), engine::PrimaryWindow{});
  const canvas::Virt slot{222.0f, 431.0f, 254.0f, 469.0f};
  const engine::Entity plain = world.spawn(engine::Node{}, slot);
  const engine::Entity on_bar = world.spawn(engine::Node{}, slot, canvas::OnBar{});
  const engine::Entity listed = world.spawn(engine::Node{}, slot, canvas::OnBar{}, canvas::ListPart{});
  hud::place_virt_nodes(world);
  EXPECT_FLOAT_EQ(world.get<engine::Node>(plain)->top.value, 232.0f + 431.0f * 1.6f);
  EXPECT_FLOAT_EQ(world.get<engine::Node>(on_bar)->top.value, 232.0f + 431.0f * 1.6f);
  EXPECT_FLOAT_EQ(world.get<engine::Node>(listed)->top.value, 232.0f + 431.0f * 1.6f);
  EXPECT_FLOAT_EQ(world.get<engine::Node>(on_bar)->left.value, 222.0f * 1.6f);
  EXPECT_FLOAT_EQ(world.get<engine::Node>(on_bar)->height.value, 38.0f * 1.6f);
}

}  // namespace
