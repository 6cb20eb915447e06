#include "player_core/hero_state.hpp"

#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"

namespace orv::player {

Player* hero_state(engine::World& world) {
  for (auto [e, hero] : world.query<Player>()) return &hero;
  return nullptr;
}

}  // namespace orv::player
