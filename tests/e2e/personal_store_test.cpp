// Personal stores on the real program. The seller Ivo stands in view with his store open: his
// title box shows over his head, a click on it browses his store, a click on his shield asks to
// buy it and Enter buys it. Then the hero opens his own store: S opens the store window, the
// sword carried into the store box brings up the price box, the title is typed and the open
// button asks before the title goes out; the server's answer puts our own box over the hero.
// Between the two, the command window's Party aimed at Ivo through the wolf standing before him
// goes to the wolf, the actor under the pointer, and is dropped.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace personal_store_e2e {

using namespace std::chrono_literals;

using orv::e2e::click_at;

// The centre of the yellow seller names of the title boxes left of the windows (x below 440).
std::optional<std::pair<int, int>> title_name_at(const engine::ImageData& image) {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (std::uint32_t y = 0; y < image.height * 3 / 4; ++y)
    for (std::uint32_t x = 0; x < 440 && x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      if (p[0] < 200 || p[1] < 200 || p[2] > 90) continue;
      x0 = std::min<int>(x0, x), y0 = std::min<int>(y0, y), x1 = std::max<int>(x1, x), y1 = std::max<int>(y1, y);
    }
  if (x1 < 0) return std::nullopt;
  return std::make_pair((x0 + x1) / 2, (y0 + y1) / 2);
}

TEST(PersonalStore, ASellersTitleBrowsedAndBoughtFromThenOurOwnStoreOpened) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "store", {.script = "personal_store.script", .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "store: title 260 'Cheap shields'"));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: titles drawn 1, 0 speaking under their title"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-store-title"));
  orv::e2e::keep_picture(w.shots / "trade-store-title.png", "trade-store-title.png");
  const auto shot = orv::e2e::read_picture(w.shots / "trade-store-title.png");
  ASSERT_TRUE(shot);
  const auto box = title_name_at(*shot);
  ASSERT_TRUE(box) << "no title box over the seller";

  // The title box browses the store.
  click_at(w, box->first, box->second);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c3103f050104" "49766f00000000000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "store: list of Ivo 'Cheap shields', 1 items"));
  // The purchase window's box at (276, 90); the shield in its first cell. The pointer resting on
  // it shows the shield's tip, until the question the click brings covers the shield.
  orv::e2e::send_input(w.input, "cursor 286 100\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: item tooltip shows "));
  click_at(w, 286, 100);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-purchase-asked"));
  orv::e2e::send_input(w.input, "cursor 100 300\n");
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-purchase"));
  orv::e2e::keep_picture(w.shots / "trade-purchase.png", "trade-purchase.png");
  {
    const auto asked = orv::e2e::read_picture(w.shots / "trade-purchase-asked.png");
    const auto moved = orv::e2e::read_picture(w.shots / "trade-purchase.png");
    ASSERT_TRUE(asked && moved);
    orv::e2e::keep_picture(w.shots / "trade-purchase-asked.png", "trade-purchase-asked.png");
    // The tip stood below the shield, where the question's text comes: with the pointer still on
    // the shield the question shows as it does once the pointer has left.
    EXPECT_LT(orv::e2e::changed_on_canvas(*moved, *asked, 250, 122, 380, 170), 150) << "the tip stays over the question";
  }
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c3113f060104" "49766f00000000000000" "cc")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "store: bought slot 204 -> bag 20"));
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c3103f070104" "49766f00000000000000")) << w.client.log;

  // The command window's Party aimed at Ivo's middle, where the wolf in front of him covers his
  // figure: the wolf is the actor under the pointer, so the command is dropped and no invitation
  // goes to Ivo.
  orv::e2e::send_input(w.input, "key KeyD\n");
  ASSERT_TRUE(orv::e2e::printed(w, "ui: command opens in the right column at x 450"));
  click_at(w, 545, 152);  // Party on the Player page
  orv::e2e::send_input(w.input, "cursor 205 240\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "press right\nrelease right\n");
  ASSERT_TRUE(orv::e2e::printed(w, "cmdwin: Party dropped, no player in reach (")) << w.client.log;
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c10540").empty()) << "no invitation\n" << w.client.log;
  orv::e2e::send_input(w.input, "key KeyD\n");

  // Our own store: S, the sword into the store box, its price, the title, open.
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "key KeyS\n");
  ASSERT_TRUE(orv::e2e::printed(w, "store: window (0 items)"));
  click_at(w, 475, 210);
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  click_at(w, 286, 100);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c30724000c04cc")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "trade: box 1"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "type 300\n");
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c3093f01cc2c010000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "store: price 0 = 300 ok"));
  click_at(w, 330, 63);  // the title field
  orv::e2e::send_input(w.input, "type Cheap swords\n");
  std::this_thread::sleep_for(800ms);
  click_at(w, 331, 405);  // the open-store button
  ASSERT_TRUE(orv::e2e::printed(w, "store: window"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "store: opening 'Cheap swords'"));
  ASSERT_TRUE(orv::e2e::printed(w, "store: open"));
  ASSERT_TRUE(orv::e2e::printed(w, "trade: titles drawn 2, 0 speaking under their title"));
  const auto opens = orv::e2e::recorded_game_packets(w.record, "c31e3f02");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].substr(8, 24), "43686561702073776f726473") << "the title as typed";
  std::this_thread::sleep_for(1s);
  orv::e2e::send_input(w.input, "cursor 100 300\n");
  ASSERT_TRUE(orv::e2e::take_shot(w, "trade-store"));
  orv::e2e::keep_picture(w.shots / "trade-store.png", "trade-store.png");

  // Every click of the run was on a title, a window or a player: none walked the hero.
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c107d4").empty()) << w.client.log;

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace personal_store_e2e
