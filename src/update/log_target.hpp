#pragma once
// The log target of every record this module writes.

namespace orv::update {

inline constexpr const char* kLog = "orv_client::update";

}  // namespace orv::update
