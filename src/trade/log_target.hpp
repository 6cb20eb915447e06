/*
 * One shared log target, so the trade module's lines carry the same name.
 */
#pragma once

namespace orv::trade {
inline constexpr const char* kLog = "orv_client::trade";
}  // namespace orv::trade
