/*
 * Holds the one log target name that the bugreport sources share.
 */
#pragma once

namespace orv::bugreport {

inline constexpr const char* kLog = "orv_client::bugreport";

}  // namespace orv::bugreport
