#pragma once
// The log target of every record the windows write: one home for the name, so files that compile
// in one unity batch do not each define it.

namespace orv::windows {

inline constexpr const char* kLog = "orv_client::windows";

}  // namespace orv::windows
