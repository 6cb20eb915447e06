// The pointer test: world clicks are held back while a blocking interface node lies under the
// pointer or an item hangs on it, and only then.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PointerTest, BlockingNodesAndAHeldItemKeepClicksFromTheWorld) {
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(orv::windows::PointerOverUi{true});
  const auto over = [&] {
    orv::windows::test_pointer_over_ui(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_FALSE(over()) << "no pointer, nothing held";

  auto& pointer = world.resource_mut<engine::UiPointer>();
  pointer.position = glm::vec2(100.0f, 100.0f);
  EXPECT_FALSE(over()) << "over the world";
  world.resource_mut<engine::UiPointer>().blocked = true;
  EXPECT_TRUE(over()) << "over a button";
  world.resource_mut<engine::UiPointer>().position.reset();
  EXPECT_FALSE(over()) << "the pointer left the window";

  world.resource_mut<orv::windows::Open>().held = {true, 0, 12};
  EXPECT_TRUE(over()) << "an item hangs on the pointer";
}

// With the system menu open a point in the middle of the world is the interface's.
TEST(PointerTest, TheMenusOpenPanelsKeepClicksFromTheWorld) {
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(orv::menu::MenuOptions{});
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  world.spawn(window, engine::PrimaryWindow{});
  const auto over_at = [&](float x, float y) {
    auto found = world.single<engine::Window>(engine::With<engine::PrimaryWindow>{});
    std::get<1>(*found).cursor_position = glm::vec2(x, y);
    world.resource_mut<engine::UiPointer>().position = glm::vec2(x, y);
    orv::windows::test_pointer_over_ui(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_FALSE(over_at(320, 200)) << "nothing open";
  world.resource_mut<orv::menu::MenuOptions>().menu_open = true;
  EXPECT_TRUE(over_at(320, 200)) << "the system menu covers the world";
  world.resource_mut<orv::menu::MenuOptions>().menu_open = false;
  EXPECT_FALSE(over_at(320, 200)) << "the menu closed";

  auto& menu = world.resource_mut<orv::menu::MenuOptions>();
  menu.options_open = true;
  EXPECT_TRUE(over_at(300, 100)) << "inside the options window";
  EXPECT_FALSE(over_at(224, 100)) << "left of the options window";
  world.resource_mut<orv::menu::MenuOptions>().options_open = false;
  world.resource_mut<orv::menu::MenuOptions>().move_open = true;
  EXPECT_TRUE(over_at(100, 400)) << "inside the Move window";
  EXPECT_FALSE(over_at(300, 400)) << "right of the Move window";
}

// While the player types, the chat log's lines above the chat line are the interface's.
TEST(PointerTest, TheChatLinesAreTheInterfacesWhileTyping) {
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(orv::canvas::Typing{});
  orv::chat::ChatLog log;
  log.page_rows = 5;  // the strip spans y 298..383
  world.insert_resource(log);
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  window.cursor_position = glm::vec2(100.0f, 310.0f);
  world.spawn(window, engine::PrimaryWindow{});
  const auto over = [&] {
    orv::windows::test_pointer_over_ui(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_FALSE(over()) << "not typing";
  world.resource_mut<orv::canvas::Typing>().chat_typing = true;
  EXPECT_TRUE(over()) << "typing, over the chat lines";
  world.resource_mut<orv::chat::ChatLog>().frame_hidden = true;
  EXPECT_FALSE(over()) << "the chat log is hidden";
}

// A press that began over the interface keeps the world out while it is dragged on; a new press
// over the world is the world's in that very frame.
TEST(PointerTest, ADragFromTheInterfaceStaysTheInterfaces) {
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(engine::ButtonInput<engine::MouseButton>{});
  world.resource_mut<engine::UiPointer>().position = glm::vec2(100.0f, 100.0f);
  world.resource_mut<engine::UiPointer>().blocked = true;
  auto& mouse = world.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  mouse.press(engine::MouseButton::Left);
  const auto over = [&] {
    orv::windows::test_pointer_over_ui(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_TRUE(over()) << "pressed on a button";
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
  world.resource_mut<engine::UiPointer>().blocked = false;
  EXPECT_TRUE(over()) << "dragged into the world, still held";
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  EXPECT_FALSE(over()) << "let go";
  world.resource_mut<orv::windows::PointerOverUi>().value = true;
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  EXPECT_FALSE(over()) << "a new press over the world";
}

}  // namespace
