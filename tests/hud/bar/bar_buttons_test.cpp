// The bar's menu buttons: a press (the change to pressed, not holding it) opens or closes the
// button's window, and the picture frame follows the pointer and the window's open state.
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "hud/bar/bar_buttons.hpp"
#include "hud/bar/bar_parts.hpp"
#include "menu/menu_options.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Each test drives the buttons by writing an interaction state and running press_bar_buttons once,
// so one call to set stands for one frame. What it did is then read back from the panes, the menu
// options and the button's image rectangle.
class BarButtons : public testing::Test {
 protected:
  void SetUp() override {
    world.init_resource<ui::Panes>();
    world.init_resource<windows::Open>();
    world.init_resource<menu::MenuOptions>();
    engine::ImageNode pictured;
    pictured.image = world.init_resource<engine::Assets<engine::Image>>().add(engine::Image{});
    friend_button = world.spawn(pictured, hud::BarButton{hud::BarButtonKind::Friend}, engine::Interaction::None);
    menu_button = world.spawn(pictured, hud::BarButton{hud::BarButtonKind::Window}, engine::Interaction::None);
    // This first run, with both buttons at None, gives the image nodes their rectangles;
    // frame_left dereferences one, and a test reads it before making any change of its own.
    world.run_system(hud::press_bar_buttons);
  }
  void set(engine::Entity e, engine::Interaction state) {
    *world.get_mut<engine::Interaction>(e) = state;
    world.run_system(hud::press_bar_buttons);
  }
  float frame_left(engine::Entity e) { return world.get<engine::ImageNode>(e)->rect->min.x; }
  bool friends_open() { return world.resource<ui::Panes>().is_open("friends"); }

  engine::World world;
  engine::Entity friend_button, menu_button;
};

TEST_F(BarButtons, PressTogglesOnceAndHoldingDoesNotRepeat) {
  set(friend_button, engine::Interaction::Pressed);
  EXPECT_TRUE(friends_open());
  const auto rect = world.resource<ui::Panes>().rect_of("friends");
  ASSERT_TRUE(rect);
  // Left 390 plus width 250 ends at 640, and top 259 plus height 170 ends at 429.
  EXPECT_EQ(*rect, canvas::Virt::from_rect(390, 259, 250, 170));
  world.run_system(hud::press_bar_buttons);  // held down
  EXPECT_TRUE(friends_open());

  set(friend_button, engine::Interaction::Hovered);
  set(friend_button, engine::Interaction::Pressed);
  // Passing through Hovered ends the first press, so the second Pressed is a new change and closes
  // the pane.
  EXPECT_FALSE(friends_open());

  // The Menu button opens the bar's menu, whose first row is the system menu.
  set(menu_button, engine::Interaction::Pressed);
  EXPECT_TRUE(world.resource<menu::MenuOptions>().bar_menu_open);
  EXPECT_FALSE(world.resource<menu::MenuOptions>().menu_open);
}

TEST_F(BarButtons, FrameFollowsPointerAndOpenState) {
  EXPECT_EQ(frame_left(friend_button), 0.0f);
  // Opening the pane without a press shows that the frame comes from the pane's current state, not
  // from a remembered click.
  world.resource_mut<ui::Panes>().open("friends", 390, 259, 250, 170);  // opened elsewhere
  world.run_system(hud::press_bar_buttons);
  // Frames lie side by side, 30 units wide at 3 pixels a unit: frame 2 starts at 180, and frame 3
  // spans 270 to 360.
  EXPECT_EQ(frame_left(friend_button), 3.0f * 60.0f);
  set(friend_button, engine::Interaction::Hovered);
  EXPECT_EQ(frame_left(friend_button), 3.0f * 90.0f);
  EXPECT_EQ(world.get<engine::ImageNode>(friend_button)->rect->max, (glm::vec2{3.0f * 120.0f, 3.0f * 41.0f}));

  // The frame choice is also checked directly, with no node or pane involved.
  EXPECT_EQ(hud::bar_button_frame(false, true, false), 1);
  EXPECT_EQ(hud::bar_button_frame(true, true, false), 2);
}

}  // namespace
