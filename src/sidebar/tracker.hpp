#pragma once
// The Hunting Tracker's counting: experience, kills, damage dealt and pelk looted in one hunting
// session, the fight stretches behind the damage rates, and the rates the panel shows. Times are
// the engine clock's seconds since start-up.
#include "engine/core/world.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace orv::sidebar {

struct DamageSecond {
  std::uint64_t second = 0;
  std::uint64_t damage = 0;
  friend bool operator==(const DamageSecond&, const DamageSecond&) = default;
};

struct Tracker {
  std::optional<double> last_hit;  // none before the session's first counted hit
  double start = 0.0;
  std::uint64_t gained = 0;
  std::uint64_t damage = 0;
  std::uint64_t pelk = 0;
  double fight_start = 0.0;
  double fought = 0.0;  // summed length of the finished fight stretches
  std::array<DamageSecond, 16> secs{};  // damage per whole second, by second mod 16
  std::uint32_t kills = 0;
  friend bool operator==(const Tracker&, const Tracker&) = default;
};

// A new session starting now.
void reset_tracker(Tracker& t, double now);
// One experience award (0 counts for nothing; any other is one kill).
bool note_experience(Tracker& t, std::uint32_t amount);
// One hit the hero dealt (the hit object is not the hero).
void note_hit(Tracker& t, std::uint32_t damage, double now);

// Damage per second over the last 10 s of the current stretch; none before a hit.
std::optional<std::uint64_t> dps_now(const Tracker& t, double now);
// Damage over the fighting time of the session; none before a hit.
std::optional<std::uint64_t> dps_average(const Tracker& t, double now);
std::uint64_t session_secs(const Tracker& t, double now);
// 0 before the session is a minute old.
std::uint64_t exp_per_hour(const Tracker& t, std::uint64_t secs);
// None before the session is a minute old.
std::optional<std::uint64_t> pelk_per_hour(const Tracker& t, std::uint64_t secs);

// Rounded half away from zero; negative or NaN gives 0, too large the maximum.
std::uint64_t saturating_round(double v);

// The reset button of the Hunting Tracker.
struct ResetButton {};

// Systems: the accounting (every frame in the world), the reset button, the session start.
void account_tracker(engine::World& world);
void tracker_reset_button(engine::World& world);
void start_tracker_session(engine::World& world);

}  // namespace orv::sidebar
