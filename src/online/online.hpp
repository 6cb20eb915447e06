#pragma once
// The world's side of the game session: NetEvent messages pumped from the session every frame,
// the alive report, the line-dead watch and the ORV_LEAVE test hook.
#include "net/events.hpp"
#include "net/server.hpp"

#include "engine/core/app.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace orv::online {

using NetEvent = net::NetEvent;

struct OnlinePlugin {
  void build(engine::App& app);
};

void pump_net_events(engine::World& world);
void alive_report_system(engine::World& world);
void line_dead_watch(engine::World& world);
void leave_hook(engine::World& world);
// Leaves the session (a quit logout when online, up to 1 s for the server) when the application
// exits or the main window closes.
void leave_on_exit(engine::World& world);

// ORV_LAG_MS: decimal digits with an optional leading "+"; anything else, or 0, is no delay.
std::optional<std::uint64_t> parse_lag_ms(std::string_view text);

// ORV_LEAVE: "<seconds> <action ...>", trimmed; nothing without a space or with an unreadable
// number.
struct LeavePlan {
  double delay_secs = 0.0;
  std::string action;
};
std::optional<LeavePlan> parse_leave(std::string_view text);
// The seconds of "freeze <s>": kDefaultFreezeSecs when the word is missing or no number (NaN
// included). A negative sleeps no time, and a length beyond what the clock counts (infinity
// too) the longest it does: converting it to the clock's nanoseconds would overflow.
inline constexpr double kDefaultFreezeSecs = 150.0;
double parse_freeze_secs(std::string_view text);

// The filter for attacks on a dead hero: whether to publish an event, following the hero's
// death and revival through the events themselves.
struct DeadFilter {
  bool dead = false;
  bool publish(const NetEvent& event);  // logs the dropped hits on the corpse
};

// The window title for a session status line.
std::string title_for_status(std::string_view status);

}  // namespace orv::online
