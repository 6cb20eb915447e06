#pragma once
// Small readers the console's systems share.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "shell/text.hpp"

#include <string_view>

namespace orv::gm {

// The engine clock's elapsed seconds.
inline float console_now(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

inline bool same_in_any_case(std::string_view a, std::string_view b) { return shell::ascii_lower(a) == shell::ascii_lower(b); }

}  // namespace orv::gm
