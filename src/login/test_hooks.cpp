/*
 * Reads the login's test switches from the environment and parses the ones that have a format of
 * their own. Only the password is kept between calls: orv_pass moves it into g_pass, which is
 * shared under g_pass_mutex, while the other switches are read afresh each time.
 */
#include "login/test_hooks.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <cstdlib>
#include <mutex>

namespace orv::login {

std::optional<std::string> orv_user() { return shell::env_text("ORV_USER"); }

namespace {
std::mutex g_pass_mutex;
std::optional<std::string> g_pass;
}  // namespace

void forget_orv_pass() {
  std::lock_guard lock(g_pass_mutex);
  g_pass.reset();
}

std::optional<std::string> orv_pass() {
  std::lock_guard lock(g_pass_mutex);
  auto& value = g_pass;
  // Taken whenever it is (again) in the environment, and removed from it at once.
  if (std::getenv("ORV_PASS")) {
    // Read before the variable is removed. A variable that is set but gives no text also replaces
    // a value taken earlier.
    value = shell::env_text("ORV_PASS");
    ::unsetenv("ORV_PASS");
  }
  return value;
}

std::optional<std::string> orv_char() { return shell::env_text("ORV_CHAR"); }
std::optional<std::string> orv_gates() { return shell::env_text("ORV_GATES"); }
bool orv_offscreen() { return shell::switch_present("ORV_OFFSCREEN"); }
bool orv_register() { return shell::switch_present("ORV_REGISTER"); }
bool orv_select_anyway() { return shell::env_text("ORV_SELECT_ANYWAY").has_value(); }

std::uint8_t parse_class_switch(std::optional<std::string_view> value) {
  if (!value) return 4;
  return shell::parse_unsigned<std::uint8_t>(*value).value_or(4);
}

std::optional<std::array<float, 6>> parse_login_cam(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::array<float, 6> numbers{};
  std::string_view rest = *value;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    auto comma = rest.find(',');
    // A comma must be missing at the sixth number and nowhere else: five numbers fail at i = 4,
    // seven at i = 5.
    if ((comma == std::string_view::npos) != (i == numbers.size() - 1)) return std::nullopt;
    auto number = shell::parse_float(shell::trim(rest.substr(0, comma)));
    if (!number) return std::nullopt;
    numbers[i] = *number;
    if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
  }
  return numbers;
}

}  // namespace orv::login
