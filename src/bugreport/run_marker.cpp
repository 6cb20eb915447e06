/*
 * Keeps a marker and a scrubbed log on disk while the client runs, and turns a marker still
 * present at the next start into a crash report. The start-up step must read and report the old
 * files before it writes the new marker, because both runs use the same names. After that the
 * periodic and lifecycle systems rewrite the marker, carrying its first line over so the start
 * time survives, and either the exit system or the destructor of Ending removes it.
 */
#include "bugreport/run_marker.hpp"
#include "bugreport/log_target.hpp"

#include "bugreport/hang_watch.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_send.hpp"
#include "telemetry/device_facts.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_plugin.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <thread>

namespace orv::bugreport {

using telemetry::quiet_test_run;
using telemetry::read_store_file;
using telemetry::remove_store_file;
using telemetry::write_store_file;

namespace {


// Keeps empty parts and returns at least one, so judge_marker may take lines[0] even from an empty
// marker: "a\t\tb" gives "a", "" and "b". The parts are views into the text, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    std::size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// from_chars takes no leading plus, so one is dropped first. The rest must be digits to the end
// and fit 64 bits: "+15" gives 15, while "15x", "-1" and an empty text give nothing.
std::optional<std::uint64_t> read_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<int> read_signal(std::string_view text) {
  text = shell::trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string signal_name(int sig) {
  switch (sig) {
    case 4: return "SIGILL";
    case 6: return "SIGABRT";
    case 7: return "SIGBUS";
    case 8: return "SIGFPE";
    case 11: return "SIGSEGV";
    default: return fmt::format("signal {}", sig);
  }
}

std::string_view explanation(std::string_view state) {
  if (state == "background") {
    return "It was in the background: the system most likely ended it (memory) or the player closed it from the app switcher.";
  }
  if (state == "hung") {
    return "It had drawn no frame for a while (a hang): the system or the player ended it before it came back.";
  }
  return "It was running: a crash the game could not report (a lost graphics device, a native signal, the system or the "
         "player ending it).";
}

std::string_view first_line(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool usage_stats_on() { return menu::usage_stats_flag.load(); }

// judge_marker reads these lines back by index, so the two must change together. The send flag is
// stored with the run, so the next start follows the choice in force when the marker was last
// written.
std::string run_marker_text(std::string_view state, std::uint64_t start) {
  std::string facts;
  for (const auto& [key, value] : telemetry::report_header_facts()) facts += fmt::format("{}={}\t", key, value);
  facts += usage_stats_on() ? "send=1" : "send=0";
  return fmt::format("{}\n{}\n{}\n{}\nalive={}", start, state, build_line(), facts, unix_now());
}

std::uint64_t marker_start() {
  if (auto marker = read_store_file("running.txt")) {
    if (auto start = read_unsigned(first_line(*marker))) return *start;
  }
  return unix_now();
}

// The text, and with it the old start time, is built before write_store_file truncates the file it
// was read from.
void write_run_marker(std::string_view state) { write_store_file("running.txt", run_marker_text(state, marker_start())); }

// A short or damaged marker still gives a report: an unreadable start counts as 0, a missing state
// as "running", a missing alive time as uptime 0, and sending stays on unless the facts line says
// send=0.
LastRun judge_marker(std::string_view marker, std::string_view runlog, std::optional<int> signal, std::uint64_t now) {
  const std::vector<std::string_view> lines = split(marker, '\n');
  std::string_view start_line = lines[0];
  if (start_line.ends_with('\r')) start_line.remove_suffix(1);
  const std::uint64_t start = read_unsigned(start_line).value_or(0);
  const std::string_view state = lines.size() >= 2 ? lines[1] : "running";
  const std::string_view machine = lines.size() >= 3 ? lines[2] : "unknown machine";
  LastRun run;
  Facts facts;
  if (lines.size() >= 4) {
    // Only these keys reach the crash line; other fields, send among them, are dropped. The cut is
    // at the first equals sign, so a value may contain more of them.
    static constexpr std::string_view kKept[] = {"build", "version", "platform", "os", "model",
                                                 "gpu",   "map",     "server",   "install"};
    for (std::string_view field : split(lines[3], '\t')) {
      if (field == "send=0") run.send = false;
      const std::size_t eq = field.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = field.substr(0, eq);
      if (std::ranges::find(kKept, key) != std::end(kKept)) facts.emplace_back(key, field.substr(eq + 1));
    }
  }
  std::uint64_t uptime = 0;
  if (lines.size() >= 5 && lines[4].starts_with("alive=")) {
    // The comparison keeps the unsigned subtraction from wrapping when the clock was set back:
    // start 1000 with alive 1090 gives 90, with alive 990 it gives 0.
    if (auto alive = read_unsigned(lines[4].substr(6))) uptime = *alive > start ? *alive - start : 0;
  }
  Facts extras{{"state", std::string(state)}, {"uptime", std::to_string(uptime)}};
  if (signal) extras.emplace_back("sig", signal_name(*signal));
  // A signal outranks the state: a run marked "hung" that also left signal 11 is of kind "signal"
  // with sig=SIGSEGV, though its state fact still says "hung".
  const std::string_view kind = signal ? "signal" : state == "hung" ? "hang" : "unclean";
  run.crash_line = crash_line(kind, facts, extras);
  run.body = fmt::format("# Unclean exit, {}\n\nThe run that started {} did not end by itself. {}\n\n## Machine\n\n- {}\n\n## Log\n\n{}\n",
                         report_date(now), report_date(start), explanation(state), machine, runlog);
  return run;
}

void judge_last_run(engine::World& world) {
  if (quiet_test_run()) return;
  if (std::optional<std::string> marker = read_store_file("running.txt")) {
    const std::string runlog = telemetry::read_store_log("runlog.txt").value_or("");
    std::optional<int> signal;
    if (auto sig = read_store_file("crashsig.txt")) signal = read_signal(*sig);
    // Removed even when it could not be parsed, so that a later start does not pin this signal on
    // another run.
    remove_store_file("crashsig.txt");
    LastRun run = judge_marker(*marker, runlog, signal, unix_now());
    ORV_LOG(info, kLog, "bugreport: the last run did not end cleanly ({})", split(run.crash_line, '\t')[1]);
    if (!run.send) {
      ORV_LOG(info, kLog, "bugreport: not reported: Send anonymous usage stats was off");
    } else {
      post_crash_report_async(world, std::move(run.crash_line), scrub_report_text(run.body));
    }
  }
  // Not done through write_run_marker, which would carry over the start time of the run just
  // judged.
  write_store_file("running.txt", run_marker_text("running", unix_now()));
  remove_store_file("runlog.txt");
  start_hang_watchdog(world);
}

void run_marker_system(engine::World& world) {
  if (quiet_test_run()) return;
  struct Local {
    float last_write = 0.0f;
    std::uint64_t seen_lines = 0;
  };
  auto& local = world.local<Local>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  // The next write counts from the actual time of the last one: after a write at 5.2 s the next
  // comes at 10.2 s or later.
  if (now - local.last_write < 5.0f) return;
  local.last_write = now;
  if (const std::uint64_t count = captured_line_count(); count != local.seen_lines) {
    local.seen_lines = count;
    // Scrubbed now, while this run knows its account: the next start, which reports the lost
    // run, has not logged in yet.
    write_store_file("runlog.txt", scrub_report_text(captured_text()));
  }
  // Written even when no log lines came, since the next start works out the uptime from the alive
  // time.
  write_run_marker("running");
}

void lifecycle_marker_system(engine::World& world) {
  for (const engine::AppLifecycle event : world.read<engine::AppLifecycle>()) {
    if (quiet_test_run() || event == engine::AppLifecycle::Idle) continue;
    // Both suspend events count as away; any other event that gets here counts as being back.
    const bool away = event == engine::AppLifecycle::WillSuspend || event == engine::AppLifecycle::Suspended;
    in_background.store(away);
    write_run_marker(away ? "background" : "running");
  }
}

void exit_marker_cleanup(engine::World& world) {
  bool exit = false;
  for (const engine::AppExit& e : world.read<engine::AppExit>()) {
    (void)e;
    exit = true;
  }
  if (!exit) return;
  // Deleting this file is what makes the end a clean one, as judge_last_run reports only when it
  // finds it.
  remove_store_file("running.txt");
  remove_store_file("runlog.txt");
}

// A moved-from instance is disarmed, so moving one does not delete the marker of a running client.
// When the exit message already removed the marker, nothing is left to do or log.
Ending::~Ending() {
  if (!armed || quiet_test_run()) return;
  if (!read_store_file("running.txt")) return;
  remove_store_file("running.txt");
  remove_store_file("runlog.txt");
  ORV_LOG(info, kLog, "bugreport: the world ended (the system's Quit): no unclean exit");
}

}  // namespace orv::bugreport
