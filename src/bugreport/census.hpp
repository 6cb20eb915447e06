#pragma once
// The once-a-run census of the device: a minute into the world, one line of what the client runs
// on and how well, posted to the web front.
#include "engine/core/world.hpp"
#include "shell/switches.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::bugreport {

struct CensusState {
  bool started = false;
  float start_time = 0.0f;
  bool wait_known = false;
  float wait = 60.0f;
  std::uint32_t frames = 0;
  bool done = false;
};

struct StepStats {
  std::uint32_t median = 0, p95 = 0, stalls = 0;
};
// The hero's step round trips: none before any echo came back.
std::optional<StepStats> report_step_ring();

struct CensusFacts {
  std::uint32_t width = 0, height = 0;
  float scale = 1.0f;
  float fps = 0.0f;
  std::uint32_t resolution = 100, fps_cap = 0;
  float work_ms = 0.0f;
  float world_secs = 0.0f;
  std::optional<StepStats> steps;
};
std::string census_line(const CensusFacts& facts);

void run_census(engine::World& world);

}  // namespace orv::bugreport
