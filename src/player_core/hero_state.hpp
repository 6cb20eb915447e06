#pragma once
// The hero's state for the features that act on it (attacks, talks, pick-ups): the Player
// component of the hero's entity, when it exists.
namespace engine {
class World;
}

namespace orv::player {

struct Player;

Player* hero_state(engine::World& world);

// Drops the walk (path and goal) and every intent: the attack, the talk, the pick-up and the seat
// walked to.
void forget_walk_and_intents(Player& hero);

}  // namespace orv::player
