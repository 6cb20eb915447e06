// The combination machine on the real program, drawn with the demo's interface pictures: the player
// talks to the machine's NPC beside the hero; the server's answer opens the mix box with the
// machine's menu over it, its title, lines and buttons in the message-box frame, and a click on
// its first button picks the first machine; the zaldrin tax and the box's contents arrive, and
// while the box is open a click on the ground does not walk.
// The mix window beside the box has its button: with one jewel in the box the recipe's result
// finds no room in the bag and nothing is sent; a second jewel carried in from the bag by two
// clicks makes the fusion, the button's question is answered, C1 05 86 01 00 leaves, the sparkles
// run over the box while the server's result waits, and the result carried from the box lands in
// the bag. Talked to again, the machine's menu dismissed with Esc ends the talk and closes the bag
// with the box.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace mix_box_e2e {

using namespace std::chrono_literals;

// In the 640 x 480 window the box's window stands in the column at x 260: its cells of 20 from
// (275, 110), the mix button at (333, 380) 44 x 35; the bag's cells from (465, 200).
constexpr int kBoxSlot0X = 285, kBoxSlot1X = 305, kBoxRowY = 120;
constexpr int kButtonX = 355, kButtonY = 397;
constexpr int kBagSlot12X = 475, kBagSlot12Y = 210;
// The menu's frame at (205, 60), 230 wide: its orange title on the row from 72, the first button
// ("Combine items") 128 wide from (256, 145).
constexpr int kMenuButtonX = 320, kMenuButtonY = 160;

int title_pixels(const engine::ImageData& p) {
  return orv::e2e::pixels_where(p, 210, 70, 430, 86, [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 80 && c[1] < 170 && c[2] < 80; });
}
int first_button_label_pixels(const engine::ImageData& p) {
  return orv::e2e::pixels_where(p, 262, 150, 378, 170, [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; });
}

std::size_t count_of(const std::string& log, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
  return n;
}

TEST(MixBox, TheMachinesBoxTakesItemsByClicksAndTheButtonMixesWhenTheBagHasRoom) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "mix-box", {.script = "mix_box.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(3s);  // the arrival's circles fade

  // The NPC stands one tile east of the hero, just right of and below the middle of the screen.
  orv::e2e::send_input(w.input, "cursor 358 262\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "press left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "mix: window type 0")) << "the machine's box opens";
  ASSERT_TRUE(orv::e2e::printed(w, "mix: zaldrin tax 5%"));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: box now holds 1 items")) << "the server's list fills the box";

  // The machine's menu over the box, whole: its title and its buttons' labels on their pictures
  // (the frame drawn last would hide them). A click on its first button picks the first machine.
  ASSERT_TRUE(orv::e2e::printed(w, "npc: choice box zaldrin menu"));
  const auto menu = orv::e2e::picture_until(w, "menu", [](const engine::ImageData& p) {
    return title_pixels(p) > 20 && first_button_label_pixels(p) > 20;
  }, 30s);
  ASSERT_TRUE(menu);
  EXPECT_GT(title_pixels(*menu), 20) << "no title on the machine's menu";
  EXPECT_GT(first_button_label_pixels(*menu), 20) << "no label on the menu's first button";
  orv::e2e::click_at(w, kMenuButtonX, kMenuButtonY);
  ASSERT_TRUE(orv::e2e::printed(w, "npc: zaldrin menu chose Some(0)")) << "the button picks the first machine";
  ASSERT_TRUE(orv::e2e::printed_times(w, "mix: window type 0", 2));
  orv::e2e::send_input(w.input, "cursor 120 300\npress left\n");
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "player: click ignored, the mix box is open: the move is refused")) << w.client.log;
  EXPECT_EQ(w.client.log.find("player: walk to"), std::string::npos) << "the hero stays at the machine";
  ASSERT_TRUE(orv::e2e::printed(w, "mix: window shows recipe 5 at 50% for 1000 pelk")) << "one jewel: the cut";

  // The cut's 4 x 4 stone has no place in the bag: the press is refused before anything is sent.
  orv::e2e::click_at(w, kButtonX, kButtonY);
  ASSERT_TRUE(orv::e2e::printed(w, "mix: recipe 5 wants a free 4x4 in the bag (mix.bmd 4x4)"));
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c10586").empty()) << "no mix request";

  // The bag's jewel into the box's second cell: the box now makes the fusion.
  orv::e2e::click_at(w, kBagSlot12X, kBagSlot12Y);
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  orv::e2e::click_at(w, kBoxSlot1X, kBoxRowY);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c30724000c0301")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "mix: window shows recipe 1 at 60% for 2000 pelk")) << w.client.log;
  EXPECT_TRUE(orv::e2e::printed(w, "brennisk: zaldrin machine bonus +15 %")) << "the fusion's rate line shows the bonus";

  // The button asks; Enter says yes and the request leaves with its exact bytes.
  orv::e2e::click_at(w, kButtonX, kButtonY);
  ASSERT_TRUE(orv::e2e::printed(w, "mix: recipe 1 wants a free 1x1 in the bag (mix.bmd 1x1)"));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "mix: request 1 (Jewel Fusion)"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105860100")) << w.client.log;
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10586"), std::vector<std::string>{"c105860100"});

  // The server answers at once; its answer waits while the box glitters.
  ASSERT_TRUE(orv::e2e::printed(w, "mix: answer held until the sparkles end"));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: sparkles on 8 sprites, added")) << "four over each jewel's cell";
  ASSERT_TRUE(orv::e2e::take_shot(w, "mix-sparkles"));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: sparkles end after "));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: sparkles over, result shown"));
  ASSERT_TRUE(orv::e2e::printed(w, "mix: result 1 item 14/22+0"));
  EXPECT_LT(w.client.log.find("mix: sparkles end after "), w.client.log.find("mix: result 1 item"))
      << "the result is shown only after the sparkles";
  ASSERT_TRUE(orv::e2e::printed(w, "mix: box now holds 1 items"));

  // The result carried from the box into the bag's first cell.
  const std::size_t picked = count_of(w.client.log, "windows: picked up");
  orv::e2e::click_at(w, kBoxSlot0X, kBoxRowY);
  for (int i = 0; i < 3 && count_of(w.client.log, "windows: picked up") == picked; ++i) w.client.wait_line("\x01never", 1s);
  orv::e2e::click_at(w, kBagSlot12X, kBagSlot12Y);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c307240300000c")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "item moved to 0/12")) << w.client.log;

  // Esc closes the bag and the empty box with it; talked to again, the machine opens both once more,
  // and one Esc on its menu ends the talk and closes the bag too: the bag's cells are gone.
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: closing zaldrin"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::click_at(w, 358, 262);
  ASSERT_TRUE(orv::e2e::printed_times(w, "npc: choice box zaldrin menu", 2));
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "npc: zaldrin menu chose None"));
  const auto bag_gone = [&](const engine::ImageData& p) { return orv::e2e::changed_on_canvas(*menu, p, 465, 200, 630, 360) > 8000; };
  const auto closed = orv::e2e::picture_until(w, "closed", bag_gone, 30s);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(bag_gone(*closed)) << "the bag stayed open after the menu's Esc";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace mix_box_e2e
