/*
 * Filters log records by target and hands them to standard error and to the registered layers. One
 * process-wide State holds the filter, the layers and the spdlog logger, with separate mutexes for
 * the filter and the layers. The ORV_LOG macro asks enabled first and calls write only on a yes;
 * write itself does not filter. Logging works before init, with the info default and a logger made
 * on first use.
 */
#include "engine/log/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace engine::log {
namespace {

struct TargetRule {
  std::string prefix;
  Level level;
};

struct State {
  std::shared_mutex filter_mutex;
  Level default_level = Level::info;
  std::vector<TargetRule> rules;  // longest prefix first

  std::mutex layer_mutex;
  std::vector<std::pair<int, Layer>> layers;
  int next_layer = 1;

  std::once_flag out_made;  // the first record may come from any thread
  std::shared_ptr<spdlog::logger> out;
  std::atomic<bool> to_stderr{true};
};

State& state() {
  static State s;
  return s;
}

// Matches the lower-case names exactly and leaves `out` untouched on failure, so callers may read
// it only after a true result.
bool parse_level(std::string_view text, Level& out) {
  static constexpr std::pair<std::string_view, Level> names[] = {
      {"trace", Level::trace}, {"debug", Level::debug}, {"info", Level::info},
      {"warn", Level::warn},   {"error", Level::error}, {"off", Level::error}};
  for (auto [name, level] : names) {
    if (text == name) {
      out = level;
      return true;
    }
  }
  return false;
}

// Rebuilds the whole filter under the exclusive lock, so no reader sees half of it. For
// "info,orv_client::net=debug" the first item has no '=' and sets the default level, and the
// second becomes a rule. Items with an unknown level are ignored.
void apply_filter(State& s, std::string_view filter) {
  std::unique_lock lock(s.filter_mutex);
  s.default_level = Level::info;
  s.rules.clear();
  while (!filter.empty()) {
    auto comma = filter.find(',');
    std::string_view item = filter.substr(0, comma);
    filter = comma == std::string_view::npos ? std::string_view{} : filter.substr(comma + 1);
    auto eq = item.find('=');
    Level level;
    if (eq == std::string_view::npos) {
      if (parse_level(item, level)) s.default_level = level;
    } else if (parse_level(item.substr(eq + 1), level)) {
      s.rules.push_back({std::string(item.substr(0, eq)), level});
    }
  }
  // enabled stops at the first match, so the longest prefix has to come first for the most
  // specific rule to win.
  std::sort(s.rules.begin(), s.rules.end(),
            [](const TargetRule& a, const TargetRule& b) { return a.prefix.size() > b.prefix.size(); });
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::trace: return spdlog::level::trace;
    case Level::debug: return spdlog::level::debug;
    case Level::info: return spdlog::level::info;
    case Level::warn: return spdlog::level::warn;
    case Level::error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// call_once lets threads race to the first record: one builds the logger and the others wait until
// it is complete.
void make_out(State& s) {
  std::call_once(s.out_made, [&s] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    s.out = std::make_shared<spdlog::logger>("orv", sink);
    // The target and message are already in the text; spdlog adds time and level.
    s.out->set_pattern("%Y-%m-%dT%H:%M:%S.%fZ %^%5l%$ %v", spdlog::pattern_time_type::utc);
    // Filtering is already done by enabled; spdlog's own info default would drop debug and trace
    // records.
    s.out->set_level(spdlog::level::trace);
    s.out->flush_on(spdlog::level::warn);
  });
}

}  // namespace

void init(const Settings& settings) {
  State& s = state();
  const char* env = std::getenv("ORV_LOG_FILTER");
  apply_filter(s, env ? std::string_view(env) : std::string_view(settings.filter));
  s.to_stderr = settings.to_stderr;
  make_out(s);
}

bool enabled(Level level, std::string_view target) {
  State& s = state();
  std::shared_lock lock(s.filter_mutex);
  for (const TargetRule& rule : s.rules) {
    // Plain text prefix match: a rule for "orv_client" also covers "orv_client::hud". The
    // comparison relies on Level running from trace up to error.
    if (target.substr(0, rule.prefix.size()) == rule.prefix) return level >= rule.level;
  }
  return level >= s.default_level;
}

void write(Level level, std::string_view target, std::string_view message) {
  State& s = state();
  auto now = std::chrono::system_clock::now();
  std::int64_t millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (s.to_stderr) {
    make_out(s);
    // The message is passed as an argument, so braces in it are not read as format fields.
    s.out->log(to_spdlog(level), "{}: {}", target, message);
  }
  Record record{level, target, message, millis};
  // Layers run under this non-recursive mutex, one record at a time. A layer must not log, add or
  // remove layers itself, as that would lock the mutex again, and it must copy the record's text
  // if it keeps it, since the record only holds views.
  std::lock_guard lock(s.layer_mutex);
  for (auto& [id, layer] : s.layers) layer(record);
}

int add_layer(Layer layer) {
  State& s = state();
  std::lock_guard lock(s.layer_mutex);
  int id = s.next_layer++;
  s.layers.emplace_back(id, std::move(layer));
  return id;
}

void remove_layer(int id) {
  State& s = state();
  // Waits for a write that is busy calling layers, so once this returns the removed layer is not
  // called again. An unknown id changes nothing.
  std::lock_guard lock(s.layer_mutex);
  std::erase_if(s.layers, [id](const auto& entry) { return entry.first == id; });
}

std::string_view level_name(Level level) {
  switch (level) {
    case Level::trace: return "TRACE";
    case Level::debug: return "DEBUG";
    case Level::info: return "INFO";
    case Level::warn: return "WARN";
    case Level::error: return "ERROR";
  }
  return "INFO";
}

std::string utc_time_of_day(std::int64_t unix_millis) {
  // The second modulo brings times before 1970 into range: -1 gives 86399999, shown as
  // 23:59:59.999.
  std::int64_t day_millis = ((unix_millis % 86'400'000) + 86'400'000) % 86'400'000;
  auto h = day_millis / 3'600'000;
  auto m = day_millis / 60'000 % 60;
  auto sec = day_millis / 1000 % 60;
  auto ms = day_millis % 1000;
  return fmt::format("{:02}:{:02}:{:02}.{:03}", h, m, sec, ms);
}

}  // namespace engine::log
