// The market on the real program: the player talks to the Market Clerk, whose answer opens the
// Zaruv Edoraz beside the bag, one column wide (the narrow views), drawn in its own sRGB colours;
// opens the one kind on sale and buys the two cheapest through the buy question: the first is done
// at once, the second answered only when the test lets the Clerk answer. Meanwhile the client
// waits, and says so (there is no time-out); the answer then ends the purchase, the Clerk's rules
// answer after it tells the new balance (the footer's wallet shows it) and the listing is asked
// for again. Then it collects a purchase on My Listings, whose empty view's line then fits the
// window;
// drops the sword on the sell slot, where its 3D picture shows, prices it and lists it; withdraws
// it, the answer held back: the window says it waits and a second press is refused, until the
// window is closed; reopened, a purchase goes out at once. The packets the server receives are
// checked and the views pictured. At the end the wiki look-up opens the guide page of the
// inventory's pelk row. The players' showcase listings come from the test web front over HTTPS (a
// certificate the client is told to trust) and stand in the kinds list beside the server's.
#include "fixtures/bmd_writer.hpp"
#include "fixtures/data_file.hpp"
#include "fixtures/demo_art.hpp"
#include "fixtures/ozj_writer.hpp"
#include "scripted_world.hpp"
#include "settings/trust_switches.hpp"
#include "test_web.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace market_e2e {

using namespace std::chrono_literals;

// The 640 x 480 window with the inventory open: the market spans x 70..260 (the column left of
// the trading column, beside the bag at 450..640); its tabs at y 34 from x 84, 139, 195 (51 wide);
// the kinds list's first row at (82, 101), its item square (83, 103)-(100, 121); in a kind's view the
// quantity field at (82, 358), 40 wide, and "Buy" at (178, 352), 70 wide; the status line at y 326
// (x 84..246); the sell slot at (125, 70)-(205, 154); the price field at (82, 186); "List it" at
// (82, 352); the first row's Cancel or Collect at (191, 105); the close button at (83, 391).
void picture(orv::e2e::ScriptedWorld& w, const std::string& name) {
  orv::e2e::send_input(w.input, "cursor 600 470\n");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, name));
  orv::e2e::keep_picture(w.shots / (name + ".png"), name + ".png");
}

