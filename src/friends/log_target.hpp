#pragma once
// The log target of every record this module writes.

namespace orv::friends {

inline constexpr const char* kLog = "orv_client::friends";

}  // namespace orv::friends
