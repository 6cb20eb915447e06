/*
 * Holds the log target that party messages are written under.
 */
#pragma once

namespace orv::party {
inline constexpr const char* kLog = "orv_client::party";
}  // namespace orv::party
