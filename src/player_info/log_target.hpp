/*
 * Names the target under which the player card's log records are filed.
 */
#pragma once

namespace orv::player_info {
inline constexpr const char* kLog = "orv_client::player_info";
}  // namespace orv::player_info
