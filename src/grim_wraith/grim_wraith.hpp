#pragma once
// The Grim Wraith skill's hit reports: each sweep of the hero's spirits names up to five monsters
// near the swept spot in one area-hit packet, within a budget per cast the server confirmed.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace orv::grim_wraith {

inline constexpr std::uint16_t kSkill = 9;
inline constexpr float kWindowSecs = 8.0f;
inline constexpr std::uint8_t kPacketsPerCast = 5;

struct Budget {
  std::optional<float> cast_at;
  std::uint32_t casts = 0;
  std::uint8_t packets = 0;  // wraps from 255 to 0
};

// The value of the switch that lifts the budget: a byte in decimal, an optional leading "+".
std::optional<std::uint8_t> uncapped_value(std::string_view text);

// ORV_WRAITH_UNCAPPED, the switch that lifts the budget: only a build with the trust switches
// (settings/trust_switches.hpp) takes it; a player's build keeps the cap and names it as ignored.
std::optional<std::uint8_t> uncapped_switch(bool trust_switches_built);

// The area-hit packet for a swept point and its targets (1..5).
std::vector<std::uint8_t> hit_packet(glm::vec2 point, const std::vector<std::uint16_t>& targets);

void watch_casts(engine::World& world);
void report_scans(engine::World& world);

struct GrimWraithPlugin {
  void build(engine::App& app);
};

}  // namespace orv::grim_wraith
