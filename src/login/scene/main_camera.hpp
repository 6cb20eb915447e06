#pragma once
// The main 3D camera the login screens place (the player module makes it the orbit camera at
// start-up; in the world the orbit camera places it).
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>

namespace orv::login {

// The main camera (order 0, drawn before every other camera).
struct MainCamera {};

// The camera the login scenes place: the active 3D camera drawn first (lowest order), if any.
std::optional<engine::Entity> main_camera(engine::World& world);

// Start-up: spawns the main camera unless an active 3D camera of order 0 is there already.
void spawn_main_camera(engine::World& world);

// The tile and map the hero entered the world at (from the session's world-entry record).
struct EnteredAt {
  std::uint8_t x = 0, y = 0;
  std::uint16_t map = 0;
};

}  // namespace orv::login
