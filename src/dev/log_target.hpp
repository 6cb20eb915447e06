/*
 * Holds the one log target that the dev hooks share.
 */
#pragma once

namespace orv::dev {

inline constexpr const char* kLog = "orv_client::dev";

}  // namespace orv::dev
