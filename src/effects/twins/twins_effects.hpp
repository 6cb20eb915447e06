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
  std::uint64_t action = 0;
  float frame = 0.0f;
  TwinGait* gait = nullptr;  // its swing trails
  bool faded = false;        // its Fade is below 0.01: no aura

  glm::vec3 point(std::uint64_t bone) const;
};

// A free sprite with the twins' defaults.
Sprite twin_sprite(std::string_view texture, std::int32_t life, glm::vec3 at);

void draw_aura(Scene& scene, const TwinTick& t, Mode mode);
void draw_state_auras(Scene& scene, const TwinTick& t);
// The swing trails that follow its hands through a swing's window.
void draw_swing_trails(Scene& scene, const TwinTick& t);
// One tick of an actor's marks (91, 92) and Undying halo (97), at its position over ground g.
void draw_actor_states(Scene& scene, engine::Entity actor, glm::vec3 at, float g, bool mark_760, bool mark_761,
                       bool undying);
// A twin casting Xelvorn's Echo or the Undying Pact on the actor from its hand `from`.
void cast_on(Scene& scene, const Twin& twin, glm::vec3 from, engine::Entity actor, glm::vec3 at);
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
