// The player card on the real program, against the test server and its web front stand-in:
// Rowan's card opens beside the hero with what he made public (class, level, gear, showcase);
// the commend menu reads his kudos and gives one, sent over the loopback front only; the gear
// view lists his worn items. And a duel asked from his card: the server takes it, the score
// window follows the fight to 3 : 1, and the result box ends it until its OK closes it.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace card_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whether the record file came to hold a line starting with `prefix`.
bool wait_record_line(const fs::path& record, const std::string& prefix) {
  for (int i = 0; i < 300; ++i) {
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

TEST(PlayerCard, RowansCardShowsHisGearAndTakesKudosOverTheLocalFront) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(
      w, "card", {.script = "player_card.script",
                  .env = {{"ORV_PLAYER_CARD", "rowan,commend"}, {"ORV_PLAYER_KUDOS", "helpful"}},
                  .front = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: ORV_PLAYER_CARD opens Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: card of Rowan ("));
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: Rowan public: profile true, equipment true (3 worn), stall 4"));
  ASSERT_TRUE(orv::e2e::printed(w, "lookup: 8 commands on Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: ORV_PLAYER_CARD presses Commend"));
  ASSERT_TRUE(orv::e2e::printed(w, "lookup: kudos of Rowan: helpful 0"));
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: ORV_PLAYER_KUDOS picks helpful"));
  EXPECT_TRUE(wait_record_line(w.record, "front POST /kudos tester 50x Rowan helpful"));
  ASSERT_TRUE(orv::e2e::printed(w, "lookup: kudos of Rowan: helpful 1"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "player-card-commend"));
  // The card's Equipment button: the public group's first, at y 274 of the card opened at (130, 50).
  orv::e2e::click_at(w, 130 + 21 + 48, 50 + 274 + 14);
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: Gear pressed on Rowan"));
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: equipment list of Rowan drawn, 3 rows"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "player-card-gear"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(w.client.log.find("secret"), std::string::npos) << "the password never reaches the log";
  orv::e2e::keep_picture(w.shots / "player-card-commend.png", "player-card-commend.png");
  orv::e2e::keep_picture(w.shots / "player-card-gear.png", "player-card-gear.png");
  fs::remove_all(w.home);
}

TEST(PlayerCard, ADuelAskedFromTheCardIsFoughtToItsScoreAndEnded) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "duel"));
  engine::os::SpawnOptions quiet;
  quiet.out = engine::os::Stdio::null;
  auto art = engine::os::spawn({ORV_FIXTURES_PATH, "--dialog-art", w.data.string()}, quiet);  // the result box's OK
  ASSERT_TRUE(art.ok()) << art.error;
  ASSERT_TRUE(art.value->wait().ok());
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "player_card.script",
                                            .env = {{"ORV_PLAYER_CARD", "Rowan,duel"}, {"ORV_SCREEN_OF", "Rowan"}},
                                            .character = "Hero:0:50",
                                            .front = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: ORV_PLAYER_CARD presses Cmd(10)"));
  ASSERT_TRUE(orv::e2e::printed(w, "lookup: "));
  // C3 10 AA 01: the challenge to index 260 named Rowan.
  EXPECT_TRUE(orv::e2e::wait_recorded(w.record, "c310aa010104" "526f77616e0000000000"))
      << testing::PrintToString(orv::e2e::recorded_game_packets(w.record, "c310aa"));
  ASSERT_TRUE(orv::e2e::printed(w, "duel: on with Rowan (260)"));
  ASSERT_TRUE(orv::e2e::printed(w, "duel: score Hero 3 - 1 Rowan"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "duel-score"));
  orv::e2e::open_gate(w.gate, "result");
  ASSERT_TRUE(orv::e2e::printed(w, "duel: finished, Hero won against Rowan (3 - 1)"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "duel-result"));
  // The result box stands over Rowan and takes the clicks on it until its OK closes it.
  orv::e2e::click_at(w, 320, 257);
  ASSERT_TRUE(orv::e2e::printed(w, "duel: result box closed"));
  // The wiki look-up over Rowan: the hint outlines the ground under the pointer, and the click
  // opens his card instead of a page.
  // His place is logged every 2 s: the latest line counts, the camera follows the hero through
  // the duel.
  ASSERT_TRUE(orv::e2e::printed(w, "player_info: Rowan on screen at "));
  std::this_thread::sleep_for(2500ms);
  const std::string log = w.client.log;
  const std::regex place(R"(player_info: Rowan on screen at (-?\d+),(-?\d+))");
  std::smatch at;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), place); it != std::sregex_iterator(); ++it) at = *it;
  ASSERT_FALSE(at.empty());
  const int x = std::stoi(at[1].str()), y = std::stoi(at[2].str()) + 20;
  ASSERT_TRUE(orv::e2e::take_shot(w, "look-up-before"));
  orv::e2e::send_input(w.input, "cursor " + std::to_string(x) + " " + std::to_string(y) + "\nkey KeyN\n");
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: look-up armed"));
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: pointing at Rowan"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "look-up-hint"));
  orv::e2e::click_at(w, x, y);
  ASSERT_TRUE(orv::e2e::printed(w, "wiki: player card of Rowan"));
  EXPECT_EQ(w.client.log.find("Wiki: "), std::string::npos) << "no page was opened";
  orv::e2e::send_input(w.input, "key Enter\n");
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  const auto before = orv::e2e::read_picture(w.shots / "look-up-before.png");
  const auto hint = orv::e2e::read_picture(w.shots / "look-up-hint.png");
  ASSERT_TRUE(before && hint);
  // Gold outlines on the ground around the pointer.
  EXPECT_GT(orv::e2e::changed_pixels(*before, *hint, std::max(0, x - 120), std::max(0, y - 80), std::min(640, x + 120),
                                     std::min(430, y + 80)),
            100);
  orv::e2e::keep_picture(w.shots / "look-up-hint.png", "look-up-hint.png");
  orv::e2e::keep_picture(w.shots / "duel-score.png", "duel-score.png");
  orv::e2e::keep_picture(w.shots / "duel-result.png", "duel-result.png");
  fs::remove_all(w.home);
}

}  // namespace card_e2e
