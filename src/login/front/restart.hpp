#pragma once
// When the server is expected back after an announced restart or maintenance, and the status
// line that counts down to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::login {

// Unix seconds at which the server is expected back; 0 when no restart is known. Written by the
// notices, the maintenance check and the login flow on any thread.
std::uint64_t restart_expected_at();
void set_restart_expected_at(std::uint64_t unix_secs);

// Now in whole Unix seconds (0 before 1970).
std::uint64_t unix_now();

// "Server update in N ..." (wait N·60 + 120 s) or "Restarting now..." (wait 120 s): stores
// now + wait and returns true; any other text changes nothing.
bool note_restart_notice(std::string_view text);
bool note_restart_notice_at(std::string_view text, std::uint64_t now);

// The status while the server is down for an update, by the seconds still to wait.
std::string updating_back_text(std::uint64_t seconds_left);

}  // namespace orv::login
