/*
 * Finds stalls in the frame loop and reports them, passing times between two threads through
 * shared atomics. frame_heartbeat stamps the time of the latest frame; hang_watchdog, in a job of
 * its own, has hang_check compare that stamp with the clock about once a second and store a
 * stalled stamp in hang_seen_at. Once frames run again, frames_back_system takes that value and
 * measures the stall from it. freeze_report_system stands apart from this path and works from the
 * freeze module's own count.
 */
#include "bugreport/hang_watch.hpp"
#include "bugreport/log_target.hpp"

#include "bugreport/crash_capture.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_send.hpp"
#include "bugreport/run_marker.hpp"
#include "telemetry/device_facts.hpp"
#include "engine/log/log.hpp"
#include "engine/os/fatal_signal.hpp"
#include "engine/window/window.hpp"
#include "freeze/freeze.hpp"
#include "web/replies.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <stop_token>
#include <thread>

namespace orv::bugreport {

using telemetry::quiet_test_run;
using telemetry::write_store_file;

namespace {


// from_chars accepts no plus sign, so a leading one is dropped first. The whole rest must be
// digits: "+15" gives 15, while "15s", a lone "+" or a number too large for 64 bits gives nullopt,
// and the watchdog uses its default.
std::optional<std::uint64_t> hang_secs_setting() {
  const char* value = std::getenv("ORV_HANG_SECS");
  if (!value) return std::nullopt;
  std::string_view text = value;
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint64_t secs = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), secs);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return secs;
}

void hang_watchdog(std::stop_token stop) {
  engine::os::ensure_alt_signal_stack();
  const std::optional<std::uint64_t> secs = hang_secs_setting();
  // In milliseconds, so a setting of 3 becomes 3000. That a value was given matters too:
  // hang_check then also marks a stall while the window has no focus.
  const std::uint64_t threshold = secs ? *secs * 1000 : 10000;
  while (!stop.stop_requested()) {
    // A second between checks, in short naps so the app's end is not held up.
    for (int nap = 0; nap < 10 && !stop.stop_requested(); ++nap) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!stop.stop_requested()) (void)hang_check(unix_millis_now(), threshold, secs.has_value());
  }
}

}  // namespace

std::uint64_t unix_millis_now() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // A clock set before 1970 reads as 0, which hang_check takes as no usable time.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

bool hang_check(std::uint64_t now_ms, std::uint64_t threshold_ms, bool threshold_given) {
  const std::uint64_t t = last_frame_ms.load();
  // A stamp of 0 means no frame yet. The last test stops one stall from being marked again at each
  // check, since its stamp already stands in hang_seen_at.
  if (t == 0 || in_background.load() || (!window_focused.load() && !threshold_given) || t == hang_seen_at.load()) return false;
  // With t = 50000 and a threshold of 10000, 60000 is not yet a hang and 60001 is. Adding to t,
  // not subtracting it from now_ms, keeps a clock that was set back from wrapping round to a huge
  // stall.
  if (now_ms == 0 || now_ms <= t + threshold_ms) return false;
  // The stamp of the last frame, not now_ms, so the length reported later includes the threshold.
  hang_seen_at.store(t);
  write_run_marker("hung");
  write_store_file("runlog.txt", scrub_report_text(captured_text()));  // scrubbed while the run knows its account
  ORV_LOG(warn, kLog, "bugreport: no frame for {} s, a hang", threshold_ms / 1000);
  return true;
}

void start_hang_watchdog(engine::World& world) {
  web::start_web_job(world, "orv-hang-watch", hang_watchdog);  // stopped and joined with the app
}

void frame_heartbeat(engine::World& world) {
  bool focused = false;
  // One focused window is enough; with no window the result is false.
  for (auto [e, window] : world.query<const engine::Window>()) focused = focused || window.focused;
  window_focused.store(focused);
  last_frame_ms.store(unix_millis_now());
}

void frames_back_system(engine::World& world) {
  struct Local {
    std::uint8_t sent = 0;
  };
  // Reads and clears in one step, so each marked hang is handled once.
  const std::uint64_t seen = hang_seen_at.exchange(0);
  if (seen == 0) return;
  const std::uint64_t now = unix_millis_now();
  // The wall clock can be set back during a stall; the length is then 0.0, not a wrapped number.
  const double stall = now > seen ? static_cast<double>(now - seen) / 1000.0 : 0.0;
  write_run_marker("running");
  ORV_LOG(info, kLog, "bugreport: the frames came back after {:.1f} s", stall);
  auto& local = world.local<Local>();
  // Tested after the marker and the log line, which are due for every hang; only the posts are
  // limited, to three.
  if (local.sent >= 3 || quiet_test_run() || !usage_stats_on()) return;
  ++local.sent;
  std::string body = fmt::format(
      "# Hang, {}\n\nThe game drew no frame for {:.1f} s while it was in front, then went on.\n\n## Machine\n\n- {}\n\n## Log\n\n{}\n",
      report_date(unix_now()), stall, build_line(), captured_text());
  post_crash_report_async(world, crash_line("hang", telemetry::report_header_facts(), {{"uptime", std::to_string(uptime_secs())}}),
                          scrub_report_text(body));
}

void freeze_report_system(engine::World& world) {
  struct Local {
    bool done = false;
  };
  auto& local = world.local<Local>();
  // `done` is set only once all of these pass, so a freeze met while usage stats are off can still
  // be reported after they are turned on.
  if (local.done || freeze::freeze_count() == 0 || quiet_test_run() || !usage_stats_on()) return;
  local.done = true;
  const std::vector<std::string> recent = freeze::recent_freezes();
  const std::string headline = recent.empty() ? std::string() : recent.back();
  std::string body = fmt::format("# Freeze, {}\n\n{}\n\n## Machine\n\n- {}\n\n## Log\n\n{}\n", report_date(unix_now()), headline,
                                 build_line(), captured_text());
  post_crash_report_async(world, crash_line("freeze", telemetry::report_header_facts(), {{"uptime", std::to_string(uptime_secs())}}),
                          scrub_report_text(body));
}

}  // namespace orv::bugreport
