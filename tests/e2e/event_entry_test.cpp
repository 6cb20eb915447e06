// A timed event on the real program: the herald's talk opens the Skarvane Keep entry box, its
// active bracket sends the entry request, and the server's teleport, countdown, timer and result
// bring up the countdown line, the castle timer with the Zozadurez's sword on the hero's back, and
// the result box. The countdown line reads whole over the open chat line at the bottom.
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace event_entry_e2e {
namespace {

// Pixels of the generated sword's orange and gold in a rectangle of the 640 x 480 canvas.
int sword_pixels(const engine::ImageData& shot, float cx0, float cy0, float cx1, float cy1) {
  const float scale = std::min(shot.width / 640.0f, shot.height / 480.0f);
  const float left = (shot.width - 640.0f * scale) / 2.0f;
  int count = 0;
  for (auto y = static_cast<std::uint32_t>(cy0 * scale); y < std::min(static_cast<std::uint32_t>(cy1 * scale), shot.height); ++y)
    for (auto x = static_cast<std::uint32_t>(left + cx0 * scale); x < std::min(static_cast<std::uint32_t>(left + cx1 * scale), shot.width); ++x) {
      const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
      if (p[0] > 170 && p[1] > 70 && p[2] < 100 && p[0] > p[2] + 100) ++count;
    }
  return count;
}

}  // namespace

TEST(EventEntry, TheGateBoxCountdownAndResultFollowTheServer) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(w, "event-entry", "event_entry.script"));

  orv::e2e::talk_to_the_npc(w);
  ASSERT_TRUE(orv::e2e::printed(w, "events: entry window 6 drawn at x 450")) << w.client.log;
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c10331")) << "the entry window ends the talk at once";
  ASSERT_TRUE(orv::e2e::picture(w, "entry", "event-entry.png"));

  orv::e2e::click_at(w, 456 + 90, 125 + 14);  // the active bracket (level 10: the first row)
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c1059a01ff")) << "the entry request\n" << w.client.log;
  orv::e2e::open_gate(w.gate, "entered");
  ASSERT_TRUE(orv::e2e::printed(w, "events: match for map 12: Some(12)"));
  ASSERT_TRUE(orv::e2e::printed(w, "events: countdown 3"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10331").size(), 1u) << "the talk the entry window ended is not closed twice";
  EXPECT_EQ(w.client.log.find("player: walk to"), std::string::npos) << "the press on the bracket is not a walk";
  ASSERT_TRUE(orv::e2e::printed(w, "events: timer box rebuilt (05:00)"));
  ASSERT_TRUE(orv::e2e::printed(w, "events: the Zozadurez's weapon 2 hangs on"));
  orv::e2e::tap_key(w, "Enter");  // the chat line opens under the countdown's left end
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(orv::e2e::picture(w, "countdown", "event-countdown.png"));

  orv::e2e::open_gate(w.gate, "result");
  ASSERT_TRUE(orv::e2e::printed(w, "events: result Castle { zc: false, won: true, score: 7, exp: 5000, pelk: 2000 }"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(orv::e2e::picture(w, "result", "event-result.png"));

  const auto entry = orv::e2e::read_picture(w.shots / "entry.png");
  const auto counting = orv::e2e::read_picture(w.shots / "countdown.png");
  const auto result = orv::e2e::read_picture(w.shots / "result.png");
  ASSERT_TRUE(entry && counting && result);
  EXPECT_GT(orv::e2e::changed_on_canvas(*entry, *counting, 230, 408, 410, 423), 100) << "the countdown line";
  // "Skarvane Keep begins in ..." starts at about x 240, over the chat line's panel (up to x 281)
  // and its close button: its blue letters show there too.
  const auto countdown_letter = [](const std::uint8_t* p) { return p[2] > 180 && p[2] > p[0] + 40 && p[2] > p[1] + 40; };
  EXPECT_GT(orv::e2e::pixels_where(*counting, 236, 409, 282, 423, countdown_letter), 20) << "the chat line cuts the countdown";
  EXPECT_GT(orv::e2e::changed_on_canvas(*entry, *counting, 513, 348, 637, 429), 300) << "the castle timer";
  EXPECT_GT(orv::e2e::changed_on_canvas(*counting, *result, 205, 100, 435, 307), 2000) << "the result box";
  EXPECT_EQ(sword_pixels(*entry, 260, 120, 340, 200), 0) << "no sword before the match";
  EXPECT_GT(sword_pixels(*counting, 260, 120, 340, 200), 40) << "the Zozadurez's sword on the hero's back";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace event_entry_e2e
