#pragma once
// The lightning, laser beams and flames a pending cast throws from the caster's hands every effect
// tick: the hand bones of each monster class, the bolt templates and the volleys by skill and class.
// Called by the cast release once per tick and pending cast, before its release test.
#include "effects/machinery/scene.hpp"

#include "engine/core/transform.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::assets {
struct Animated;
}

namespace orv::effects {

// The caster's two hand bones, the point in a bone's space effects start from, and the monster
// flag the skill effect is told.
struct HandBones {
  std::uint64_t a = 33;
  std::uint64_t b = 42;
  glm::vec3 offset{0.0f};
  std::uint32_t monster_flag = 0;
};

// Character look: bones 33 and 42 at the bone itself; monster look: the bones of its effective
// class (classes 721..723 already mapped by the caller) at (0, -130, 0).
HandBones cast_hand_bones(bool monster_look, std::uint16_t effective_class);

// A caster as the cast release sees it this tick.
struct LightningCaster {
  engine::Transform transform;
  const assets::Animated* model = nullptr;  // posed at its current action and frame; none: hand points are the position
  glm::vec2 facing{0.0f, -1.0f};            // the caster's facing in the plane (not the aim direction)
  bool monster_look = false;
  std::uint16_t effective_class = 0;
};

// The volleys of one tick: nothing without an aim point, or for a pair of skill and caster that
// throws nothing. Ribbons are always appended; flashes and flames only below the sprite cap.
void throw_cast_lightning(Scene& scene, const LightningCaster& caster, std::uint16_t skill,
                          std::optional<glm::vec3> aim_point);

}  // namespace orv::effects
