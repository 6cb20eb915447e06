#pragma once
// The skill bar on the canvas: its nodes, spawned once, and the systems that move, re-image,
// show and hide them each frame; the greyed skills and the cooldown shades.
#include "skills_core/skills.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class World;
}
namespace orv::pet {
struct Pets;
}

namespace orv::skills {

// Drawing order of the bar's pieces (higher is in front).
inline constexpr std::int32_t kBarZ = 20;
inline constexpr std::int32_t kGhostZ = 56;

// The slot's skill when it counts as present: learned, or a raven command while the raven is out.
std::optional<std::uint16_t> present_slot_skill(const Skills& skills, std::uint8_t slot);
// The ten slots as shown: each present skill, else nothing.
HotSlots shown_keys(const Skills& skills);
// The shown raven command (120 + command) while the raven command mode is on.
std::optional<std::uint16_t> raven_command_shown(const pet::Pets* pets);

void skill_bar_spawn(engine::World& world);
void hot_bar_view(engine::World& world);
void current_skill_icon(engine::World& world);
void skill_greying(engine::World& world);
void cooldown_view(engine::World& world);

}  // namespace orv::skills
