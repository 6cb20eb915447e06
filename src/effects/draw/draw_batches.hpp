#pragma once
// The batch draw: every frame, after the effects' update, the scene's sprites, ribbons, rings,
// bands and weapon blur bands become one mesh per (texture, blend mode), each on a batch entity
// under the map root,
// and the tick's ground lights join the terrain's lights.
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}
namespace orv::assets {
struct AssetContext;
}

namespace orv::effects {

// Marks a batch entity.
struct Batch {};

// System: registered in the draw stage after the update and before transform propagation. Does
// nothing in a frame without exactly one hero.
void draw_effect_batches(engine::World& world);

// The unlit material of a batch key: the texture (game-data folder + path; mode 1 its inverted
// copy, mode 3 its folded copy) and the blend of the mode (0, 3 and others add, 1 multiplies, 2
// cuts out at half alpha, 4 blends). Without the texture: the material has none, with a warning.
engine::Handle<engine::StandardMaterial> sprite_batch_material(assets::AssetContext& ctx, std::string_view texture,
                                                                std::uint8_t mode);

// A batch's mesh with nothing to draw: three vertices at the origin.
engine::Mesh empty_batch_mesh();

// The poses of the entities the anchors of one draw name (their shared poses), looked up once.
using BonePoses = std::unordered_map<engine::Entity, LazyPose*>;

// Where an anchor stands now: the entity's translation (Entity), or a point on one of its bones
// (Bone; past the model's bones the translation). Nothing when the entity is gone, or a bone is
// asked of an entity without an animated model. World anchors stand at the origin.
std::optional<glm::vec3> anchor_point(engine::World& world, const Anchor& anchor, BonePoses& poses);

}  // namespace orv::effects
