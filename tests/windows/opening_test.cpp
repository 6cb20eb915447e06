// Which windows are open: the window keys, the Esc order, the closing rule, the buttons, the
// right column's side windows, walking away, the panes that stand alone, and the lost held item.
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "engine/window/window.hpp"
#include "shell/test_env.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"
#include "windows/opening.hpp"
#include "windows/panels/side_column.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using engine::KeyCode;
using windows_test::WindowsRig;
using Packets = std::vector<orv::net::Packet>;

// Windows are opened, closed and pushed aside here by keys, buttons, panes and walking, with a
// whole windows world run one frame at a time. Each test sets the open state directly, triggers
// one input or frame, and then reads back the state, the panes and the packets sent. Much of the
// state carries over from step to step inside a test, so the order of the steps matters. Side
// windows are built by a helper that places every grid at the same spot and needs grid kinds that
// make_window_grid accepts, since it dereferences the result unchecked.
SideWindow opened_side(std::string name, std::initializer_list<std::uint8_t> kinds = {}) {
  SideWindow s;
  s.name = std::move(name);
  for (std::uint8_t k : kinds) s.grids.push_back(*make_window_grid(k, 15, 36, 8, 15));
  return s;
}

TEST(WindowKeys, InventoryCharacterAndExpandedInventory) {
  WindowsRig t;
  // The cell must hold an item, because a held item with an empty source cell is dropped anyway,
  // and the key press would then prove nothing about the hand.
  t.world().resource_mut<orv::inventory::Inventory>().items[20] = orv::items::Item{};
  t.open().held = {true, 0, 20};
  t.panes().open("quest", 260, 0, 190, 429);
  t.press(KeyCode::KeyI);
  EXPECT_TRUE(t.seen().inventory_open);
  EXPECT_FALSE(t.seen().held.held);
  EXPECT_FALSE(t.panes().is_open("quest")) << "an opening inventory closes the quest pane";
  t.press(KeyCode::KeyV);
  EXPECT_FALSE(t.seen().inventory_open);

  t.press(KeyCode::KeyK);
  EXPECT_FALSE(t.seen().expanded_open) << "K needs the inventory";
  t.press(KeyCode::KeyV);
  t.press(KeyCode::KeyK);
  EXPECT_TRUE(t.seen().expanded_open);
  EXPECT_EQ(t.messages<orv::audio::Sfx>().size(), 1u);

  // The pane starts at x 0, where the character window will stand, so the 260 below can come only
  // from the move.
  t.panes().open("quest", 0, 0, 10, 10);
  t.press(KeyCode::KeyC);
  EXPECT_TRUE(t.seen().character_open);
  EXPECT_EQ(t.panes().rect_of("quest")->x0, 260.0f) << "quest moves beside the character window";

  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.press(KeyCode::KeyC);
  EXPECT_TRUE(t.seen().character_open) << "no window key while the chat line is open";
}

TEST(WindowKeys, RepairModeAndRepairAll) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.press(KeyCode::KeyL);
  EXPECT_FALSE(t.seen().repair_mode) << "below level 50 without an NPC";
  t.world().resource_mut<orv::canvas::Stats>().level = 50;
  t.press(KeyCode::KeyL);
  EXPECT_TRUE(t.seen().repair_mode);
  t.press(KeyCode::KeyV);
  EXPECT_FALSE(t.seen().repair_mode) << "a closed inventory ends repair mode";

  t.open().inventory_open = true;
  t.open().side = opened_side("shop");
  t.open().side->npc_repairs = true;
  // Clears the packets recorded so far, so that the comparison below sees just what the key press
  // sends.
  t.packets();
  t.press(KeyCode::KeyL, true);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x34, 0xFF, 0x00}}));
  EXPECT_FALSE(t.seen().repair_mode);
  // The level is still 50, which was enough without an NPC. The NPC's refusal therefore outweighs
  // the hero's level.
  t.open().side->npc_repairs = false;
  t.press(KeyCode::KeyL);
  EXPECT_FALSE(t.seen().repair_mode) << "an NPC that does not repair";
}

