#pragma once
// The level-up bursts: a pillar of rising flares from the hero for each level it gains, 10 ticks
// apart, and one at any other character in view that gains a level.
#include <cstdint>
#include <optional>
#include <span>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The index of the character a raw level-up packet of another character names (C1 48 with
// byte 5 = 10); nothing for any other packet.
std::optional<std::uint16_t> level_up_character(std::span<const std::uint8_t> packet);

// Every frame, on every screen: reads the session's events (so the level the hero enters the world
// with is never missed), then, in the world with a hero, bursts the waiting levels once per tick due.
void level_up_bursts(engine::World& world);

void add_level_up_systems(engine::App& app);

}  // namespace orv::effects
