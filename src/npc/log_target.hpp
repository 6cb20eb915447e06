#pragma once
// The log target of the NPC talks' records: one home for the name, so files that compile in one
// unity batch do not each define it.

namespace orv::npc {

inline constexpr const char* kLog = "orv_client::npc";

}  // namespace orv::npc