TEST(WindowKeys, SOpensAndClosesThePersonalStore) {
  WindowsRig t;
  t.press(KeyCode::KeyS);
  // With no store open the key asks for one through a message and does not build the side window
  // itself. With the store open, as below, the same key closes it.
  const auto socials = t.messages<orv::ui::Social>();
  ASSERT_EQ(socials.size(), 1u);
  EXPECT_EQ(socials[0].action, orv::ui::SocialAction::OpenStore);
  t.open().side = opened_side("store");
  t.open().inventory_open = true;
  t.press(KeyCode::KeyS);
  EXPECT_FALSE(t.seen().side);
}

// Everything is opened at once, and each step checks that its own layer is gone while, for most
// steps, the next one is still there. A press that closed two layers would fail at the first of
// them. The chat room is opened after the letters but must be skipped, and it is still open when
// the last press brings up the system menu.
TEST(EscOrder, OneStepPerPress) {
  WindowsRig t;
  t.menu().menu_open = true;
  t.menu().bar_menu_open = true;
  t.menu().options_open = true;
  t.menu().move_open = true;
  t.open().inventory_open = true;
  t.open().character_open = true;
  t.open().expanded_open = true;
  t.open().repair_mode = true;
  t.panes().open("letters", 10, 10, 100, 100);
  t.panes().open("chat_room3", 10, 10, 100, 100);
  struct Step {
    const char* what;
    std::function<bool(WindowsRig&)> done;
  };
  const Step steps[] = {
      {"the system menu", [](WindowsRig& r) { return !r.menu().menu_open && r.menu().bar_menu_open; }},
      {"the bar's menu", [](WindowsRig& r) { return !r.menu().bar_menu_open && r.menu().options_open; }},
      {"the options window", [](WindowsRig& r) { return !r.menu().options_open && r.menu().move_open; }},
      {"the Move window", [](WindowsRig& r) { return !r.menu().move_open; }},
      {"the newest pane but a chat room", [](WindowsRig& r) { return !r.panes().is_open("letters") && r.panes().is_open("chat_room3"); }},
      {"repair mode", [](WindowsRig& r) { return !r.seen().repair_mode && r.seen().expanded_open; }},
      {"the Expanded Inventory", [](WindowsRig& r) { return !r.seen().expanded_open && r.seen().character_open; }},
      {"the character window", [](WindowsRig& r) { return !r.seen().character_open && r.seen().inventory_open; }},
      {"the inventory", [](WindowsRig& r) { return !r.seen().inventory_open && !r.menu().menu_open; }},
      {"nothing left: the system menu opens", [](WindowsRig& r) { return r.menu().menu_open; }},
  };
  for (const Step& s : steps) {
    t.press(KeyCode::Escape);
    EXPECT_TRUE(s.done(t)) << s.what;
  }
  t.menu().menu_open = false;
  t.menu().pending_input = 3;
  t.press(KeyCode::Escape);
  EXPECT_FALSE(t.menu().menu_open) << "the menu awaits an input: Esc does nothing here";
}

// Esc passes over the chat window's sheet only while the phone layout is in force, not wherever
// ORV_PHONE is set.
TEST(EscOrder, ThePhoneLayoutKeepsTheChatSheet) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "");
  // This switch outlives the rigs, so it is turned off again at the end. The loop uses EXPECT and
  // not ASSERT, since an early return would leave it on for later tests.
  orv::canvas::set_in_world(true);
  struct Case {
    const char* what;
    std::uint32_t width, height;
    bool kept;
  };
  for (const Case& c : {Case{"1024x768: the phone layout", 1024, 768, true},
                        Case{"800x500 without touch: too small for it", 800, 500, false}}) {
    // Each size gets a fresh rig, so neither the pane nor an opened menu from the first case
    // reaches the second.
    WindowsRig t;
    t.world().get_mut<engine::Window>(t.window)->resolution.physical_width = c.width;
    t.world().get_mut<engine::Window>(t.window)->resolution.physical_height = c.height;
    t.panes().open("chat_win", 10, 10, 100, 100);
    t.press(KeyCode::Escape);
    EXPECT_EQ(t.panes().is_open("chat_win"), c.kept) << c.what;
    EXPECT_EQ(t.menu().menu_open, c.kept) << c.what << ": with the sheet kept, Esc opens the system menu";
  }
  orv::canvas::set_in_world(false);
}

