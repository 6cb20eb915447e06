#pragma once
// The hero's state for the features that act on it (attacks, talks, pick-ups): the Player
// component of the hero's entity, when it exists.
namespace engine {
class World;
}

namespace orv::player {

struct Player;

Player* hero_state(engine::World& world);

}  // namespace orv::player
