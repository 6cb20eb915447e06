#pragma once
// Start, stop and the server's say: the start/stop key and message, the server's helper state,
// settings block and notices, the hit records and teleports that arrive with them, and the price
// watch.
#include "engine/core/world.hpp"
#include "helper_core/helper.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::helper {

// The server's helper state (C1 .. BF 51, at least 13 bytes).
struct HelperReport {
  enum class Kind : std::uint8_t { Start, Paid, Stop } kind = Kind::Start;
  std::uint32_t amount = 0;
};
std::optional<HelperReport> read_helper_report(std::span<const std::uint8_t> packet);

// The server's notices about its helper, trusted only as the server's own system notices (C1 0D
// of type 1) whose text starts with the known phrase: a text a player can write never starts or
// stops the helper.
enum class HelperNotice : std::uint8_t { None, OutOfPelk, AlreadyRunning };
HelperNotice read_helper_notice(std::span<const std::uint8_t> packet);

void helper_start_stop(engine::World& world);
void helper_server_sync(engine::World& world);
void helper_price_watch(engine::World& world);

// The local start after the server's Start (with the notice and the switches) or a take-up.
void start_locally(engine::World& world, bool take_up);
// The start switches ORV_HELPER_ROAM .. ORV_HELPER_AE, in their order.
void apply_start_switches(Setup& setup);

}  // namespace orv::helper
