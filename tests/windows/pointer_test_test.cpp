// The pointer filter: world clicks are held back while the pointer is over the interface (a
// panel, a docked window, the bottom bar, an open box) or an item hangs on it, and only then.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "support/log_capture.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "windows/pointer_filter.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

namespace {

// Without a cursor (touches only) the hovered nodes and a held item decide; a node that blocks
// the pointer but is neither hovered nor pressed does not. The answer is written every frame.
TEST(PointerTest, WithoutACursorHoveredNodesAndAHeldItemDecide) {
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(orv::windows::PointerOverUi{true});
  const auto over = [&] {
    orv::windows::pointer_filter(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_FALSE(over()) << "nothing hovered, nothing held";
  static bool changed = false;
  auto watch = +[](engine::World& w) { changed = w.resource_changed<orv::windows::PointerOverUi>(); };
  world.run_system(watch);
  world.run_system(orv::windows::pointer_filter);
  world.run_system(watch);
  EXPECT_TRUE(changed) << "marked changed though the answer stayed false";

  world.resource_mut<engine::UiPointer>().position = glm::vec2(100.0f, 100.0f);
  world.resource_mut<engine::UiPointer>().blocked = true;
  EXPECT_FALSE(over()) << "a blocking node alone";
  const engine::Entity button = world.spawn(engine::Interaction::Hovered);
  EXPECT_TRUE(over()) << "over a button";
  *world.get_mut<engine::Interaction>(button) = engine::Interaction::None;
  EXPECT_FALSE(over()) << "the pointer left the button";

  world.resource_mut<orv::windows::Open>().held = {true, 0, 12};
  EXPECT_TRUE(over()) << "an item hangs on the pointer";
}

// A 640 x 480 window at scale 1, where window pixels are canvas units.
struct Screen {
  engine::World world;
  Screen() {
    world.insert_resource(engine::UiPointer{});
    world.insert_resource(orv::windows::Open{});
    world.insert_resource(orv::ui::Panes{});
    world.insert_resource(orv::ui::Asks{});
    world.insert_resource(orv::menu::MenuOptions{});
    engine::Window window;
    window.resolution.physical_width = 640;
    window.resolution.physical_height = 480;
    world.spawn(window, engine::PrimaryWindow{});
  }
  bool over_at(float x, float y) {
    auto found = world.single<engine::Window>(engine::With<engine::PrimaryWindow>{});
    std::get<1>(*found).cursor_position = glm::vec2(x, y);
    world.resource_mut<engine::UiPointer>().position = glm::vec2(x, y);
    orv::windows::pointer_filter(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  }
};

// With the system menu open a point in the middle of the world is the interface's.
TEST(PointerTest, TheMenusOpenPanelsKeepClicksFromTheWorld) {
  Screen s;
  EXPECT_FALSE(s.over_at(320, 200)) << "nothing open";
  s.world.resource_mut<orv::menu::MenuOptions>().menu_open = true;
  EXPECT_TRUE(s.over_at(320, 200)) << "the system menu covers the world";
  s.world.resource_mut<orv::menu::MenuOptions>().menu_open = false;
  EXPECT_FALSE(s.over_at(320, 200)) << "the menu closed";

  s.world.resource_mut<orv::menu::MenuOptions>().options_open = true;
  EXPECT_TRUE(s.over_at(300, 100)) << "inside the options window";
  EXPECT_FALSE(s.over_at(224, 100)) << "left of the options window";
  s.world.resource_mut<orv::menu::MenuOptions>().options_open = false;
  s.world.resource_mut<orv::menu::MenuOptions>().move_open = true;
  EXPECT_TRUE(s.over_at(100, 400)) << "inside the Move window";
  EXPECT_FALSE(s.over_at(300, 400)) << "right of the Move window";
}

// While the player types, the chat log's lines above the chat line are the interface's.
TEST(PointerTest, TheChatLinesAreTheInterfacesWhileTyping) {
  Screen s;
  s.world.insert_resource(orv::canvas::Typing{});
  orv::chat::ChatLog log;
  log.page_rows = 5;  // the strip spans y 298..383
  s.world.insert_resource(log);
  EXPECT_FALSE(s.over_at(100, 310)) << "not typing";
  s.world.resource_mut<orv::canvas::Typing>().chat_typing = true;
  EXPECT_TRUE(s.over_at(100, 310)) << "typing, over the chat lines";
  EXPECT_FALSE(s.over_at(100, 297)) << "typing, above the chat lines";
  s.world.resource_mut<orv::chat::ChatLog>().frame_hidden = true;
  EXPECT_FALSE(s.over_at(100, 310)) << "the chat log is hidden";
}

// A press that began over the interface keeps the world out while it is dragged on; a new press
// over the world is the world's in that very frame.
TEST(PointerTest, ADragFromTheInterfaceStaysTheInterfaces) {
  orv::test::LogCapture log;
  engine::log::init({.filter = "debug"});
  engine::World world;
  world.insert_resource(engine::UiPointer{});
  world.insert_resource(orv::windows::Open{});
  world.insert_resource(engine::ButtonInput<engine::MouseButton>{});
  const engine::Entity button = world.spawn(engine::Interaction::Pressed);
  auto& mouse = world.resource_mut<engine::ButtonInput<engine::MouseButton>>();
  mouse.press(engine::MouseButton::Left);
  const auto over = [&] {
    orv::windows::pointer_filter(world);
    return world.resource<orv::windows::PointerOverUi>().value;
  };
  EXPECT_TRUE(over()) << "pressed on a button";
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
  *world.get_mut<engine::Interaction>(button) = engine::Interaction::None;
  EXPECT_TRUE(over()) << "dragged into the world, still held";
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Left);
  EXPECT_FALSE(over()) << "let go";
  world.resource_mut<orv::windows::PointerOverUi>().value = true;
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
  EXPECT_FALSE(over()) << "a new press over the world";
  EXPECT_EQ(log.count("windows: "), 0) << "the answer changes silently";
  engine::log::init({});
}

// Every docked window's column is the interface's, the character window's too, whatever its
// nodes block; the bottom bar is the interface's everywhere.
TEST(PointerTest, DockedColumnsAndTheBottomBarKeepClicksFromTheWorld) {
  struct Case {
    const char* what;
    bool inventory, character, expanded;
    float x, y;
    bool over;
  };
  const Case cases[] = {
      {"nothing open", false, false, false, 500, 200, false},
      {"the character window alone", false, true, false, 450, 200, true},
      {"left of the character window", false, true, false, 449.9f, 200, false},
      {"the inventory left of the character window", true, true, false, 300, 200, true},
      {"left of both", true, true, false, 259.9f, 200, false},
      {"the Expanded Inventory beside the inventory", true, false, true, 300, 200, true},
      {"left of both", true, false, true, 259, 200, false},
      {"the bottom bar", false, false, false, 100, 429, true},
      {"just above the bottom bar", false, false, false, 100, 428.9f, false},
  };
  for (const Case& c : cases) {
    Screen s;
    auto& open = s.world.resource_mut<orv::windows::Open>();
    open.inventory_open = c.inventory;
    open.character_open = c.character;
    open.expanded_open = c.expanded;
    EXPECT_EQ(s.over_at(c.x, c.y), c.over) << c.what;
  }
}

// An open pane, a hovered or pressed button and a question box keep the world out; the box does
// so wherever the pointer is, and so does the press that answered it while it is held.
TEST(PointerTest, PanesButtonsAndQuestionBoxesKeepClicksFromTheWorld) {
  Screen s;
  EXPECT_FALSE(s.over_at(150, 150)) << "nothing open";
  s.world.resource_mut<orv::ui::Panes>().open("trade", 100, 100, 100, 100);
  EXPECT_TRUE(s.over_at(150, 150)) << "inside the pane";
  EXPECT_TRUE(s.over_at(200, 200)) << "on its edge";
  EXPECT_FALSE(s.over_at(201, 150)) << "beside it";
  s.world.resource_mut<orv::ui::Panes>().close("trade");
  EXPECT_FALSE(s.over_at(150, 150)) << "the pane closed";

  const engine::Entity button = s.world.spawn(engine::Interaction::Hovered);
  EXPECT_TRUE(s.over_at(150, 150)) << "a hovered button";
  *s.world.get_mut<engine::Interaction>(button) = engine::Interaction::Pressed;
  EXPECT_TRUE(s.over_at(150, 150)) << "a pressed button";
  *s.world.get_mut<engine::Interaction>(button) = engine::Interaction::None;
  EXPECT_FALSE(s.over_at(150, 150)) << "the button let go";
  const engine::Entity name = s.world.spawn(engine::Interaction::Hovered, engine::FocusPolicy::Pass);
  EXPECT_TRUE(s.over_at(150, 150)) << "a hovered node that lets the pointer through, as a chat line's name";
  s.world.despawn(name);

  s.world.resource_mut<orv::ui::Asks>().tell("hello");
  EXPECT_TRUE(s.over_at(20, 20)) << "a box on screen, far from it";
  s.world.resource_mut<orv::ui::Asks>().queue.clear();
  s.world.resource_mut<orv::ui::Asks>().swallow = true;
  EXPECT_TRUE(s.over_at(20, 20)) << "the press that answered the box";
  s.world.resource_mut<orv::ui::Asks>().swallow = false;
  EXPECT_FALSE(s.over_at(20, 20)) << "the box gone";
}

}  // namespace
