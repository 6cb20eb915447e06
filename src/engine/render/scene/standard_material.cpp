#include "engine/render/scene/standard_material.hpp"

#include "engine/render/scene/detail/builtin_shaders.hpp"

namespace engine {

MaterialShaders StandardMaterial::shaders() {
  return {ShaderRef::spirv(detail::mesh_vertex_spirv()), ShaderRef::spirv(detail::standard_fragment_spirv())};
}

MaterialLayout StandardMaterial::layout() {
  MaterialLayout l;
  l.add(MaterialBinding::uniform(0, sizeof(StandardMaterialUniform))).add(MaterialBinding::texture(1));
  return l;
}

StandardMaterialUniform standard_material_uniform(const StandardMaterial& m) {
  StandardMaterialUniform u{};
  u.base_color = {m.base_color.r, m.base_color.g, m.base_color.b, m.base_color.a};
  u.emissive = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
  u.uv_row0 = {m.uv_transform.matrix[0][0], m.uv_transform.matrix[1][0], m.uv_transform.translation.x, 0.0f};
  u.uv_row1 = {m.uv_transform.matrix[0][1], m.uv_transform.matrix[1][1], m.uv_transform.translation.y, 0.0f};
  u.alpha_cutoff = m.alpha_cutoff;
  u.flags = (m.unlit ? standard_flags::unlit : 0) | (m.fog_enabled ? standard_flags::fog : 0) |
            (m.double_sided ? standard_flags::double_sided : 0) |
            (m.base_color_texture ? standard_flags::base_color_texture : 0);
  u.alpha_mode = static_cast<std::uint32_t>(m.alpha_mode);
  return u;
}

void StandardMaterial::prepare(MaterialOutput& out) const {
  out.alpha_mode = alpha_mode;
  out.depth_bias = depth_bias;
  out.cull_mode = cull_mode;
  out.uniform(0, standard_material_uniform(*this));
  out.texture(1, base_color_texture ? base_color_texture->id() : kDefaultAssetId);
}

}  // namespace engine
