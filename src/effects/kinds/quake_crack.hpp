#pragma once
// The kind part of a quake crack and its opacity over its life, shared by the crack's step and
// the effects that leave cracks (the rage blow, the medal landings).
#include "effects/machinery/fx.hpp"

#include <cstdint>

namespace orv::effects {

// The kind part of a quake crack.
KindPart quake_crack_part(std::uint8_t sub, std::uint8_t shakes, float divisor, std::int32_t full_at,
                          std::int32_t fade_in_until, std::int32_t sink_below);
// A crack's opacity at a life: fading in while life >= its fade-in mark (when that is above 0),
// else fading out to 0 at life 0.
float quake_crack_opacity(const KindPart& part, std::int32_t life);

}  // namespace orv::effects
