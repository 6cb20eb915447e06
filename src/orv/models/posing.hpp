#pragma once
// Posing a BMD model: one model-space matrix per bone slot at an action and fractional frame,
// with an optional cross-fade, head turn and per-bone extra rotations; and the small turn helper.
#include "orv/models/bmd_model.hpp"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orv::bmd {

struct SampledKey {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Cross-fade from another action's pose: weight 0 gives the from-pose, 1 the current pose.
struct PoseBlend {
  bool enabled = false;
  std::size_t from_action = 0;
  float from_frame = 0.0f;
  float weight = 1.0f;
};

// Turn of one bone (head turning), degrees.
struct PoseTurn {
  bool enabled = false;
  std::size_t bone = 0;
  float angle_x = 0.0f;
  float angle_z = 0.0f;
};

// Extra rotation of a bone about its posed origin; the first entry for a bone counts.
struct BoneOverride {
  std::size_t bone = 0;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Spherical interpolation along the shorter arc, linear (normalised) when nearly parallel.
glm::quat slerp_short(glm::quat a, glm::quat b, float t);

// The arc slerp_short takes between two rotations, measured once for taking several points along
// it: slerp_along(slerp_arc(a, b), t) is slerp_short(a, b, t).
struct SlerpArc {
  glm::quat a{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat b{1.0f, 0.0f, 0.0f, 0.0f};  // on a's side
  float theta = 0.0f;
  float sin_theta = 0.0f;
  bool linear = false;  // nearly parallel
};
SlerpArc slerp_arc(glm::quat a, glm::quat b);
glm::quat slerp_along(const SlerpArc& arc, float t);

// The arc of the key pair a bone was last sampled between (the keys by address), kept by a caller
// sampling one bone of one model at many frames; results are the same as without it.
struct KeyArc {
  const BoneKey* a = nullptr;
  const BoneKey* b = nullptr;
  SlerpArc arc;
};

// Nothing for a missing or empty slot, or no keys for the action. An action index past the end
// poses action 0; a frame that is not finite counts as 0. `arc`, when given, must belong to this
// model's bone and outlive no change to the model.
std::optional<SampledKey> sample_bone_key(const BmdModel& model, std::size_t bone, std::size_t action, float frame,
                                          KeyArc* arc = nullptr);

// One column-major matrix per bone slot (bone space to model space), parents before children.
std::vector<glm::mat4> bone_matrices(const BmdModel& model, std::size_t action, float frame,
                                     const PoseBlend& blend = {}, const PoseTurn& turn = {},
                                     std::span<const BoneOverride> overrides = {});
// The same into a caller's list (resized to the slot count), so per-frame posing reuses memory.
void bone_matrices_into(std::vector<glm::mat4>& out, const BmdModel& model, std::size_t action, float frame,
                        const PoseBlend& blend = {}, const PoseTurn& turn = {},
                        std::span<const BoneOverride> overrides = {});

// Turns current toward wanted by at most max_degrees; keeps current's length when it turns.
glm::vec3 orient_along_direction(glm::vec3 current, glm::vec3 wanted, float max_degrees);

}  // namespace orv::bmd
