#pragma once
// The run marker: running.txt in the store folder while the client runs (its start, state, build,
// facts and last alive time) and runlog.txt with the recent log beside it. A clean end removes
// both; a marker found at start-up is a run that did not end by itself, and becomes a report.
#include "engine/core/world.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::bugreport {

// Set while the application is suspended.
inline std::atomic<bool> in_background{false};

// The five marker lines: start, state, build line, facts with send=0/1, alive=<now>.
std::string run_marker_text(std::string_view state, std::uint64_t start);
// Line 1 of the current running.txt, else now.
std::uint64_t marker_start();
void write_run_marker(std::string_view state);

// What the last run's marker and crash signature say.
struct LastRun {
  std::string crash_line;
  std::string body;
  bool send = true;  // false when that run had usage statistics off
};
// Turns a leftover marker, its run log and the crash signature into the unclean-exit report.
LastRun judge_marker(std::string_view marker, std::string_view runlog, std::optional<int> signal, std::uint64_t now);

// Start-up: reports the last run when it did not end cleanly, writes this run's marker and starts
// the hang watchdog.
void judge_last_run(engine::World& world);
// Every 5 s: the marker's alive time, and the run log when lines came.
void run_marker_system(engine::World& world);
// The platform's suspend and resume: the marker says "background" while the program is away
// (the hang watchdog then waits), "running" again when it is back.
void lifecycle_marker_system(engine::World& world);
// The exit message: the marker files go.
void exit_marker_cleanup(engine::World& world);

// Whether usage statistics are on now (the options' choice).
bool usage_stats_on();

// Inserted by the plugin; its end is the last chance to mark a clean end.
struct Ending {
  Ending() = default;
  Ending(Ending&& other) noexcept : armed(std::exchange(other.armed, false)) {}
  Ending& operator=(Ending&& other) noexcept {
    armed = std::exchange(other.armed, false);
    return *this;
  }
  ~Ending();
  bool armed = true;
};

}  // namespace orv::bugreport