TEST(EscOrder, APersonalStoreAndABareTalk) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().side = opened_side("purchase");
  t.press(KeyCode::Escape);
  EXPECT_FALSE(t.seen().side);
  EXPECT_TRUE(t.seen().inventory_open);

  t.open().talk = Open::Talk{"Elder", 1, 2};
  t.press(KeyCode::Escape);  // the inventory and the dialog
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_FALSE(t.seen().talk);
  // The close packet depends on the kind of window the server opened: 0x31 for this bare talk,
  // 0x82 for kind 2 and 0x87 for kind 3 in the closing rule's test.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}}));
}

TEST(ClosingRule, TheInventoryTakesTheSideWindowAndTheTalkUnlessTheMachineHoldsItems) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().side = opened_side("vault", {kVaultGrid});
  t.open().talk = Open::Talk{"Keeper", 1, 2, "vault"};
  t.open().server_window_kind = 2;  // the talk's answer: the vault
  t.open().repair_mode = true;
  t.press(KeyCode::KeyV);
  EXPECT_FALSE(t.seen().side);
  EXPECT_FALSE(t.seen().talk);
  EXPECT_FALSE(t.seen().repair_mode);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x82}})) << "the vault's close packet";

  t.open().inventory_open = true;
  t.open().side = opened_side("zaldrin", {3, 5});
  // The item goes into the second grid, so a check that looked at the first grid alone would
  // wrongly let the machine close.
  t.open().side->grids[1].items[0] = orv::items::Item{};
  t.open().talk = Open::Talk{"Zaldrin", 1, 2, "zaldrin"};
  t.open().server_window_kind = 3;  // the combination machine
  t.press(KeyCode::KeyV);
  EXPECT_TRUE(t.seen().inventory_open) << "refused: the inventory opens again";
  EXPECT_TRUE(t.seen().side);
  EXPECT_TRUE(t.packets().empty());
  const auto& ring = t.world().resource<orv::chat::ChatLog>().notice_ring;
  ASSERT_FALSE(ring.empty());
  EXPECT_EQ(ring.back().text, "Take the items out of the machine first");

  // With the grids empty the same key press goes through, which shows that the items caused the
  // refusal and not the kind of machine.
  t.open().side->grids[1].items.clear();
  t.press(KeyCode::KeyV);
  EXPECT_FALSE(t.seen().side);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x87}}));
}

TEST(ExpandedWindows, TheTwoExpansionsAreNeverShownTogether) {
  WindowsRig t;
  t.open().inventory_open = true;
  // The side window carries both vault grids, so there is an expansion to park. Parking hides it
  // without closing the side window: the flag flips back and forth while the side window itself
  // stays.
  t.open().side = opened_side("vault", {kVaultGrid, kExpandedVaultGrid});
  t.press(KeyCode::KeyK);
  EXPECT_TRUE(t.seen().expanded_open);
  EXPECT_TRUE(t.seen().side->parked) << "the Expanded Inventory parks the Expanded Vault";
  t.press(KeyCode::KeyH);
  EXPECT_FALSE(t.seen().side->parked);
  EXPECT_FALSE(t.seen().expanded_open) << "the Expanded Vault turns the Expanded Inventory off";
  t.press(KeyCode::KeyH);
  EXPECT_TRUE(t.seen().side->parked);
}

// The button starts at None and lives through one frame before it is used, so a later press is a
// real change from None to Pressed.
engine::Entity spawn_button(WindowsRig& t, auto component) {
  const engine::Entity e = t.world().spawn(engine::Node{}, component, engine::Interaction::None);
  t.frame();
  return e;
}

// Holds the button down for exactly one frame, then releases it so that the same entity can be
// pressed again, as the pet button is. The component is looked up again after the frame instead of
// keeping a pointer across it.
void press_button(WindowsRig& t, engine::Entity e) {
  *t.world().get_mut<engine::Interaction>(e) = engine::Interaction::Pressed;
  t.frame();
  *t.world().get_mut<engine::Interaction>(e) = engine::Interaction::None;
}

