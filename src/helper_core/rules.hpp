#pragma once
// The helper's shared rules over its settings: the price, a minute's cost, the level gate, the
// exclusive settings, the activation skills and the start switches that preset them.
#include "helper_core/helper.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::helper {

inline constexpr std::uint16_t kMinLevel = 20;

// Whether the skill is an area or spot skill (use kind 3 or 4), as gather needs for its basic skill.
bool area_skill(std::uint16_t skill);

// The price of the settings in percent: (100 + 25 n) x m / 100, n the counted features, m the
// movement factor. A fresh Setup costs 100.
std::uint32_t helper_price(const Setup& setup);
// The pelk one minute of the server's helper costs: level x price x 1600 / 10000, in 64 bits.
std::uint64_t minute_cost(std::uint16_t level, std::uint32_t price);

// The refusal text for a start or the window, or none.
std::optional<std::string> helper_level_notice(std::uint16_t level, bool dead);

// Kinds of exclusive settings: 0 roam, 1 return home, 2 follow, 3 gather (the modes), 4 the
// delay and 5 the condition of an activation skill slot.
std::optional<std::string> switch_off_rivals(Setup& setup, std::uint8_t kind, std::size_t slot);

// The skills the fight tries at this tick, best first: the due activation skill, then the basic.
std::vector<std::uint16_t> pick_act_skill(const Setup& setup, std::uint32_t secs, std::size_t in_range,
                                          std::size_t attacking);

// ORV_HELPER_ACTS and ORV_HELPER_RAVEN; true when either was taken.
bool apply_helper_acts_env(Setup& setup);

// The mode the window shows: 3 follow, else 1 roam, else 2 gather, else 0 stand.
std::uint8_t shown_mode(const Setup& setup);
const char* mode_name(std::uint8_t mode);

}  // namespace orv::helper