TEST(Market, AListingBoughtAndCollectedAndOneListedAndWithdrawn) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_FRONT_HTTPS";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "market"));
  // The sword (0/0) has a model: a ball in a cyan no other part of the window has.
  {
    namespace art = orv::fixtures::art;
    std::vector<std::string> written;
    art::MeshMaker ball("market_cyan.jpg");
    art::add_blob(ball, {0, 0, 0}, {20, 20, 20}, 8, 12, 0.0f, 0);
    orv::fixtures::put_data_file(w.data, "Item/Sword01.bmd", orv::fixtures::bmd_file_plain(art::still_model("ball", {ball.mesh})),
                                 written);
    std::vector<std::uint8_t> cyan;
    for (int i = 0; i < 8 * 8; ++i) cyan.insert(cyan.end(), {30, 220, 230, 255});
    orv::fixtures::put_data_file(w.data, "Item/market_cyan.OZJ", orv::fixtures::ozj_file(cyan, 8, 8, false), written);
  }
  // One showcase listing for each server tag: only this world's is read; another player's.
  std::ofstream(w.home / "answers.json") << R"({"GET /market": [200, "{\"listings\": [)"
                                         << R"({\"server\": \"50x\", \"seller\": \"Brisa\", \"item\": {\"g\": 14, \"n\": 13, \"level\": 0}, \"price\": {\"kind\": \"pelk\", \"amount\": 5000}},)"
                                         << R"({\"server\": \"1x\", \"seller\": \"Brisa\", \"item\": {\"g\": 14, \"n\": 13, \"level\": 0}, \"price\": {\"kind\": \"pelk\", \"amount\": 5000}}]}"]})";
  auto web = orv::e2e::TestWeb::start(w.home);
  ASSERT_TRUE(web);
  const auto settings = w.home / "settings.txt";
  // The test front is the service's: its domain names the game server, this computer.
  std::ofstream(settings) << "web.ca_file = " << web->cert.string() << "\nweb.domain = 127.0.0.1\n";
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "market_clerk.script",
                                            .env = {{"ORV_HOVER", "1"},
                                                    {"ORV_FRONT_HTTPS", web->secure_base()},
                                                    {"ORV_WIKI", "https://wiki.example"},
                                                    {"ORV_SETTINGS", settings.string()}},
                                            .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "inventory: 12:"));
  std::this_thread::sleep_for(3s);  // the arrival's circles fade
  orv::e2e::click_at(w, 320, 240);  // the clerk beside the hero
  ASSERT_TRUE(orv::e2e::printed(w, "market: the Zaruv Edoraz opens"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: 1 kinds on sale"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: 1 stall listings of ")) << "the web front's showcase";
  EXPECT_GE(web->requests_with(R"("path": "/market")"), 1u);
  picture(w, "market-kinds");
  {
    const auto kinds = orv::e2e::read_picture(w.shots / "market-kinds.png");
    ASSERT_TRUE(kinds);
    // The kind's item has no model in the test data: its stand-in (a pale gold frame round the
    // item's name) stands in the first row's item square and keeps off the list's header band
    // (86 to 99).
    const auto frame = [](const std::uint8_t* p) { return p[0] > 200 && p[0] > p[2] + 40; };
    EXPECT_LT(orv::e2e::pixels_where(*kinds, 76, 86, 170, 101, frame), 5) << "the item box runs over the header";
    EXPECT_GT(orv::e2e::pixels_where(*kinds, 82, 102, 102, 123, frame), 20) << "no item box in the row's square";
  }

  // The showcase row (the second, y 124..142) shows its tip beside it while the pointer rests on
  // it; its click whispers the seller, and the chat window opens over the market under the
  // pointer: the tip goes with the pointer's window, as with the pointer moved off.
  orv::e2e::send_input(w.input, "cursor 160 133\n");
  const auto tip_shows = [&](const engine::ImageData& p) {
    const auto kinds = orv::e2e::read_picture(w.shots / "market-kinds.png");
    return kinds && orv::e2e::changed_on_canvas(*kinds, p, 205, 115, 300, 170) > 300;
  };
  const auto tipped = orv::e2e::picture_until(w, "market-stall-tip", tip_shows, 30s);
  ASSERT_TRUE(tipped);
  ASSERT_TRUE(tip_shows(*tipped)) << "no tip over the showcase row";
  orv::e2e::send_input(w.input, "press left\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "release left\n");
  ASSERT_TRUE(orv::e2e::printed(w, "market: whisper Brisa about a stall item"));
  ASSERT_TRUE(orv::e2e::printed(w, "chat: window opened"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "market-whisper"));
  orv::e2e::send_input(w.input, "cursor 600 470\n");
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "market-whisper-off"));
  {
    const auto on = orv::e2e::read_picture(w.shots / "market-whisper.png");
    const auto off = orv::e2e::read_picture(w.shots / "market-whisper-off.png");
    ASSERT_TRUE(on && off);
    EXPECT_LT(orv::e2e::changed_on_canvas(*off, *on, 205, 115, 300, 170), 40) << "the market's tip over the chat window";
  }
  // Esc closes the chat window (the newest pane; an Esc before it may close the chat line the
  // whisper opened): its black body leaves the meadow beside the market.
  const auto chat_black = [](const engine::ImageData& p) {
    return orv::e2e::pixels_where(p, 270, 150, 440, 350, [](const std::uint8_t* c) { return c[0] + c[1] + c[2] < 30; });
  };
  std::optional<engine::ImageData> back;
  for (int i = 0; i < 3 && (!back || chat_black(*back) >= 200); ++i) {
    orv::e2e::send_input(w.input, "key Escape\n");
    back = orv::e2e::picture_until(w, "market-chat-closed", [&](const engine::ImageData& p) { return chat_black(p) < 200; }, 5s);
    ASSERT_TRUE(back);
  }
  ASSERT_LT(chat_black(*back), 200) << "the chat window did not close\n" << w.client.log;

  orv::e2e::click_at(w, 160, 110);
  ASSERT_TRUE(orv::e2e::printed(w, "market: opens kind 14/13"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: kind 14/13 level 255 page 0: 3 of 3"));
  picture(w, "market-kind");
  // Two at the cheapest: 7 is done at once, the answer for 8 waits for the test's gate.
  orv::e2e::click_at(w, 100, 366);
  orv::e2e::send_input(w.input, "type 2\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::click_at(w, 213, 366);
  ASSERT_TRUE(orv::e2e::printed(w, "market: asks to buy 2 "));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10c7c02070000005a000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10c7c02080000005f000000")) << w.client.log;
  // Long past any wait a time-out would give, the client still waits, and the line says how far
  // the purchase went (in green).
  std::this_thread::sleep_for(7s);
  picture(w, "market-waiting");
  {
    const auto waiting = orv::e2e::read_picture(w.shots / "market-waiting.png");
    ASSERT_TRUE(waiting);
    const int red = orv::e2e::pixels_where(*waiting, 84, 322, 246, 348, [](const std::uint8_t* p) { return p[0] > 180 && p[1] < 140 && p[2] < 120; });
    const int green = orv::e2e::pixels_where(*waiting, 84, 322, 246, 348, [](const std::uint8_t* p) { return p[1] > 180 && p[0] < 200 && p[2] < 160; });
    EXPECT_EQ(red, 0) << "a red status line while the purchase waits";
    EXPECT_GT(green, 10) << "no line tells that the purchase waits";
  }
  EXPECT_EQ(w.client.log.find("market: Bought 2 "), std::string::npos) << "the purchase ended without its answer";
  // The Clerk's answer for 8 ends the purchase and asks for the kind again; his rules answer
  // after it tells the wallet.
  orv::e2e::open_gate(w.gate, "buy");
  ASSERT_TRUE(orv::e2e::printed(w, "market: Bought 2 "));
  ASSERT_TRUE(orv::e2e::printed(w, "market: rules: 4815 Tarn Gold"));
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: kind 14/13 level 255 page 0: 3 of 3", 2)) << "the listing asked again";
  // The wallet in the footer (x 124, y 400) shows what the purchases left, the window still open.
  picture(w, "market-bought");
  {
    const auto before = orv::e2e::read_picture(w.shots / "market-kind.png");
    const auto after = orv::e2e::read_picture(w.shots / "market-bought.png");
    ASSERT_TRUE(before && after);
    EXPECT_GT(orv::e2e::changed_on_canvas(*before, *after, 124, 398, 200, 412), 20) << "the wallet kept the old balance";
  }

  orv::e2e::click_at(w, 220, 48);  // My Listings
  ASSERT_TRUE(orv::e2e::printed(w, "market: tab Mine"));
  picture(w, "market-mine");
  orv::e2e::click_at(w, 214, 112);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1087c0407000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "\"Collected.\""));
  // Nothing of ours is left: the view's line (on the row band from y 141) fits the window, cut with
  // dots, and nothing of it lies left of the list (x 82) or past the window's right side (x 254).
  picture(w, "market-mine-empty");
  {
    const auto empty = orv::e2e::read_picture(w.shots / "market-mine-empty.png");
    ASSERT_TRUE(empty);
    const auto grey_text = [](const std::uint8_t* p) {
      return p[0] > 120 && std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 20;
    };
    EXPECT_GT(orv::e2e::pixels_where(*empty, 84, 139, 246, 156, grey_text), 30) << "no line where the listings were";
    EXPECT_EQ(orv::e2e::pixels_where(*empty, 40, 139, 81, 156, grey_text), 0) << "the line starts left of the list";
    EXPECT_EQ(orv::e2e::pixels_where(*empty, 248, 139, 290, 156, grey_text), 0) << "the line runs out of the window";
  }

  orv::e2e::click_at(w, 165, 48);  // Sell
  ASSERT_TRUE(orv::e2e::printed(w, "market: tab Sell"));
  picture(w, "market-sell-empty");
  {
    // The kit's colours, in sRGB as given: the empty slot's inside and the price field's edge.
    const auto empty = orv::e2e::read_picture(w.shots / "market-sell-empty.png");
    ASSERT_TRUE(empty);
    const auto near = [&](int x, int y, int r, int g, int b) {
      const std::uint8_t* px = &empty->pixels[(static_cast<std::size_t>(y) * empty->width + static_cast<std::size_t>(x)) * 4];
      return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
    };
    EXPECT_TRUE(near(127, 75, 24, 31, 40)) << "the slot inside (24, 31, 40)";
    EXPECT_TRUE(near(82, 194, 120, 100, 60)) << "the field border (120, 100, 60)";
  }
  orv::e2e::click_at(w, 475, 210);
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  orv::e2e::click_at(w, 165, 110);
  ASSERT_TRUE(orv::e2e::printed(w, "market: bag slot 12 dropped on the sell slot"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: price check of 0/0+0"));
  orv::e2e::click_at(w, 110, 194);
  orv::e2e::send_input(w.input, "type 150\n");
  std::this_thread::sleep_for(800ms);
  picture(w, "market-sell");
  {
    // The sword's small 3D picture stands in the sell slot.
    const auto sell = orv::e2e::read_picture(w.shots / "market-sell.png");
    ASSERT_TRUE(sell);
    const auto cyan = [](const std::uint8_t* p) { return p[1] > p[0] + 40 && p[2] > p[0] + 40 && p[1] > 120; };
    EXPECT_GT(orv::e2e::pixels_where(*sell, 125, 70, 205, 154, cyan), 60) << "no picture of the sword in the sell slot";
    EXPECT_EQ(orv::e2e::pixels_where(*sell, 70, 160, 260, 420, cyan), 0) << "the sword's picture outside the slot";
  }
  orv::e2e::click_at(w, 130, 366);
  ASSERT_TRUE(orv::e2e::printed(w, "market: asks to list 1 x "));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10a7c010c0796000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "market: Listed 1 "));

  orv::e2e::click_at(w, 220, 48);
  orv::e2e::click_at(w, 214, 112);  // Cancel: withdraw, its answer held back
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1087c0315000000")) << w.client.log;
  std::this_thread::sleep_for(7s);
  picture(w, "market-withdraw");
  {
    // It waits and says so, in green, where the listing's line was.
    const auto waits = orv::e2e::read_picture(w.shots / "market-withdraw.png");
    ASSERT_TRUE(waits);
    EXPECT_GT(orv::e2e::pixels_where(*waits, 84, 322, 246, 348, [](const std::uint8_t* p) { return p[1] > 180 && p[0] < 200 && p[2] < 160; }), 10)
        << "no line tells that the withdraw waits";
  }
  orv::e2e::click_at(w, 214, 112);
  picture(w, "market-withdraw-again");
  {
    // The second press is refused, and the line says so in red.
    const auto again = orv::e2e::read_picture(w.shots / "market-withdraw-again.png");
    ASSERT_TRUE(again);
    EXPECT_GT(orv::e2e::pixels_where(*again, 84, 322, 246, 348, [](const std::uint8_t* p) { return p[0] > 180 && p[1] < 140 && p[2] < 120; }), 10)
        << "no red line refuses the second withdraw";
  }
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c1087c0315000000").size(), 1u) << "a second withdraw while the first waits";
  // The window closed and reopened waits for nothing: a purchase goes out at once.
  orv::e2e::click_at(w, 100, 405);
  ASSERT_TRUE(orv::e2e::printed(w, "market: closed"));
  std::this_thread::sleep_for(500ms);
  orv::e2e::click_at(w, 320, 240);
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: the Zaruv Edoraz opens", 2));
  orv::e2e::click_at(w, 160, 110);
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: opens kind 14/13", 2));
  orv::e2e::click_at(w, 213, 366);  // the quantity field still reads 2
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: asks to buy 2 ", 2));
  orv::e2e::send_input(w.input, "key Enter\n");
  bool again = false;
  for (int i = 0; i < 100 && !again; ++i) {
    again = orv::e2e::recorded_game_packets(w.record, "c10c7c0207000000").size() == 2;
    if (!again) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(again) << "the purchase after the reopening did not go out";
  orv::e2e::open_gate(w.gate, "withdraw");
  ASSERT_TRUE(orv::e2e::printed(w, "\"Withdrawn.\""));
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: Bought 2 ", 2)) << "the purchase after the reopening ended";
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10c7c02").size(), 4u) << "four purchases, each asked once";

  // The wiki look-up over the docked inventory's pelk row names it and opens its guide page.
  orv::e2e::send_input(w.input, "cursor 500 377\nkey KeyN\n");
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: look-up armed"));
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: pointing at Pelk"));
  orv::e2e::send_input(w.input, "press left\nrelease left\n");
  ASSERT_TRUE(orv::e2e::printed(w, R"(wiki: Guide("guide-pelk.html") -> )"));

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace market_e2e
