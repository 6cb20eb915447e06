/*
 * Gives the module's source files one shared log target string.
 */
#pragma once

namespace orv::vhoskar {
inline constexpr const char* kLog = "orv_client::vhoskar";
}
