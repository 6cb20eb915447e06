#pragma once
// The chat window's log target; its lines begin with "chat: ".
namespace orv::chatwin {
inline constexpr const char* kLog = "orv_client::chatwin";
}  // namespace orv::chatwin
