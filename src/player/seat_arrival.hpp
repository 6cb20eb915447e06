#pragma once
// The end of a walk to a seat or lean spot: the hero takes the spot it was walking to.
#include "assets/models/animated.hpp"
#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"

namespace engine {
class World;
}

namespace orv::player {

// At rest with an empty path and a stored operate spot: the spot is used up; when it lies at most
// one tile away and the hero lives, the hero is placed on it in its pose and the seat sound
// plays. Returns whether the pose began.
bool arrive_at_operate_spot(engine::World& world, Player& hero, engine::Transform& transform, assets::Animated* model);

}  // namespace orv::player
