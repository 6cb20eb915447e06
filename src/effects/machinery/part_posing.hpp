#pragma once
// How one part of an animated model (a wing, a weapon, a pet) stands at this moment: the action
// and frame its own model is posed at, and its bone matrices in the owner's model space. The
// model update poses the drawn parts with part_anim_frame (installed as assets::PartFrames); the
// wing effects and other bone-anchored effects ask for the part's bones.
#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"

#include <glm/mat4x4.hpp>

#include <span>
#include <vector>

namespace orv::effects {

// Frames a second of a part posed by its own bones while hung on a bone, by the item it shows
// and whether the owner plays a flying action (34, 35, 74, 75) or the part keeps the owner's clock.
float part_motion_rate(const assets::ModelPart& part, std::size_t owner_action);

// Keys of action 0 of the part's model, one less when that action loops, at least 1.
float part_key_count(const assets::ModelPart& part);

// The action and frame the part's own model is posed at; t is the engine clock's elapsed seconds.
//   posed by its own bones: without a bone the owner's action and frame; on a bone action 0 at
//     (clock x rate) mod keys, the clock being the owner's override when the part keeps it;
//   otherwise: a bow or crossbow (bone 33 or 42) follows the owner's draw actions 50..53 (held at
//     the owner's held frame from frame 5 on); everything else stands at (0, 0).
assets::PartFrame part_anim_frame(const assets::ModelPart& part, const assets::Animated& owner, float t);

// The owner's bones as drawn: its action and frame with the cross-fade, its bone adjustments and
// its root (skipped while the identity).
void animated_pose(std::vector<glm::mat4>& out, const assets::Animated& owner);
std::vector<glm::mat4> animated_pose(const assets::Animated& owner);

// The part's bone matrices in the owner's model space (before the owner's transform): one per bone
// of the part's model, or one per bone of the owner for a part drawn on the owner's skeleton.
std::vector<glm::mat4> part_bone_matrices(const assets::ModelPart& part, const assets::Animated& owner, float t);

// The same when the owner's pose is already known (several parts of one owner, or a pose the
// model update kept): `out` is reused.
void part_bone_matrices_from(std::vector<glm::mat4>& out, const assets::ModelPart& part,
                             const assets::Animated& owner, std::span<const glm::mat4> owner_bones, float t);

// The bones of the owner's first part posed with its own timing, in the owner's model space;
// empty when the owner has no parts. Callers skip the points the list is too short for.
std::vector<glm::mat4> posed_part_bones(const assets::Animated& owner, float t);

}  // namespace orv::effects
