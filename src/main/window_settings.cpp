/*
 * Derives the window's size and application name from environment switches; parse_window_size
 * works on plain text, so it needs no environment.
 */
#include "main/window_settings.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

namespace orv::startup {

WindowSize parse_window_size(std::optional<std::string_view> orv_size) {
  if (!orv_size) return {};
  auto x = orv_size->find('x');
  if (x == std::string_view::npos) return {};
  auto width = shell::parse_unsigned<std::uint32_t>(orv_size->substr(0, x));
  // For "800x600x2" this part is "600x2", which is not a number, so the default size comes back.
  auto height = shell::parse_unsigned<std::uint32_t>(orv_size->substr(x + 1));
  if (!width || !height) return {};
  return {*width, *height};
}

WindowSize window_size_from_env() {
  auto text = shell::env_text("ORV_SIZE");
  return parse_window_size(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

std::optional<std::string> application_name() {
  if (shell::switch_present("ORV_USER") || shell::switch_present("ORV_OFFSCREEN"))
    return std::string(kTestApplicationName);
  return std::nullopt;
}

}  // namespace orv::startup
