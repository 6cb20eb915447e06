#pragma once
// Least form: the HUD's own record of the ground items asked for, taken over from the process-wide
// pending pick-up list every frame; the HUD's trackers that read it join here.
#include <cstdint>
#include <deque>

namespace engine {
class World;
}

namespace orv::hud {

// The most recent indexes asked for, oldest first, at most kPickUpsKept.
struct PickUps {
  std::deque<std::uint16_t> recent;
};
inline constexpr std::size_t kPickUpsKept = 32;

// Each frame: takes the pending list over (leaving it empty) and keeps the newest 32 indexes.
void take_pick_ups(engine::World& world);

}  // namespace orv::hud
