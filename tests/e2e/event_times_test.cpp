// The event-times window on the real program: H asks the server for the three events' opening
// states with the hero's level brackets, shows the two answers and, 3 s later, the timetable's
// word for the unanswered Zaldrin Castle; H again closes it.
#include "npc_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace event_times_e2e {

TEST(EventTimes, HAsksTheServerShowsTheAnswersAndFallsBackOnTheTimetable) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_npc_world(w, "event-times", "event_times.script"));
  ASSERT_TRUE(orv::e2e::take_shot(w, "before"));

  orv::e2e::tap_key(w, "KeyH");
  ASSERT_TRUE(orv::e2e::printed(w, "event_times: H, asking the opening state (level 0, 0, 1)")) << "level 10: the first brackets";
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105910100"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105910200"));
  ASSERT_TRUE(orv::e2e::wait_recorded(w.record, "c105910401"));
  ASSERT_TRUE(orv::e2e::printed(w, "event_times: Ombrath Court reply Now"));
  ASSERT_TRUE(orv::e2e::printed(w, "event_times: Skarvane Keep reply In(90)"));
  ASSERT_TRUE(orv::e2e::printed(w, "event_times: no reply for Zaldrin Castle in 3 s, the 1x timetable says"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(orv::e2e::picture(w, "times", "event-times.png"));

  orv::e2e::tap_key(w, "KeyH");
  ASSERT_TRUE(orv::e2e::printed(w, "event_times: H, closed"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(orv::e2e::take_shot(w, "closed"));

  const auto before = orv::e2e::read_picture(w.shots / "before.png");
  const auto times = orv::e2e::read_picture(w.shots / "times.png");
  const auto closed = orv::e2e::read_picture(w.shots / "closed.png");
  ASSERT_TRUE(before && times && closed);
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *times, 200, 150, 440, 290), 8000) << "the window";
  // Its three status lines right of the names; "open now" in the open colour.
  EXPECT_GT(orv::e2e::changed_on_canvas(*before, *times, 330, 182, 428, 244), 200) << "the statuses";
  EXPECT_LT(orv::e2e::changed_on_canvas(*before, *closed, 200, 150, 440, 290), 800) << "closed again";
  EXPECT_EQ(orv::e2e::recorded_game_packets(w.record, "c10591").size(), 3u) << "closing asks nothing";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace event_times_e2e
