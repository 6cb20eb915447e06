#pragma once
// The hero's numbers and the short notices of play: one system reads the session's events and the
// map switches, keeps Stats current, posts the notices (map entered, disconnection, welcome,
// death, experience, loot) and tells which rises of the hero's pelk came from pelk picked up off
// the ground (Looted).
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// How many requested pick-ups are remembered, and how long (s) a vanished item and a pelk rise
// wait for each other.
inline constexpr std::size_t kRequestedKept = 32;
inline constexpr float kLootMatchSecs = 2.0f;
// Chebyshev distance (tiles) within which a vanished item counts as picked up by the hero.
inline constexpr std::int32_t kLootReach = 9;

// What the notices keep between frames to pair pelk rises with items that left the ground.
struct LootWatch {
  std::deque<float> vanish_times;                             // clock times of requested items gone near the hero
  std::deque<std::pair<std::uint32_t, float>> pending_rises;  // (amount, clock time) not yet explained
  std::deque<std::uint16_t> requested;                        // ground-item indexes asked for, newest last
  std::unordered_map<std::uint16_t, std::pair<std::int32_t, std::int32_t>> ground;  // index -> tile
  float money_window_seen = 0.0f;  // when a window through which pelk changes hands was last open
};

// Each frame: the session's events into Stats, notices and Looted messages.
void show_server_notices(engine::World& world);

void add_server_notices_systems(engine::App& app);

}  // namespace orv::hud
