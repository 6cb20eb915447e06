#pragma once
// The cast flow's systems: cast_skill turns the frame's cast request into at most one outcome;
// cast_echoes reads the server's answers about the hero's own casts (the charge's release by the
// server, the cast action's restart for the charge skills 19..23, the push window).
namespace engine {
class World;
}

namespace orv::skills {

void cast_skill(engine::World& world);
void cast_echoes(engine::World& world);

// Seconds a server push lets a cast go off while the hero is between tiles.
inline constexpr double kSlideWindow = 0.6;

}  // namespace orv::skills
