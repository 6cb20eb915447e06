#pragma once
// Two map-bound effects: the Brennisk fortress monsters' strikes (map 34) and the bubbles rising
// from the heads of the characters on the underwater map Oshkara (map 7).
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace engine {
class World;
}

namespace orv::effects {

// What one fortress monster class's strike looks like.
struct BrenniskStrike {
  std::size_t bones_needed = 0;  // the part pose must hold this many bones
  std::size_t bone = 0;          // the striking bone
  glm::vec2 colour{0.0f};        // green and blue of the shock waves and the ground light (red is 1)
  std::uint32_t rock_passes = 0; // each throws a big and a small stone
  bool explodes = false;         // an explosion at the bone instead of shock waves and light
};

// An actor's action and frame as seen in a run.
struct BrenniskPose {
  std::size_t action = 0;
  float frame = 0.0f;
};

// The system's own state: the pose each fortress monster had in the last run (entries are never
// removed), and whether the fortress event stood at state 4 then.
struct BrenniskState {
  std::unordered_map<engine::Entity, BrenniskPose> last_pose;
  bool in_state_4 = false;
};

// The strike of classes 340, 341 and 349; nothing for any other class.
std::optional<BrenniskStrike> brennisk_strike_of(std::uint16_t class_number);
// Whether the monster strikes now: 340 as the event reaches state 4 (unless dead); 341 and 349
// once each time their strike action passes its key frame (3 at 6.5, 4 at 7.5).
bool brennisk_strike_due(std::uint16_t class_number, BrenniskPose now, std::optional<BrenniskPose> prev,
                         bool state_4_began, bool dead);
// The strike at the bone's world point `p`: a crater on the ground below it, then shock waves and a
// ground light or an explosion, then the rocks.
void strike_brennisk_ground(FxContext& ctx, const BrenniskStrike& strike, glm::vec3 p);
// System: each frame on the world screen, after the clock and before the animator.
void show_brennisk_monster_skills(engine::World& world);

// System (main effect set): bubbles from every character's head for 25 ticks of every 250.
void bubble_oshkara_heads(engine::World& world);
// One bubble rising from `origin` (two draws, also when the sprite list is full).
void push_oshkara_bubble(Scene& scene, glm::vec3 origin);

}  // namespace orv::effects
