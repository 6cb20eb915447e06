/*
 * Turns a StandardMaterial into what the renderer binds and compiles. prepare builds the uniform
 * block, derives the pipeline key from that same block, and hands over both with the texture;
 * specialize later passes the key to the fragment shader as a constant. Since key and block share
 * one source, the compiled paths agree with the values the shader reads.
 */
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
  // glm indexes the column first, so matrix[1][0] is row 0, column 1. A scale of (2, 3) with
  // translation (0.5, 0) gives the rows (2, 0, 0.5, 0) and (0, 3, 0, 0).
  u.uv_row0 = {m.uv_transform.matrix[0][0], m.uv_transform.matrix[1][0], m.uv_transform.translation.x, 0.0f};
  u.uv_row1 = {m.uv_transform.matrix[0][1], m.uv_transform.matrix[1][1], m.uv_transform.translation.y, 0.0f};
  u.alpha_cutoff = m.alpha_cutoff;
  u.flags = (m.unlit ? standard_flags::unlit : 0) | (m.fog_enabled ? standard_flags::fog : 0) |
            (m.double_sided ? standard_flags::double_sided : 0) |
            (m.base_color_texture ? standard_flags::base_color_texture : 0);
  u.alpha_mode = static_cast<std::uint32_t>(m.alpha_mode);
  return u;
}

std::uint32_t standard_pipeline_key(const StandardMaterialUniform& u) {
  // Flags 3 (unlit and fog) with an alpha mode value of 2 give 0x80000203. The masks keep either
  // field from spilling into its neighbour.
  return kStandardKeyKnown | (u.flags & 0xFFu) | (u.alpha_mode & 0xFFu) << 8;
}

void StandardMaterial::prepare(MaterialOutput& out) const {
  out.alpha_mode = alpha_mode;
  out.depth_bias = depth_bias;
  out.cull_mode = cull_mode;
  const StandardMaterialUniform u = standard_material_uniform(*this);
  out.key = standard_pipeline_key(u);
  out.uniform(0, u);
  out.texture(1, base_color_texture ? base_color_texture->id() : kDefaultAssetId);
}

void StandardMaterial::specialize(gpu::PipelineDesc& desc, const MaterialKey& key) {
  // Other fragment shaders (a material extension's own) do not read constant 0 unless they are
  // built on standard.frag's key; an extension that sets its own key bits is left alone.
  if ((key.bits & kStandardKeyKnown) != 0) desc.fragment_constants = {key.bits, key.view};
}

}  // namespace engine
