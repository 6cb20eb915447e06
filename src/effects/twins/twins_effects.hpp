#pragma once
// The twins' records in the effects scene: their sprite rows, the aura of one tick, the ground
// rings, and the summoning and black-smoke bursts.
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/twins/twins_fx.hpp"
#include "engine/core/transform.hpp"

#include <glm/mat4x4.hpp>

#include <span>
#include <vector>

namespace orv::effects::twins {

// One twin as a tick sees it: its place, its posed bones (model space, pose offset applied),
// whether it attacks, the ground under it and the glow strength the ground's light gives.
struct TwinTick {
  engine::Entity entity;
  const Twin* twin = nullptr;
  engine::Transform place;
  std::vector<glm::mat4> bones;
  bool attacking = false;
  float ground = 0.0f;
  float gs = 1.0f;
  bool frenzy = false;   // byte 95 in its own list (760 only shows it)
  bool bulwark = false;  // byte 96 (761 only shows it)

  glm::vec3 point(std::uint64_t bone) const;
};

// A free sprite with the twins' defaults.
Sprite twin_sprite(std::string_view texture, std::int32_t life, glm::vec3 at);

void draw_aura(Scene& scene, const TwinTick& t, Mode mode);
void draw_state_auras(Scene& scene, const TwinTick& t);
void draw_ground_rings(std::vector<GroundRing>& rings, Scene& scene);
void summon_twin(Scene& scene, const Twin& twin, glm::vec3 at);
void smoke_burst(Scene& scene, glm::vec3 centre, const Twin& twin, bool large);

}  // namespace orv::effects::twins

namespace orv::effects::twins {

// A swing of `action` landing, aimed at `aim` (the ground height there is `ground_at_aim`).
void strike(Scene& scene, std::vector<GroundRing>& rings, FxContext& ctx, const TwinTick& t, std::uint64_t action,
            glm::vec3 aim, float ground_at_aim, float ground_under);
// The golden and violet burst of an actor turning Undying, at (x, y) over ground g.
void undying_burst(Scene& scene, std::vector<GroundRing>& rings, engine::Entity actor, glm::vec3 at, float g);

}  // namespace orv::effects::twins
