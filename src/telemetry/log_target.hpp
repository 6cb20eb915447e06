#pragma once
// The log target of every record this module writes.

namespace orv::telemetry {

inline constexpr const char* kLog = "orv_client::telemetry";

}  // namespace orv::telemetry
