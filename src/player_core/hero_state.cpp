/*
 * Finds the first Player component in the world, or null when there is none, and clears a hero's
 * walk and pending targets together.
 */
#include "player_core/hero_state.hpp"

#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"

namespace orv::player {

Player* hero_state(engine::World& world) {
  for (auto [e, hero] : world.query<Player>()) return &hero;
  return nullptr;
}

void forget_walk_and_intents(Player& hero) {
  hero.path.clear();
  hero.goal.reset();
  hero.attack_target.reset();
  hero.talk_target.reset();
  hero.pick.reset();
  hero.operate.reset();
}

}  // namespace orv::player
