/*
 * Measures how the client runs over a stretch of time in the world and sends the result once.
 * run_census is called every frame and keeps its progress in CensusState; when the wait is over it
 * fills CensusFacts from the window, the options and the step ring. census_line adds the device's
 * own facts and formats the whole as tab-separated key=value fields. The line is logged, then
 * moved to a worker thread that posts it, so the frame does not wait for the network.
 */
#include "bugreport/census.hpp"
#include "bugreport/log_target.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "engine/window/window.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_plugin.hpp"
#include "player_core/step_ring.hpp"
#include "quality/quality.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "telemetry/device_facts.hpp"
#include "telemetry/session.hpp"
#include "bugreport/report_relay.hpp"
#include "shell/build_identity.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::bugreport {

using telemetry::device_info;
using telemetry::clean_value;
using telemetry::DeviceInfo;
using telemetry::gpu_summary;
using telemetry::install_id;
using telemetry::locale_and_zone;
using telemetry::quiet_test_run;

namespace {

// The negated test also turns NaN into 0. Large values stop at UINT32_MAX, because casting a
// double beyond the target's range is undefined.
std::uint32_t whole_ms(float v) {
  if (!(v > 0.0f)) return 0;
  const double r = std::round(static_cast<double>(v));
  return r >= 4294967295.0 ? UINT32_MAX : static_cast<std::uint32_t>(r);
}

// Held as a world resource, so the posting thread's handle outlives the call to run_census that
// started it.
struct CensusJobs {
  engine::WorkerSet workers;
};

}  // namespace

std::optional<StepStats> report_step_ring() {
  std::vector<float> values;
  std::uint32_t stalls = 0;
  {
    // The ring is only copied under the lock; the sorting happens after it is released, so the
    // code that fills the ring is not held up.
    std::lock_guard lock(player::step_ring_lock());
    const player::StepRing& ring = player::step_ring();
    values.assign(ring.rtt.begin(), ring.rtt.end());
    stalls = ring.stalls;
  }
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const double last = static_cast<double>(values.size() - 1);
  // Picks the nearest rank without interpolating: of 20 sorted values the median is index
  // round(9.5) = 10 and the 95th percentile index round(18.05) = 18. A single value serves as
  // both.
  auto at = [&](double q) { return values[static_cast<std::size_t>(std::round(q * last))]; };
  return StepStats{whole_ms(at(0.5)), whole_ms(at(0.95)), stalls};
}

std::string census_line(const CensusFacts& f) {
  const DeviceInfo d = device_info();
  const auto v = shell::client_version();
  const auto [locale, zone] = locale_and_zone();
  std::vector<std::pair<std::string_view, std::string>> fields{
      {"install", install_id()},
      {"platform", d.platform},
      {"os", d.os},
      {"maker", d.maker},
      {"model", d.model},
      {"arch", d.arch},
      {"build", fmt::format("build {} ({}.{}.{}) {}", shell::build_number(), v[0], v[1], v[2],
                            shell::build_commit().substr(0, 7))},
      {"gpu", gpu_summary()},
      {"screen", fmt::format("{}x{}", f.width, f.height)},
      {"scale", fmt::format("{:.1f}", f.scale)},
      {"fps", fmt::format("{:.0f}", f.fps)},
      {"res", std::to_string(f.resolution)},
      {"cap", std::to_string(f.fps_cap)},
      {"work", fmt::format("{:.1f}", f.work_ms)},
      {"world", fmt::format("{:.0f}", f.world_secs)},
      {"locale", locale},
      {"zone", zone},
  };
  // With no round trips measured these three fields are left out, so a reader can tell no data
  // from a measured 0.
  if (f.steps) {
    fields.emplace_back("rtt", std::to_string(f.steps->median));
    fields.emplace_back("rtt95", std::to_string(f.steps->p95));
    fields.emplace_back("stalls", std::to_string(f.steps->stalls));
  }
  std::string line;
  for (const auto& [key, value] : fields) {
    if (!line.empty()) line += '\t';
    line += key;
    line += '=';
    line += clean_value(value, 80);
  }
  return line;
}

void run_census(engine::World& world) {
  auto& state = world.local<CensusState>();
  if (state.done) return;
  if (screen::current_screen(world) != screen::Screen::World) return;
  // Tested every frame, so allowing usage statistics later in the run still lets the census start.
  if (quiet_test_run() || !menu::usage_stats_flag.load()) return;
  auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!window) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? static_cast<float>(time->elapsed_secs_f64) : 0.0f;
  if (!state.started) {
    state.started = true;
    state.start_time = now;
  }
  ++state.frames;
  // The variable is read once; when it is unset or not a number the wait stays at 60 seconds.
  if (!state.wait_known) {
    state.wait_known = true;
    if (auto after = shell::env_text("ORV_CENSUS_AFTER"))
      if (auto secs = shell::parse_float(*after)) state.wait = *secs;
  }
  if (state.wait > now - state.start_time) return;
  state.done = true;
  const engine::Window& w = std::get<1>(*window);
  CensusFacts facts;
  facts.width = w.resolution.physical_width;
  facts.height = w.resolution.physical_height;
  facts.scale = w.resolution.effective_scale();
  // The divisor is at least one second, so a wait of 0 cannot divide by zero: 3600 frames over 60
  // seconds give 60, one frame at once gives 1.
  facts.fps = static_cast<float>(state.frames) / std::max(now - state.start_time, 1.0f);
  if (const auto* options = world.get_resource<menu::GameOptions>()) {
    facts.resolution = options->scale_3d;
    facts.fps_cap = options->fps_cap;
  }
  if (const auto* work = world.get_resource<quality::WorkMs>()) facts.work_ms = work->value;
  // The clock's reading when counting began, not the length of the measurement.
  facts.world_secs = state.start_time;
  facts.steps = report_step_ring();
  std::string line = census_line(facts);
  ORV_LOG(info, kLog, "bugreport: census {}", line);
  if (!world.get_resource<CensusJobs>()) world.insert_resource(CensusJobs{});
  world.resource_mut<CensusJobs>().workers.add(engine::start_worker(
      "orv-census", [line = std::move(line)](std::stop_token stop) { post_report_thread("/census", line, stop); }));
}

}  // namespace orv::bugreport
