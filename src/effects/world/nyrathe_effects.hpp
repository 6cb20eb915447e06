#pragma once
// Nyrathe's storm, stone rain and bursting: the tower boss's acts turned into effects at points of
// its skeleton and around the hero.
#include "effects/machinery/context.hpp"
#include "engine/core/transform.hpp"
#include "siege_war/nyrathe_fx.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

struct NyratheRain {
  bool active = false;
  std::uint32_t next_wave = 0;  // the tick of the next wave
  std::uint8_t waves_left = 0;
};

struct NyratheBurst {
  bool active = false;
  std::uint32_t start = 0;  // the tick the bursting began
};

// The system's own state; leaving the world does not reset it.
struct NyratheState {
  NyratheRain rain;
  NyratheBurst burst;
};

// The boss as this frame sees it: the first placed map object of type 0 (none: its points lie
// 1500 units north of the hero) and its skeleton posed at action 0, frame 0 (empty when the model
// cannot be read: its points are the object's position).
struct NyratheBoss {
  glm::vec3 hero{0.0f};
  std::optional<engine::Transform> object;
  std::vector<glm::mat4> bones;
};

NyratheBoss find_nyrathe_boss(engine::World& world, glm::vec3 hero);
// The world point of `offset` in bone `bone` of the boss, with the fallbacks above.
glm::vec3 nyrathe_boss_point(const NyratheBoss& boss, std::uint64_t bone, glm::vec3 offset);
// One message: the storm at once, or the start (or restart) of the rain or the bursting at `now`.
void run_nyrathe_act(FxContext& ctx, NyratheState& state, const NyratheBoss& boss, siege_war::NyratheFx act,
                     std::uint32_t now);
// Effect tick `t`: a due wave of the rain, then a step of the bursting.
void run_nyrathe_tick(FxContext& ctx, NyratheState& state, const NyratheBoss& boss, std::uint32_t t);

// System: each frame in the world, after the clock and before the animator.
void nyrathe_effects(engine::World& world);

}  // namespace orv::effects
