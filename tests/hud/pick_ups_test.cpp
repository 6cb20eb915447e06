// The HUD takes the pending pick-up list over each frame and keeps the newest 32 indexes.
#include "engine/core/world.hpp"
#include "hud/pick_ups.hpp"
#include "player_core/pick_up_list.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace orv::hud {
namespace {

TEST(PickUps, TakesTheListOverKeepingTheNewest32) {
  engine::World world;
  player::take_pick_up_requests();
  for (std::uint16_t i = 0; i < 30; ++i) player::note_pick_up_request(i);
  take_pick_ups(world);
  for (std::uint16_t i = 30; i < 40; ++i) player::note_pick_up_request(i);
  take_pick_ups(world);
  std::deque<std::uint16_t> want;
  for (std::uint16_t i = 8; i < 40; ++i) want.push_back(i);
  EXPECT_EQ(world.resource<PickUps>().recent, want);
  EXPECT_TRUE(player::take_pick_up_requests().empty()) << "the process-wide list is left empty";
}

}  // namespace
}  // namespace orv::hud