TEST(CloseButtons, BothSlotsClosedTakeTheInventoryAndTheSideWindow) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().side = opened_side("shop", {kNpcGoodsGrid});
  const engine::Entity x0 = spawn_button(t, ExitButton{ExitKind::Slot, 0});
  const engine::Entity x1 = spawn_button(t, ExitButton{ExitKind::Slot, 1});
  press_button(t, x0);
  // Closing slot 0 empties that place in the dock and leaves the bag in slot 1, with the inventory
  // still open. Both windows go once the second slot is closed too.
  EXPECT_EQ(t.seen().dock.slots, (SlotPair{Spot::none(), Spot::bag()}));
  EXPECT_TRUE(t.seen().inventory_open);
  press_button(t, x1);
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_FALSE(t.seen().side);

  t.panes().open("map", 0, 0, 640, 429);
  t.open().inventory_open = true;
  const engine::Entity x = spawn_button(t, ExitButton{ExitKind::InventoryWindow, 0});
  press_button(t, x);
  EXPECT_TRUE(t.seen().inventory_open) << "no button while the full map is open";
}

TEST(WindowButtons, PelkBoxPetAndRepair) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().side = SideWindow{"vault"};  // the pelk box stays only beside the vault
  press_button(t, spawn_button(t, WinButton{WinButtonKind::Withdraw}));
  EXPECT_EQ(t.world().resource<Vault>().pending_action, kWithdrawPelk);
  EXPECT_TRUE(t.world().resource<orv::ui::Fields>().has_keyboard("vault pelk", "amount"));
  EXPECT_EQ(t.panes().rect_of("vault pelk"), (orv::canvas::Virt{205, 100, 435, 247}));

  const engine::Entity pet = spawn_button(t, WinButton{WinButtonKind::Pet});
  press_button(t, pet);
  EXPECT_TRUE(t.panes().is_open("pet"));
  EXPECT_FALSE(t.seen().inventory_open);
  press_button(t, pet);
  EXPECT_FALSE(t.panes().is_open("pet"));

  // The pet pane closed the inventory, so it has to be opened again before the repair buttons are
  // tried.
  t.open().inventory_open = true;
  press_button(t, spawn_button(t, RepairButton{false}));
  EXPECT_TRUE(t.seen().repair_mode);
  t.packets();
  press_button(t, spawn_button(t, RepairButton{true}));
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x34, 0xFF, 0x00}}));
  EXPECT_FALSE(t.seen().repair_clicked) << "taken by the repair cursor";
}

// The first list holds the open windows from oldest to newest, the second the newcomers. Conflicts
// with a newcomer are settled first, and the result keeps the order of the first list. With three
// windows, no newcomer and no conflict, the oldest gives way: friends goes, letters and map2 stay.
TEST(SideWindowsToClose, ConflictsThenTheOldestUnprotected) {
  using V = std::vector<std::string>;
  EXPECT_EQ(side_windows_to_close({"inventory", "character", "party"}, {"party"}), (V{"inventory", "character"}))
      << "party pushes out every other window";
  EXPECT_EQ(side_windows_to_close({"inventory", "command", "character"}, {"character"}), (V{"command"}));
  EXPECT_EQ(side_windows_to_close({"inventory", "character", "quest"}, {"quest"}), (V{"inventory"}));
  EXPECT_EQ(side_windows_to_close({"character", "inventory", "shop"}, {"shop"}), (V{"character"}))
      << "a trading window keeps the inventory";
  EXPECT_EQ(side_windows_to_close({"friends", "letters", "map2"}, {}), (V{"friends"}));
  EXPECT_EQ(side_windows_to_close({"pet", "quest"}, {"pet", "quest"}), V{}) << "newcomers never give way";
  EXPECT_FALSE(side_window_conflicts({"quest"}, "character"));
  EXPECT_TRUE(side_window_conflicts({"quest"}, "pet"));
}

