/*
 * Names the log target for the market's messages.
 */
#pragma once

namespace orv::market {
inline constexpr const char* kLog = "orv_client::market";
}  // namespace orv::market
