#pragma once
// The buff tracker: turns the server's buff announcements (the raw C1 07 and C1 2D packets) and
// the skill results aimed at the hero into the clocks of BuffClock, the own-cast set OwnBuffs and
// the server's bonus figures in BuffAmounts, and hands long timed buffs to the run book.
#include <cstdint>
#include <optional>
#include <span>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// One buff announcement read from a raw packet.
struct BuffNews {
  std::uint8_t type = 0;
  bool on = false;
  bool timed_packet = false;     // C1 2D (carries an amount and the seconds left)
  std::uint32_t amount = 0;      // 0: none
  std::uint32_t secs_left = 0;   // 0: not told
  friend bool operator==(const BuffNews&, const BuffNews&) = default;
};

// The hero's buff news in a raw packet, or nothing (another object, another packet, too short).
std::optional<BuffNews> read_buff_news(std::span<const std::uint8_t> packet);

void track_buffs(engine::World& world);
// Leaving the world screen: the buff clocks, own buffs and amounts are emptied.
void reset_own_buffs(engine::World& world);

void add_buff_clock_systems(engine::App& app);

}  // namespace orv::hud
