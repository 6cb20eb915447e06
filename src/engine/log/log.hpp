#pragma once
// The engine's log: leveled records with a target ("orv_client::hud") and a message that starts
// with the module's word ("hud: ..."). Records go to standard error through spdlog and to every
// layer added with add_layer (the bug report's capture, tests).
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level : std::uint8_t { trace, debug, info, warn, error };

struct Record {
  Level level;
  std::string_view target;
  std::string_view message;
  std::int64_t unix_millis;  // wall clock when the record was made
};

using Layer = std::function<void(const Record&)>;

struct Settings {
  // Level and per-target overrides, "info,orv_client::net=debug,wgpu=warn". ORV_LOG_FILTER
  // replaces it when set.
  std::string filter = "info";
  bool to_stderr = true;
};

// Sets up the sinks and the filter; safe to call again (tests), later calls replace the filter.
void init(const Settings& settings);
bool enabled(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string_view message);
// Layers see every record that passes the filter, on whatever thread logs it. Returns an id for
// remove_layer.
int add_layer(Layer layer);
void remove_layer(int id);

std::string_view level_name(Level level);  // "INFO", "WARN", ...
// "HH:MM:SS.mmm" of a wall-clock time, UTC.
std::string utc_time_of_day(std::int64_t unix_millis);

}  // namespace engine::log

#define ORV_LOG(level, target, ...)                                                         \
  do {                                                                                      \
    if (::engine::log::enabled(::engine::log::Level::level, target))                        \
      ::engine::log::write(::engine::log::Level::level, target, ::fmt::format(__VA_ARGS__)); \
  } while (0)
