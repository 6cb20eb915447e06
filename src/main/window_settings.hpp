#pragma once
// What start-up asks of the primary window: its title, the application name the desktop groups
// it by, and its size from ORV_SIZE.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::startup {

inline constexpr std::string_view kWindowTitle = "Tarnvale";
inline constexpr std::string_view kTestApplicationName = "tarn-test";

struct WindowSize {
  std::uint32_t width = 1024;
  std::uint32_t height = 768;
  bool operator==(const WindowSize&) const = default;
};

// "1280x720": split at the first lower-case x, each side an unsigned 32-bit decimal (one
// leading "+" allowed). Anything else, or no text, gives 1024 x 768.
WindowSize parse_window_size(std::optional<std::string_view> orv_size);
WindowSize window_size_from_env();

// "tarn-test" under the test switches ORV_USER or ORV_OFFSCREEN (present with any value, the
// empty one included), so test windows are told apart; otherwise none (the engine's default).
std::optional<std::string> application_name();

}  // namespace orv::startup
