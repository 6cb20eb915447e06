#pragma once
// Guild marks on characters: every character of a known guild in view (and the hero in ours)
// wears the mark as a small two-sided square held by bone 26 of its model, a child entity that
// turns and moves with the animation; none on the event maps 18 to 23 and 53.
#include "engine/asset/handle.hpp"
#include "engine/core/world.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace orv::guild {

// On a mark entity: the guild whose mark it shows.
struct BodyMark {
  std::uint32_t guild = 0;
};

bool marks_allowed_on(std::uint16_t map);
// The mark's place relative to the character: bone 26's matrix B (model space), the character's
// heading θ (radians about z) and whether it wears the armour of group 8, index 20 (which carries
// the mark further down the bone's z axis).
glm::mat4 mark_matrix(const glm::mat4& bone, float heading, bool long_armour);

void draw_guild_marks(engine::World& world);

}  // namespace orv::guild
