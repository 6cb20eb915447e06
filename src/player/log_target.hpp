#pragma once
// The log target of the hero's systems.
namespace orv::player {
inline constexpr const char* kLog = "orv_client::player";
}
