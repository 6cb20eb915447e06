// The command window among its neighbours, each running for real: the chat line, which takes a
// typed D and its own Escape while it is open and opens addressed to the player a Whisper picks,
// and the game windows, whose right-column rule and Esc order close the window like any other side
// window.
#include "chat/chat_line.hpp"
#include "cmdwin_rig.hpp"
#include "inventory/inventory.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

namespace {

using cmdwin_test::CommandRig;

// Adds the real windows plugin and the real chat line input to the command rig, so that a key
// pressed in a test is contested by the same systems that share it. Keys go in through tap, which
// presses and releases with a frame after each, so that a second tap of the same key is a new
// press. The outcome is read from shared state: Typing says whether the chat line is open, Open
// holds the game windows, and MenuOptions the system menu. The constructor ends with a frame, so a
// test starts after the systems have run once.
struct NeighbourRig : CommandRig {
  NeighbourRig() {
    world().init_resource<orv::player::HeroControl>();
    world().init_resource<orv::inventory::Inventory>();
    app.add_plugins(orv::windows::WindowsPlugin{});
    world().init_resource<orv::chat::Chat>();
    app.add_message<orv::chat::SayTo>();
    app.add_message<orv::chat::Said>();
    app.add_systems(engine::Update, orv::chat::chat_line_input);
    frame();
  }
  void tap(engine::KeyCode code, engine::NamedKey named, std::optional<std::string> text = std::nullopt) {
    key(code, named, std::move(text));
    frame();
    key(code, named, std::nullopt, engine::ButtonState::Released);
    frame();
  }
  bool line_open() { return world().resource<orv::canvas::Typing>().chat_typing; }
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  orv::menu::MenuOptions& menu() { return world().resource_mut<orv::menu::MenuOptions>(); }
};

TEST(CommandWindowNeighbours, ATypedDGoesIntoTheOpenChatLineAndItsEscapeLeavesTheWindowAlone) {
  NeighbourRig t;
  t.tap(engine::KeyCode::Enter, engine::NamedKey::Enter);
  ASSERT_TRUE(t.line_open());
  t.press_d();
  EXPECT_FALSE(t.window_open()) << "the d is typed, not the window's key";
  EXPECT_EQ(t.world().resource<orv::chat::Chat>().text, "d");

  // The first Escape only closes the line, after which the same D that was typed before opens the
  // window.
  t.tap(engine::KeyCode::Escape, engine::NamedKey::Escape);
  EXPECT_FALSE(t.line_open());
  t.press_d();
  EXPECT_TRUE(t.window_open());

  // Now both are open, and a single Escape must close one of them only.
  t.tap(engine::KeyCode::Enter, engine::NamedKey::Enter);
  ASSERT_TRUE(t.line_open());
  t.tap(engine::KeyCode::Escape, engine::NamedKey::Escape);
  EXPECT_FALSE(t.line_open());
  EXPECT_TRUE(t.window_open()) << "that Escape was the chat line's";
  EXPECT_FALSE(t.menu().menu_open);
}

TEST(CommandWindowNeighbours, AWhisperCompletedOnAPlayerOpensTheChatLineAddressedToHim) {
  NeighbourRig t;
  const engine::Entity rowan = t.actor(300, "Rowan", {129, 121});
  // The whole way by hand: open the window, change the page, press the button, then click the
  // player.
  t.press_d();
  ASSERT_TRUE(t.window_open());
  // The Social page, where Whisper is.
  ASSERT_TRUE(t.press<cmdwin_test::cmdwin::PageTab>([](const cmdwin_test::cmdwin::PageTab& tab) { return tab.page == 1; }));
  ASSERT_TRUE(t.press_command(cmdwin_test::CommandKind::Whisper));
  // Away from the window, so that the click lands in the world and not on a button.
  t.pointer(100, 100);
  // Rowan stands one tile off on each axis, close enough for the armed command to reach him.
  t.hover(rowan);
  t.click(engine::MouseButton::Right);
  EXPECT_TRUE(t.line_open());
  const orv::chat::Chat& chat = t.world().resource<orv::chat::Chat>();
  EXPECT_EQ(chat.whisper_name, "Rowan");
  EXPECT_TRUE(chat.whisper_mode);
  EXPECT_FALSE(chat.name_focused) << "the message field takes the keys";
  // Typed with no further click: the line must already be waiting for the message, not for a name.
  t.type("hi");
  t.frame();
  EXPECT_EQ(t.world().resource<orv::chat::Chat>().text, "hi");
}

TEST(CommandWindowNeighbours, TheWindowSharesTheRightColumnAndEscClosesItBeforeTheMenuOpens) {
  NeighbourRig t;
  t.tap(engine::KeyCode::KeyI, engine::NamedKey::Character, "i");
  ASSERT_TRUE(t.open().inventory_open);
  t.press_d();
  EXPECT_TRUE(t.window_open());
  EXPECT_FALSE(t.open().inventory_open) << "the command window takes the column from the inventory";
  t.tap(engine::KeyCode::KeyI, engine::NamedKey::Character, "i");
  EXPECT_TRUE(t.open().inventory_open);
  EXPECT_FALSE(t.window_open()) << "and gives it back";
  t.tap(engine::KeyCode::KeyI, engine::NamedKey::Character, "i");
  ASSERT_FALSE(t.open().inventory_open);

  t.press_d();
  ASSERT_TRUE(t.window_open());
  t.tap(engine::KeyCode::Escape, engine::NamedKey::Escape);
  EXPECT_FALSE(t.window_open()) << "the newest pane goes first";
  EXPECT_FALSE(t.menu().menu_open);
  // One Escape closes one thing: the first took the window, this one finds nothing open and
  // reaches the menu.
  t.tap(engine::KeyCode::Escape, engine::NamedKey::Escape);
  EXPECT_TRUE(t.menu().menu_open) << "with nothing left open Esc opens the system menu";
  // The menu is closed again, so that it cannot be the reason D does nothing below.
  t.tap(engine::KeyCode::Escape, engine::NamedKey::Escape);
  ASSERT_FALSE(t.menu().menu_open);

  // A trading window holds the right column: D waits until it closes.
  t.open().side = orv::windows::SideWindow{};
  t.open().side->name = "shop";
  t.open().inventory_open = true;
  // The window was put into Open by hand; a frame is needed before Typing reports it as
  // npc_window.
  t.frame();
  ASSERT_TRUE(t.world().resource<orv::canvas::Typing>().npc_window);
  // Unlike the inventory alone, which gave way to D above, this pair keeps its place.
  t.press_d();
  EXPECT_FALSE(t.window_open());
}

}  // namespace
