#pragma once
// The log target of every record this module writes: one home for the name, so files that
// compile in one unity batch do not each define it.

namespace orv::gm {

inline constexpr const char* kLog = "orv_client::gm";

}  // namespace orv::gm
