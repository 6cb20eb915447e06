/*
 * Holds the one log target that the event's systems share.
 */
#pragma once

namespace orv::brennisk {
inline constexpr const char* kLog = "orv_client::brennisk";
}
