// The cash shop on the real program: the hero enters the world in a safe zone, the catalogue
// comes from the web front's stand-in, X asks the server to open the shop and its answer opens
// the window with the wallets; a purchase made by clicks (the first tile, its package popup, the
// confirmation) sends its exact packet, and the server's answers bring the new balance and the
// bought item into the shop's storage. The window and the popup are pictured. X does nothing while
// the system menu is open. A chat line typed beside the shop sends with its Enter and buys
// nothing.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace cash_shop_e2e {

using namespace std::chrono_literals;

void picture(orv::e2e::ScriptedWorld& w, const std::string& name) {
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, name));
  orv::e2e::keep_picture(w.shots / (name + ".png"), name + ".png");
}

// The 640 x 480 window is the canvas at scale 1: the first tile's button at (162, 126, 52, 26); the
// package popup of a box with sizes at (213, 41), its OK at (+26, +309); the confirmation at
// (225, 125), its OK at (+35, +140).
TEST(CashShop, OpenedByTheServerAndOnePurchaseByClicks) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "cashshop"));
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  auto art = engine::os::spawn({ORV_FIXTURES_PATH, "--dialog-art", w.data.string()}, quiet);  // the shop's art among it
  ASSERT_TRUE(art.ok()) << art.error;
  ASSERT_TRUE(art.value->wait().ok());
  // The hero enters on the test map's safe zone: the shop closes anywhere else.
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.server_args = {"--cash-shop", "--spawn", "44,44,0"}, .front = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: catalog of 8 products, first purchase 10% off"));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: Item 14/3 sold in 3 sizes"));

  // While the system menu stands X asks for nothing.
  orv::e2e::send_input(w.input, "key Escape\n");
  ASSERT_TRUE(orv::e2e::printed(w, "windows: Esc opens the system menu"));
  std::this_thread::sleep_for(600ms);  // the menu's buttons are laid out
  orv::e2e::send_input(w.input, "key KeyX\n");
  std::this_thread::sleep_for(800ms);
  EXPECT_TRUE(orv::e2e::recorded_game_packets(w.record, "c105d202").empty()) << "X with the system menu open";
  orv::e2e::click_at(w, 320, 347);  // the last entry, "Cancel"
  std::this_thread::sleep_for(400ms);

  orv::e2e::send_input(w.input, "key KeyX\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105d20200")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: open"));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: points Tarn Gold 5000 Skrimbit 12.5"));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: storage holds 0, page 1 of 1 with 0"));
  picture(w, "cash-shop");

  orv::e2e::click_at(w, 188, 139);
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: buy box for Item 14/3"));
  picture(w, "cash-shop-package");
  {
    // The package chosen (the first row, (233, 222)-(401, 249)) on the shop's brown, sRGB (96, 78, 46),
    // not the paler colour those bytes make as a linear value.
    const auto package = orv::e2e::read_picture(w.shots / "cash-shop-package.png");
    ASSERT_TRUE(package);
    const std::uint8_t* chosen = &package->pixels[(std::size_t(236) * package->width + 310) * 4];
    EXPECT_NEAR(chosen[0], 96, 3);
    EXPECT_NEAR(chosen[1], 78, 3);
    EXPECT_NEAR(chosen[2], 46, 3);
  }
  orv::e2e::click_at(w, 265, 363);
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: box package answered OK"));
  orv::e2e::click_at(w, 286, 278);
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: box confirm answered OK"));
  // C1 17 D2 03: product 1, 0, package 101, 0, the Tarn Gold code 508, 0.
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c117d20301000000000000006500000000" "00fc01000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: buy result 0"));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: points Tarn Gold 4950"));
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: stored item 1 is Item 14/3 (product 201 price 101)"));
  picture(w, "cash-shop-bought");
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: box notice answered OK"));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c117d203").size(), 1u) << "one purchase";

  // The chat line typed beside the shop (the bar's shop button opens it while the line is open):
  // its Enter sends the line, and the purchase waiting on the confirmation stays unanswered.
  orv::e2e::send_input(w.input, "key KeyX\n");
  ASSERT_TRUE(orv::e2e::printed(w, "cashshop: sent closed"));
  orv::e2e::send_input(w.input, "key Enter\ntype beside the shop\n");
  std::this_thread::sleep_for(500ms);  // the line is open and holds the words
  orv::e2e::click_at(w, 504, 450);  // the bar's shop button
  ASSERT_TRUE(orv::e2e::printed_times(w, "cashshop: open", 2));
  std::this_thread::sleep_for(800ms);  // the window's tiles are laid out
  orv::e2e::click_at(w, 188, 139);
  ASSERT_TRUE(orv::e2e::printed_times(w, "cashshop: buy box for Item 14/3", 2));
  orv::e2e::click_at(w, 265, 363);
  ASSERT_TRUE(orv::e2e::printed_times(w, "cashshop: box package answered OK", 2));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, orv::e2e::chat_packet_hex(0x00, "Hero", "beside the shop"))) << w.client.log;
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c117d203").size(), 1u) << "the chat line's Enter bought";
  EXPECT_TRUE(orv::e2e::printed_times(w, "cashshop: box confirm answered OK", 1));
  EXPECT_FALSE(orv::e2e::printed_times(w, "cashshop: box confirm answered OK", 2, std::chrono::seconds(1)));

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace cash_shop_e2e
