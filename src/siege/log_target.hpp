/*
 * Holds the log target that the siege code hands to ORV_LOG.
 */
#pragma once

namespace orv::siege {
inline constexpr const char* kLog = "orv_client::siege";
}  // namespace orv::siege
