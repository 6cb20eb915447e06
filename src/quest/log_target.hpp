#pragma once
// The log target of the quests' records.

namespace orv::quest {

inline constexpr const char* kLog = "orv_client::quest";

}  // namespace orv::quest
