/*
 * Moves the pending pick-up requests into the PickUps resource, dropping from the front when it
 * grows too long so that the newest indexes survive.
 */
#include "hud/pick_ups.hpp"

#include "engine/core/world.hpp"
#include "player_core/pick_up_list.hpp"

namespace orv::hud {

void take_pick_ups(engine::World& world) {
  const std::vector<std::uint16_t> taken = player::take_pick_up_requests();
  if (taken.empty()) return;
  PickUps& mine = world.init_resource<PickUps>();
  mine.recent.insert(mine.recent.end(), taken.begin(), taken.end());
  while (mine.recent.size() > kPickUpsKept) mine.recent.pop_front();
}

}  // namespace orv::hud
