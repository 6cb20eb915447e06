#pragma once
// The records of every model built from BMD files: the model instance (`Animated`) with its
// action, frame, parts and the look layers over them, and the fade that blends it in or out.
// Builders of many modules fill them; the per-frame model update advances and writes them.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/entity.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/models/look_spec.hpp"
#include "assets/models/part_glow.hpp"
#include "orv/models/posing.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {
struct Mesh;  // the renderer's mesh asset
}

namespace orv::assets {

using MeshHandle = engine::Handle<engine::Mesh>;
using ImageHandle = engine::Handle<engine::Image>;

// A part that hangs from a bone of the bearer (a weapon in a hand, a wing on the back).
struct PartLink {
  std::size_t bone = 0;
  glm::mat4 offset{1.0f};
};

struct ModelPart {
  bmd::SharedBmd model;
  std::filesystem::path folder;  // where the model's textures are looked for
  // One entry per mesh: the mesh is shown (and written each frame) only while its entry holds a
  // handle; meshes beyond the end of the list are not shown.
  std::vector<std::optional<MeshHandle>> display;
  std::optional<PartLink> link;
  bool own_skeleton = false;  // posed by its own bones rather than the bearer's
  // Keeps the owner's clock (its part settings' time) and, for wings, the quicker rates outside
  // the flying actions.
  bool own_clock = false;
  LookSpec look;
  PartGlow glow;  // written by effects (the quiver glow)
};

enum class LinkKind : std::uint8_t { Linked, OwnSkeleton, SharesBearer };
// A link wins over the own-skeleton flag.
LinkKind link_kind(const ModelPart& part);

// An extra mesh drawn over one mesh of one part.
struct LookLayer {
  MeshHandle mesh;
  UvMode mode;  // the shine pass; kinds 0-5 and 13 carry the layer's style
  std::size_t part = 0;
  std::size_t mesh_index = 0;
  bool keep_own_coordinates = false;  // keeps the posed coordinates instead of the mode's
};

// The model's settings for its parts' posing, read only by the effects module's part_anim_frame:
// a clock (seconds) that parts keeping the owner's clock run on, and a held frame (while `flag`)
// a drawn bow stands at.
struct PartSettings {
  std::optional<float> value;
  bool flag = false;
  float flag_value = 0.0f;
  // The factor pair of the model options a builder's caller gives (the mounts); none for the
  // defaults. Kept with the model for what draws it; nothing here reads it.
  std::optional<std::array<float, 2>> factors;
};

// Cross-fade from the previous action while the new action's frame is below 1.
struct ActionBlend {
  std::size_t from_action = 0;
  float from_frame = 0.0f;
};

// A pose laid over the action by a system that moves the model itself (a flyer hovering): while
// on, every bone is carried by the matrix after the root, the listed bones get their extra
// rotations before the bone adjustments, and parts that keep the owner's clock read the phase.
struct RootOverride {
  glm::mat4 matrix{1.0f};
  std::vector<bmd::BoneOverride> bones;
  float phase = 0.0f;
  bool on = false;
};

struct Animated {
  glm::mat4 root{1.0f};  // applied to every bone matrix when not the identity
  std::size_t action = 0;
  bmd::SharedBmd model;
  PartSettings part_settings;
  std::vector<ModelPart> parts;
  // Per part, one optional texture per mesh: matches meshes to textured shadow pieces.
  std::vector<std::vector<std::optional<ImageHandle>>> texture_keys;
  std::vector<LookLayer> look_layers;
  std::vector<engine::Entity> entities;  // the model's mesh entities
  std::vector<bmd::BoneOverride> bone_adjustments;  // handed to bone_matrices unchanged
  std::optional<ActionBlend> blend;
  RootOverride root_override;
  float speed = 0.0f;  // frames per second
  float frame = 0.0f;
  bool looping = false;  // repeats; otherwise stops at the action's last frame
  // Above 0, a repeating action stops at this frame instead (a held cast pose); starting another
  // action clears it.
  float hold_frame = 0.0f;
  // While the model plays this action it keeps its frame (the charging pose); any other action
  // ends the hold.
  std::optional<std::size_t> held_still;
};

// The model keeps its frame: it is held still in the action it plays.
inline bool held_still(const Animated& model) { return model.held_still == model.action; }

// A repeating action held at its hold frame (a cast pose kept until the next action).
inline bool holds_pose(const Animated& model) { return model.looping && model.hold_frame > 0.0f; }

// Fades a model in or out; speed in units per second.
struct Fade {
  float current = 0.0f;
  float target = 1.0f;
  float speed = 1.0f;
};

struct FadeStep {
  bool reached = false;  // the value arrived at the target in this step
  bool remove = false;   // ... and the fade is done with (a target of 1 or more)
};

// One frame of a fade: moves the current value toward the target by delta * speed.
FadeStep step_fade(Fade& fade, float delta);

// One frame of animation: the frame grows by speed * delta; a model that is not looping stops at
// its action's last usable frame; a looping one that has run a whole lap wraps within its second
// lap (the pose is the same, the frame keeps advancing however long the model lives, and a frame
// at or past the action's frame count still tells that a lap is done). The blend ends once the
// frame reaches 1. A repeating action with a hold frame stops there.
void advance_animation(Animated& model, float delta);

// The cross-fade for bone_matrices: from the previous action while the blend is set and the
// frame is below 1, weighted by the frame (a negative frame counts as 0).
bmd::PoseBlend pose_blend(const Animated& model);

// root * bone for every bone when the root is not the identity.
void apply_root(const glm::mat4& root, std::vector<glm::mat4>& bones);

// The model's bones as drawn (empty without a model): its action and frame with the blend, the
// turn, the root override's rotations and the bone adjustments, then the root, then the root
// override's matrix while it is on.
void pose_model_bones(std::vector<glm::mat4>& out, const Animated& model, const bmd::PoseTurn& turn = {});

}  // namespace orv::assets