TEST(SideWindowsOfTheColumn, ANewcomerClosesTheConflictingAtOnce) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().character_open = true;
  // The two windows must be seen in a frame of their own first, so that party counts as the
  // newcomer and they as the ones already there.
  t.frame();
  t.panes().open_right("party");
  t.frame();
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_FALSE(t.seen().character_open);
  EXPECT_TRUE(t.panes().is_open("party"));

  t.open().inventory_open = true;
  t.frame();
  EXPECT_FALSE(t.panes().is_open("party")) << "the inventory empties the right column";
}

TEST(WalkingAway, TheFirstWalkToAnotherTileClosesTheStore) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.open().side = opened_side("store");
  auto& hero = t.world().resource_mut<orv::player::HeroControl>();
  hero.goal = orv::player::Tile{10, 10};
  // Two frames with an unchanged goal show that having a goal is not enough. The store closes on
  // the frame in which the goal moves from (10, 10) to (12, 10) with a path to walk.
  t.frame();
  t.frame();
  EXPECT_TRUE(t.seen().side) << "standing still";
  auto& walking = t.world().resource_mut<orv::player::HeroControl>();
  walking.goal = orv::player::Tile{12, 10};
  walking.path = {{11, 10}, {12, 10}};
  t.frame();
  EXPECT_FALSE(t.seen().side);
  EXPECT_EQ(t.panes().click_guard, 4);
}

TEST(StandAlonePanes, AWideNpcPaneClosesTheInventoryAndTakesTheColumn) {
  WindowsRig t;
  t.open().inventory_open = true;
  t.panes().open_right("quest npc");
  t.frame();
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_TRUE(t.world().resource<orv::canvas::Typing>().npc_window);
  t.press(KeyCode::KeyV);
  EXPECT_FALSE(t.seen().inventory_open) << "V does nothing while a pane stands alone";

  t.panes().close("quest npc");
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::canvas::Typing>().npc_window);
  // The outcome is now reversed: with the inventory open the pane won, but with a side window open
  // the pane is the one that closes.
  t.open().side = opened_side("shop");
  t.panes().open_right("quest npc");
  t.frame();
  EXPECT_FALSE(t.panes().is_open("quest npc")) << "with a side window the NPC pane docks out";
}

TEST(StandAlonePanes, TheVaultOpeningClosesTheFriendsPaneOnce) {
  WindowsRig t;
  t.panes().open("friends", 100, 100, 250, 170);
  // This frame runs without a vault, so the next one sees the vault go from closed to open. The
  // rule acts on that change, which is why the pane can be opened again beside the vault.
  t.frame();
  t.open().inventory_open = true;
  t.open().side = opened_side("vault", {kVaultGrid});
  t.frame();
  EXPECT_FALSE(t.panes().is_open("friends"));
  t.panes().open("friends", 100, 100, 250, 170);
  t.frame();
  EXPECT_TRUE(t.panes().is_open("friends")) << "only on the frame the vault opens";
}

TEST(LostHeldItem, TheHandEmptiesWhenTheSourceCellIsEmpty) {
  WindowsRig t;
  auto& inv = t.world().resource_mut<orv::inventory::Inventory>();
  inv.items[30] = orv::items::Item{};
  t.open().held = {true, 0, 30};
  // The inventory window is closed at this point, and the item still stays in the hand. What
  // counts is whether its source cell is filled.
  t.frame();
  EXPECT_TRUE(t.seen().held.held);
  t.world().resource_mut<orv::inventory::Inventory>().items.erase(30);
  t.frame();
  EXPECT_FALSE(t.seen().held.held);

  t.open().inventory_open = true;
  t.open().side = opened_side("vault", {kVaultGrid});
  t.open().side->grids[0].items[4] = orv::items::Item{};
  t.open().held = {true, kVaultGrid, 4};
  t.frame();
  EXPECT_TRUE(t.seen().held.held);
  // Cell 4 is filled and cell 5 is empty in the same grid, so the check must look at the very cell
  // and not just find the vault open.
  t.open().held = {true, kVaultGrid, 5};
  t.frame();
  EXPECT_FALSE(t.seen().held.held);
}

}  // namespace
