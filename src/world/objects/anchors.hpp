#pragma once
// The fire anchors and glow sprites the builder places on a map's objects: torches at the baked
// torch lights, pyres and braziers of the fire points, puffers, sparklers, flame spots and
// bubblers chosen by folder and type, and a camera-facing glow sprite per definition row.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "world/objects/object_lights.hpp"
#include "world/objects/placement.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orv::world {

// A puffer, sparkler, flame spot or bubbler before it is spawned.
enum class AnchorKind : std::uint8_t { puffer, sparkler, flame_spot, bubbler };
struct FireAnchor {
  AnchorKind kind = AnchorKind::puffer;
  glm::vec3 position{0.0f};
  glm::vec3 size{0.0f};  // puffers
  bool flag = false;     // puffers of type 132
  float angle = 0.0f;    // flame spots
};

// The bone matrices of an object type's model at action 0, frame 0; nothing without a model.
using BonesOf = std::function<std::optional<std::vector<glm::mat4>>(std::uint16_t type)>;

// The point `distance` units along a bone's own y axis from its origin.
glm::vec3 bone_point(const glm::mat4& bone, float distance);

// The anchors of the four passes (puffers on folder 1, sparklers on 11, flame spots on 5,
// bubblers on 8), in pass order and object order.
std::vector<FireAnchor> fire_anchors(std::uint32_t folder, std::span<const PlacedObject> objects,
                                     const BonesOf& bones_of);

// Spawns the torches, the fire anchors and the glow sprites under the root, each tagged MapPart;
// logs the flame spot and glow sprite counts.
void spawn_torches(engine::Commands& cmd, engine::Entity root, std::span<const TorchPoint> torches);
void spawn_fire_anchors(engine::Commands& cmd, engine::Entity root, std::span<const FireAnchor> anchors);
std::size_t spawn_glow_sprites(engine::Commands& cmd, assets::AssetContext& ctx, engine::Entity root,
                               std::uint32_t folder, std::span<const PlacedObject> objects, const BonesOf& bones_of);

}  // namespace orv::world
