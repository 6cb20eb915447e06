/*
 * Keeps the latest log lines in memory and makes the short texts that reports put around them. The
 * layer formats each record and hands it to capture_line, which appends under a mutex; readers
 * copy the queue under the same mutex. The layer also passes the adapter record to telemetry,
 * where build_line reads it back.
 */
#include "bugreport/log_capture.hpp"

#include "telemetry/device_facts.hpp"
#include "update/identity.hpp"
#include "engine/log/log.hpp"
#include "shell/build_identity.hpp"

#include <fmt/format.h>

#include <chrono>

namespace orv::bugreport {
namespace {

// Guards g_lines only; g_count is atomic and is read without it.
std::mutex g_lines_lock;
std::deque<std::string> g_lines;
std::atomic<std::uint64_t> g_count{0};

// The renderer's adapter record, as the engine's debug form writes it.
constexpr std::string_view kAdapterRecord = "AdapterInfo";

}  // namespace

void capture_line(std::string line) {
  {
    std::scoped_lock lock(g_lines_lock);
    g_lines.push_back(std::move(line));
    while (g_lines.size() > kCapturedLineLimit) g_lines.pop_front();
  }
  // Counted after the lock is released, so a reader may briefly see a line that the count does not
  // yet include.
  g_count.fetch_add(1);
}

engine::log::Layer log_capture_layer() {
  return [](const engine::log::Record& r) {
    if (r.message.starts_with(kAdapterRecord)) telemetry::set_adapter_description(std::string(r.message));
    std::int64_t millis = r.unix_millis < 0 ? 0 : r.unix_millis;
    capture_line(fmt::format("{} {} {}: {}", engine::log::utc_time_of_day(millis), engine::log::level_name(r.level),
                             r.target, r.message));
  };
}

std::vector<std::string> captured_lines() {
  std::scoped_lock lock(g_lines_lock);
  return {g_lines.begin(), g_lines.end()};
}

std::uint64_t captured_line_count() { return g_count.load(); }

std::string captured_text() {
  // Joins a copy, so threads that log wait only for the copying and not for the formatting.
  std::vector<std::string> lines = captured_lines();
  return fmt::format("{}", fmt::join(lines, "\n"));
}

std::string adapter_record(std::string_view device_name, bool software) {
  std::string name;
  // A double quote inside the name would end the quoted field early, so it becomes an apostrophe.
  for (char c : device_name) name += c == '"' ? '\'' : c;
  return fmt::format("{} {{ name: \"{}\", backend: Vulkan, software: {} }}", kAdapterRecord, name, software);
}

std::string build_line() {
  std::string adapter = telemetry::adapter_description();
  if (adapter.empty()) adapter = "no graphics card yet";
  return fmt::format("orv-client {}, commit {}; {} {}; {}", shell::build_number(), shell::build_commit(), update::kPlatform,
                     update::kArch, adapter);
}

std::string report_date(std::uint64_t secs) {
  const std::chrono::sys_seconds at{std::chrono::seconds(static_cast<std::int64_t>(secs))};
  // Splits the time into a calendar day and the seconds left in it: 90061 falls on 1970-01-02 with
  // 3661 left, which prints as 01:01:01.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date{day};
  const std::uint64_t rest = secs % 86400;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), rest / 3600, rest / 60 % 60,
                     rest % 60);
}

std::uint64_t unix_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

}  // namespace orv::bugreport
