/*
 * Leaves a trace when the run dies. A fatal signal writes just its number to a file, because
 * little else is allowed inside a signal handler, while std::terminate still has room to build a
 * full report with the log and post it. install_crash_capture has to run first: it stores the
 * start time that uptime_secs reads and the path the signal handler writes to. crash_fake_system
 * brings about the different endings on request, to try these paths out.
 */
#include "bugreport/crash_capture.hpp"
#include "bugreport/log_target.hpp"

#include "bugreport/log_capture.hpp"
#include "bugreport/report_send.hpp"
#include "bugreport/run_marker.hpp"
#include "telemetry/device_facts.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/fatal_signal.hpp"
#include "screen/screen.hpp"
#include "shell/statics.hpp"

#include <signal.h>

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace orv::bugreport {

using telemetry::quiet_test_run;
using telemetry::remove_store_file;
using telemetry::store_dir;

namespace {

// A signal's place here is also its slot in g_previous, so the list, that array and the loops up
// to 5 must change together.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct sigaction g_previous[5] = {};
// Set by the first call of report_panic; later calls, from any thread, return without a second
// report.
std::atomic<bool> g_panic_reported{false};
// The first fatal signal is the cause; the runtime's own handler may abort after it.
std::atomic<bool> g_sig_written{false};
std::terminate_handler g_previous_terminate = nullptr;

std::size_t slot_of(int sig) {
  for (std::size_t i = 0; i < 5; ++i) {
    if (kSignals[i] == sig) return i;
  }
  return 0;
}

// Async-signal-safe: the signature is written whole and the owner's alone (open of a new
// temporary name, write, close, rename), then sigaction and raise. The path is the run's once-set
// static, complete before the handlers go in, so reading it neither locks nor allocates.
void on_fatal_signal(int sig) {
  const std::string* path = shell::crash_signature_path();
  // The exchange lets one signal through: if a SIGSEGV is followed by a SIGABRT, the file keeps
  // the SIGSEGV's number.
  if (path && !g_sig_written.exchange(true))
    (void)engine::os::signal_safe_write_number_file(path->c_str(), sig < 0 ? -static_cast<long long>(sig) : sig);
  ::sigaction(sig, &g_previous[slot_of(sig)], nullptr);
  ::raise(sig);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_terminate() {
  std::string message = "std::terminate without an active exception";
  // Null when std::terminate was called with no exception in flight; the default message then
  // stands. Rethrowing is the way to reach the exception's type and text.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = fmt::format("an uncaught exception: {}", e.what());
    } catch (...) {
      message = "an uncaught exception of an unknown type";
    }
  }
  // Printed before the report is built, so the cause is on stderr even if reporting fails.
  std::fprintf(stderr, "orv-client: %s\n", message.c_str());
  report_panic("std::terminate", message);
  // The handler that was there before gets its turn; the abort below covers one that returns.
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

}  // namespace

// Whole seconds, rounded down, and 0 until install_crash_capture has stored the start.
std::uint64_t uptime_secs() {
  const std::chrono::steady_clock::time_point* start = shell::run_start();
  if (!start) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - *start).count());
}

void install_crash_capture() {
  // Comes before the early return, so the uptime also works in offscreen runs that install no
  // handlers.
  shell::store_run_start(std::chrono::steady_clock::now());
  if (std::getenv("ORV_OFFSCREEN") && !std::getenv("ORV_TELEMETRY")) return;
  // A quiet test run gets no signal handlers, but the terminate handler is still set.
  if (!quiet_test_run()) {
    // A path with a NUL inside is refused, since c_str() would cut it short there. Storing it
    // succeeds once, which keeps a second call from saving on_fatal_signal as its own predecessor.
    std::string path = (store_dir() / "crashsig.txt").string();
    // The handlers go in once, after the path they write is complete.
    if (path.find('\0') == std::string::npos && shell::store_crash_signature_path(std::move(path))) {
      engine::os::ensure_alt_signal_stack();
      for (std::size_t i = 0; i < 5; ++i) {
        struct sigaction action{};
        action.sa_handler = on_fatal_signal;
        sigemptyset(&action.sa_mask);
        // Runs the handler on the alternate stack; after a stack overflow the normal one has no
        // room left for it.
        action.sa_flags = SA_ONSTACK;
        ::sigaction(kSignals[i], &action, &g_previous[i]);
      }
    }
  }
  g_previous_terminate = std::set_terminate(on_terminate);
}

void report_panic(std::string_view where, std::string_view message) {
  if (g_panic_reported.exchange(true)) return;
  const std::string body = fmt::format("# The game stopped, {}\n\n{}\n{}\n\n## Machine\n\n- {}\n\n## Log\n\n{}\n",
                                       report_date(unix_now()), where, message, build_line(), captured_text());
  // With usage statistics off nothing is posted and a line on stderr says so. The file below is
  // removed in both cases.
  if (usage_stats_on()) {
    post_crash_report(crash_line("panic", telemetry::report_header_facts(), {{"uptime", std::to_string(uptime_secs())}}),
                      scrub_report_text(body));
  } else {
    std::fputs("bugreport: the panic not reported: Send anonymous usage stats is off\n", stderr);
  }
  remove_store_file("running.txt");
}

void crash_fake_system(engine::World& world) {
  struct Local {
    std::optional<float> seen;
    bool done = false;
  };
  auto& local = world.local<Local>();
  const char* value = std::getenv("ORV_CRASH_FAKE");
  if (!value || local.done || screen::current_screen(world) != screen::Screen::World) return;
  const std::string_view text = value;
  const std::string kind(text.substr(0, text.find('@')));
  float delay = 5.0f;
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    const std::string number(text.substr(at + 1));
    char* end = nullptr;
    const float got = std::strtof(number.c_str(), &end);
    // The whole suffix must be a number, so an empty one or 2x keeps the 5 seconds. NaN is refused
    // because the comparison below would be false and fire at once.
    if (!number.empty() && end == number.c_str() + number.size() && !std::isnan(got)) delay = got;
  }
  const float now = world.resource<engine::Time>().elapsed_secs;
  if (!local.seen) local.seen = now;
  if (now - *local.seen < delay) return;
  // Set before acting, because a hang returns and would otherwise repeat every frame.
  local.done = true;
  ORV_LOG(warn, kLog, "bugreport: ORV_CRASH_FAKE {}", kind);
  if (kind == "segv") {
    ::raise(SIGSEGV);
  } else if (kind == "hang") {
    // Blocks this system for 15 seconds, after which the run goes on.
    std::this_thread::sleep_for(std::chrono::seconds(15));
  } else if (kind == "exit") {
    // Ends the process with code 3 without a signal, std::terminate or exit handlers, so neither
    // hook here sees it.
    std::_Exit(3);
  } else if (kind == "panic") {
    try {
      throw std::logic_error("ORV_CRASH_FAKE: a panic for the crash scenario");
    } catch (...) {
      std::terminate();  // with the exception active, as an uncaught one would end the program
    }
  } else if (kind == "abort") {
    std::abort();
  } else {
    ORV_LOG(warn, kLog, "bugreport: ORV_CRASH_FAKE '{}' unknown (panic, abort, segv, hang, exit)", kind);
  }
}

}  // namespace orv::bugreport
