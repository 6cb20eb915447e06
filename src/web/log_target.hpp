#pragma once
// The log target of every record this module writes: one home for the name, so files that
// compile in one unity batch do not each define it.

namespace orv::web {

inline constexpr const char* kLog = "orv_client::web";

}  // namespace orv::web
