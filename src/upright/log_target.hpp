/*
 * Holds the log target that the systems in src/upright share.
 */
#pragma once

namespace orv::upright {
inline constexpr const char* kLog = "orv_client::upright";
}  // namespace orv::upright
