#pragma once
// The log target of the events' records.

namespace orv::events {

inline constexpr const char* kLog = "orv_client::events";

}  // namespace orv::events
