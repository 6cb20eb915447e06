#pragma once
// The outline of the model under the pointer: two enlarged, tinted, additive copies ("shells")
// of every shown mesh, hung under the model and re-posed every frame at its current pose, each
// vertex grown about its bone's origin and pushed 45 units away from the camera so the model
// itself stays in front.
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace orv::assets {

struct EdgeShell {
  MeshHandle mesh;
  engine::Entity entity;
  std::size_t part = 0;
  std::size_t mesh_index = 0;  // within the part's model
  float scale = 1.0f;          // growth about each bone's origin
};

// Component of a hovered model: its shells.
struct Edge {
  std::vector<EdgeShell> shells;
};

// The two shells of a hover mode (0 red, 1 green, 2 and above gold) for a model of the given
// scale (raised to at least 0.3): growth factor and vertex colour, outer shell first.
struct ShellLook {
  float scale = 1.0f;
  glm::vec3 colour{0.0f};
};
std::array<ShellLook, 2> edge_shell_looks(std::uint8_t mode, float model_scale);

// Spawns the shells of every shown mesh of the model as children of `target` (its entity), each
// with the additive "edge:" material of its mesh's texture, and returns their records, outer
// shell first for each mesh. The caller inserts them as the model's Edge.
std::vector<EdgeShell> build_edge_shells(AssetContext& ctx, engine::Commands& commands, engine::Entity target,
                                         const Animated& model, std::uint8_t mode, float model_scale);

// View offset in the model's space: 45 units along the camera's viewing direction, turned by the
// inverse of the model's rotation and scale.
glm::vec3 edge_view_offset(const glm::mat4& camera, const glm::mat4& model);

// Post-update, last of the model chain: re-poses every shell of every model with Edge. Does
// nothing without a camera.
void update_edge_shells(engine::World& world);

}  // namespace orv::assets
