#pragma once
// The login's test switches: ORV_USER, ORV_PASS, ORV_CHAR, ORV_CLASS, ORV_GATES,
// ORV_SELECT_ANYWAY, ORV_REGISTER, ORV_OFFSCREEN, ORV_RESTART, ORV_LOGIN_CAM.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::login {

std::optional<std::string> orv_user();
// ORV_PASS is taken out of the environment as soon as it is read, so no child process (the
// browser opener, the updater's tools) inherits it; later calls give the value taken.
std::optional<std::string> orv_pass();
// Drops the value taken (tests start each case without one).
void forget_orv_pass();
std::optional<std::string> orv_char();
std::optional<std::string> orv_gates();
bool orv_offscreen();
bool orv_register();
// Set to valid text: a refused character may enter all the same.
bool orv_select_anyway();

// ORV_CLASS: an unsigned decimal of one byte (optional "+"); anything else gives 4, as does unset.
std::uint8_t parse_class_switch(std::optional<std::string_view> value);

// ORV_LOGIN_CAM: exactly six comma-separated numbers (eye x, y, z, target x, y, z).
std::optional<std::array<float, 6>> parse_login_cam(std::optional<std::string_view> value);

}  // namespace orv::login
