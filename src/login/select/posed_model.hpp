#pragma once
// A BMD model standing still in a fixed pose: one root with the given transform and one child per
// mesh, its vertices baked at action 0, frame 0 and coloured by a fixed light. The login scenes'
// logo and ship models, and static model parts elsewhere.
#include "assets/asset_context.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv::login {

struct PosedModelSpec {
  std::string_view path;       // relative to the game-data folder, e.g. "Logo/logo01.bmd"
  engine::Transform transform; // the root's; its rotation also turns the normals for the light
  glm::vec3 base_colour{1.0f};
  bool shade = false;          // apply the fixed light, else every vertex has the base colour
  std::optional<std::size_t> special;  // the mesh drawn with the additive texture material
  bool scroll = false;                  // ... whose texture also scrolls (login::Scroll)
};

// The vertex colour of a normal under the fixed light from (1.3, 0, 2): t = max(0.2,
// 0.8 (1.3 n.x + 2 n.z) + 0.4) with n turned by the rotation, channels capped at 1.
glm::vec4 posed_vertex_colour(glm::vec3 normal, const glm::quat& rotation, glm::vec3 base, bool shade);

// The material of a "Logo/" model's ordinary meshes: the texture (an hd copy wins), cut at 0.25
// when it has alpha, else opaque; unlit, both sides, no culling, fog on.
engine::Handle<engine::StandardMaterial> logo_model_material(assets::AssetContext& ctx,
                                                             const std::filesystem::path& texture_path);

// The root entity, or nothing when the model cannot be read or its path has no folder.
std::optional<engine::Entity> spawn_posed_model(engine::Commands& commands, assets::AssetContext& ctx,
                                                engine::Entity parent, const PosedModelSpec& spec);

}  // namespace orv::login
