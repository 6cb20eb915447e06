#pragma once
// TelemetryPlugin: the session's statistics, and its line to the web front every few minutes in
// the world and once at exit, when the player allows usage stats.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::telemetry {

struct TelemetryPlugin {
  void build(engine::App& app);
};

void resend_last_line(engine::World& world);
void collect_session(engine::World& world);
void write_session_line(engine::World& world);
void write_final_line(engine::World& world);

}  // namespace orv::telemetry
