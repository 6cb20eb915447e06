#pragma once
// The log target of the inventory's systems.
namespace orv::inventory {
inline constexpr const char* kLog = "orv_client::inventory";
}
