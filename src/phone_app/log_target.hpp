/*
 * Holds the log target that keys.cpp and steering.cpp share.
 */
#pragma once

namespace orv::phone_app {
inline constexpr const char* kLog = "orv_client::phone";
}  // namespace orv::phone_app
