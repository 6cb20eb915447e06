/*
 * Embeds the vertex and fragment words of one program and describes the material that draws with
 * it. Both stages are inserted under one id, so the material names that id twice, once per stage.
 * The layout and the values filled in must agree: binding 0 carries p and binding 1 carries q.
 */
#include "assets/shading/aurora.hpp"

#include "engine/asset/assets.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/world.hpp"

#include <string>
#include <vector>

namespace orv::assets {
namespace {

const std::uint32_t kAuroraVertex[] = {
#include "shaders/aurora.vert.spv.inc"
};
const std::uint32_t kAuroraFragment[] = {
#include "shaders/aurora.frag.spv.inc"
};

}  // namespace

engine::MaterialShaders AuroraMat::shaders() {
  return {engine::ShaderRef::from_asset(kAuroraShader), engine::ShaderRef::from_asset(kAuroraShader)};
}

engine::MaterialLayout AuroraMat::layout() {
  engine::MaterialLayout l;
  l.add(engine::MaterialBinding::uniform(0, sizeof(glm::vec4))).add(engine::MaterialBinding::uniform(1, sizeof(glm::vec4)));
  return l;
}

void AuroraMat::prepare(engine::MaterialOutput& out) const {
  out.alpha_mode = engine::AlphaMode::Add;
  out.cull_mode = std::nullopt;
  out.uniform(0, p);
  out.uniform(1, q);
}

void add_aurora_shader(engine::World& world) {
  auto* shaders = world.get_resource_mut<engine::Assets<engine::Shader>>();
  // With no shader store in the world nothing is inserted, and no error is raised.
  if (!shaders) return;
  shaders->insert(kAuroraShader,
                  engine::Shader{std::string(kAuroraShaderPath), std::vector<std::uint32_t>(std::begin(kAuroraVertex), std::end(kAuroraVertex)),
                                 std::vector<std::uint32_t>(std::begin(kAuroraFragment), std::end(kAuroraFragment))});
}

}  // namespace orv::assets
