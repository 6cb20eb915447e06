#pragma once
// What the right button's input calls of the cast flow's charged skill and its aim text; the
// least forms in cast_input_seam.cpp stand in until they are connected.
#include "skills_core/skills.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace orv::skills::input_seam {

// The hero's mana; none while it is unknown.
std::optional<std::uint32_t> hero_mana(engine::World& world);
// The text the log lines print for an aim.
std::string aim_text(const CastAim& aim);

// The charged skill's mouse half: the start when its rules hold (true when it started), the
// release at a target, and the drop when the hero died.
bool start_charge_by_mouse(engine::World& world);
void release_charge_by_mouse(engine::World& world, std::uint16_t target);
void drop_charge_on_death(engine::World& world);

}  // namespace orv::skills::input_seam
