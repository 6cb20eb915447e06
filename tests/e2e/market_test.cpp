// The market on the real program: the player talks to the Market Clerk, whose answer opens the
// Zaruv Edoraz (drawn in its own sRGB colours); opens the one kind on sale and buys the two
// cheapest through the buy question: the first is done at once, the second answered only after
// the client's wait has ended. Meanwhile the third is bought and answered at once: that answer is
// its own (no wait for it ends), and the late answer still pays for the second (the footer's
// wallet then shows the new balance, and the listing is asked for again). Then it opens the wiki's
// market page with "Open on web", collects a purchase on My Listings; drops the sword on the sell
// slot, prices it, lists it, and withdraws it (the first withdraw is left unanswered until the
// client's wait has ended on its own). The packets the server receives are checked and the views
// pictured. At the end the wiki look-up opens the guide page of the inventory's pelk row.
// The players' showcase listings come from the test web front over HTTPS (a certificate the
// client is told to trust) and stand in the kinds list beside the server's.
#include "scripted_world.hpp"
#include "settings/trust_switches.hpp"
#include "test_web.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace market_e2e {

using namespace std::chrono_literals;

// The 640 x 480 window with the inventory open: the market spans x 70..450 (two columns left of
// the inventory); its tabs at y 34 from x 112, 212, 312 (96 wide); the kinds list's first row at
// (184, 101); the buy panel's item box at (310, 86), 128 x 44, its quantity's "-" and "+" at
// (321, 155) and (384, 155), its "Buy" button at (310, 238); the status line at y 326 across the
// window (x 84..436); the sell slot at (120, 70)-(200, 154);
// the price field at (82, 186); "List it" at (82, 352); the first row's Cancel or Collect at (381, 105);
// "Open on web" at (354, 391), 84 x 29.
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
    // The kind's item has no model in the test data: its stand-in (a pale gold frame round the
    // item's name) stands in the first row's item square, (185, 103)-(202, 121), and keeps off
    // the list's header band (86 to 99) and the categories left of the list.
    const auto kinds = orv::e2e::read_picture(w.shots / "market-kinds.png");
    ASSERT_TRUE(kinds);
    const auto frame = [](const std::uint8_t* p) { return p[0] > 200 && p[0] > p[2] + 40; };
    EXPECT_LT(orv::e2e::pixels_where(*kinds, 170, 86, 260, 101, frame), 5) << "the item box runs over the header";
    EXPECT_LT(orv::e2e::pixels_where(*kinds, 170, 101, 184, 140, frame), 5) << "the item box runs over the categories";
    EXPECT_GT(orv::e2e::pixels_where(*kinds, 184, 102, 204, 123, frame), 20) << "no item box in the row's square";
  }

  orv::e2e::click_at(w, 300, 110);
  ASSERT_TRUE(orv::e2e::printed(w, "market: opens kind 14/13"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: kind 14/13 level 255 page 0: 3 of 3"));
  picture(w, "market-kind");
  {
    // The buy panel's item box: its edge and its inside in the kit's sRGB colours, as given.
    const auto kind = orv::e2e::read_picture(w.shots / "market-kind.png");
    ASSERT_TRUE(kind);
    const auto near = [&](int x, int y, int r, int g, int b) {
      const std::uint8_t* px = &kind->pixels[(static_cast<std::size_t>(y) * kind->width + static_cast<std::size_t>(x)) * 4];
      return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
    };
    EXPECT_TRUE(near(310, 100, 120, 100, 60)) << "the slot border (120, 100, 60)";
    EXPECT_TRUE(near(314, 90, 24, 31, 40)) << "the slot inside (24, 31, 40)";
  }
  // Two at the cheapest: 7 is done at once, the answer for 8 comes only after the client's wait.
  orv::e2e::click_at(w, 384, 155);
  orv::e2e::click_at(w, 374, 252);
  ASSERT_TRUE(orv::e2e::printed(w, "market: asks to buy 2 "));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10c7c02070000005a000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10c7c02080000005f000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "market: no answer to 7C 02 within 5 s, the wait ends"));
  // The third, while the answer for 8 is still to come: the Clerk answers it at once, and that
  // answer is its own: its wait ends, no wait runs out, and the line says it was bought (in green).
  orv::e2e::click_at(w, 321, 155);
  orv::e2e::click_at(w, 374, 252);
  ASSERT_TRUE(orv::e2e::printed(w, "market: asks to buy 1 "));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10c7c020900000063000000")) << w.client.log;
  EXPECT_TRUE(orv::e2e::printed(w, "market: 99 Tarn Gold paid, 4811 left in the wallet", 10s)) << "the third buy paid its own price";
  std::this_thread::sleep_for(6s);
  picture(w, "market-third");
  {
    std::size_t waits = 0;
    const std::string ended = "market: no answer to 7C 02 within 5 s, the wait ends";
    for (auto at = w.client.log.find(ended); at != std::string::npos; at = w.client.log.find(ended, at + 1)) ++waits;
    EXPECT_EQ(waits, 1u) << "the third buy waited in vain";
    const auto third = orv::e2e::read_picture(w.shots / "market-third.png");
    ASSERT_TRUE(third);
    const int red = orv::e2e::pixels_where(*third, 84, 322, 436, 348, [](const std::uint8_t* p) { return p[0] > 180 && p[1] < 140 && p[2] < 120; });
    const int green = orv::e2e::pixels_where(*third, 84, 322, 436, 348, [](const std::uint8_t* p) { return p[1] > 180 && p[0] < 200 && p[2] < 160; });
    EXPECT_EQ(red, 0) << "a red status line: the third buy's wait ran out";
    EXPECT_GT(green, 10) << "no green status line";
  }
  // The Clerk's late answer for 8 still pays, and the kind is asked again.
  orv::e2e::open_gate(w.gate, "buy");
  ASSERT_TRUE(orv::e2e::printed(w, "market: that answers the request whose wait had ended (7C 02)"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: 95 Tarn Gold paid, 4716 left in the wallet"));
  ASSERT_TRUE(orv::e2e::printed_times(w, "market: kind 14/13 level 255 page 0: 3 of 3", 4)) << "the listing asked again after each";
  // The wallet in the footer (x 124, y 400) shows what the purchases left, the window still open.
  picture(w, "market-bought");
  {
    const auto before = orv::e2e::read_picture(w.shots / "market-kind.png");
    const auto after = orv::e2e::read_picture(w.shots / "market-bought.png");
    ASSERT_TRUE(before && after);
    EXPECT_GT(orv::e2e::changed_on_canvas(*before, *after, 124, 398, 200, 412), 20) << "the wallet kept the old balance";
  }

  // "Open on web" opens the wiki's market page (not in a headless run) with the wiki's notice.
  orv::e2e::click_at(w, 396, 404);
  ASSERT_TRUE(orv::e2e::printed(w, "market: the web market"));
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: Market(None) -> https://wiki.example/market.html"));

  orv::e2e::click_at(w, 360, 48);  // My Listings
  ASSERT_TRUE(orv::e2e::printed(w, "market: tab Mine"));
  picture(w, "market-mine");
  orv::e2e::click_at(w, 404, 111);
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1087c0407000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "\"Collected.\""));

  orv::e2e::click_at(w, 260, 48);  // Sell
  ASSERT_TRUE(orv::e2e::printed(w, "market: tab Sell"));
  orv::e2e::click_at(w, 475, 210);
  ASSERT_TRUE(orv::e2e::printed(w, "windows: picked up slot 12"));
  orv::e2e::click_at(w, 160, 110);
  ASSERT_TRUE(orv::e2e::printed(w, "market: bag slot 12 dropped on the sell slot"));
  ASSERT_TRUE(orv::e2e::printed(w, "market: price check of 0/0+0"));
  orv::e2e::click_at(w, 110, 194);
  orv::e2e::send_input(w.input, "type 150\n");
  std::this_thread::sleep_for(800ms);
  picture(w, "market-sell");
  orv::e2e::click_at(w, 130, 366);
  ASSERT_TRUE(orv::e2e::printed(w, "market: asks to list 1 x "));
  orv::e2e::send_input(w.input, "key Enter\n");
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10a7c010c0796000000")) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "market: Listed 1 "));

  orv::e2e::click_at(w, 360, 48);
  orv::e2e::click_at(w, 404, 111);  // Cancel: withdraw, its answer held back
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1087c0315000000")) << w.client.log;
  // Without its answer the wait ends after a few seconds, and the row's Cancel acts again.
  ASSERT_TRUE(orv::e2e::printed(w, "market: no answer to 7C 03 within 5 s, the wait ends"));
  orv::e2e::click_at(w, 404, 111);
  bool again = false;
  for (int i = 0; i < 100 && !again; ++i) {
    again = orv::e2e::recorded_game_packets(w.record, "c1087c0315000000").size() == 2;
    if (!again) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(again) << "the withdraw was refused after the wait ended";
  orv::e2e::open_gate(w.gate, "withdraw");
  ASSERT_TRUE(orv::e2e::printed(w, "\"Withdrawn.\""));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10c7c02").size(), 3u) << "three purchases, each asked once";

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
