#include "engine/defaults/default_plugins.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The whole frame with DefaultPlugins on a headless window: the window's size reaches the layout,
// the cursor reaches picking in PreUpdate, and the draw list is there after PostUpdate.
TEST(UiPlugin, AFrameLaysOutPicksAndExtracts) {
  App app;
  DefaultPlugins plugins;
  plugins.window.headless = true;
  plugins.window.primary_window.resolution.physical_width = 640;
  plugins.window.primary_window.resolution.physical_height = 480;
  plugins.window.primary_window.resolution.scale_factor_override = 2.0f;
  app.add_plugins(std::move(plugins));
  ASSERT_TRUE(app.finish()) << (app.errors().empty() ? "" : app.errors().front());
  World& world = app.world();

  Node n;
  n.position_type = PositionType::Absolute;
  n.right = Val::px(10);
  n.bottom = Val::px(10);
  n.width = Val::px(50);
  n.height = Val::px(20);
  const Entity button = world.spawn(n, Button{}, BackgroundColor{colors::white});
  const Entity label = world.spawn(Node{}, Text{"OK"}, ChildOf{button});
  app.update();

  const ComputedNode& cn = *world.get<ComputedNode>(button);
  EXPECT_EQ(cn.position, glm::vec2(640 - 20 - 100, 480 - 20 - 40));
  EXPECT_EQ(cn.size, glm::vec2(100, 40));
  EXPECT_GT(world.get<ComputedNode>(label)->size.x, 0.0f);  // the default font is there
  const UiDrawList& draw = world.resource<UiDrawList>();
  ASSERT_EQ(draw.cameras.size(), 1u);
  EXPECT_GE(draw.cameras[0].quads.size(), 3u);  // the box and two glyphs

  const Entity window = *primary_window(world);
  world.get_mut<Window>(window)->cursor_position = glm::vec2(280, 210);  // logical, inside
  app.update();
  EXPECT_EQ(*world.get<Interaction>(button), Interaction::Hovered);
  EXPECT_TRUE(world.resource<UiPointer>().blocked);
}

}  // namespace
