/*
 * Embeds four SPIR-V programs as static arrays of 32-bit words, filled from include files when
 * this is compiled, and hands them out as spans that own nothing and stay valid for the whole run
 * of the program.
 */
#include "engine/render/scene/detail/builtin_shaders.hpp"

namespace engine::detail {

namespace {
const std::uint32_t kMeshVert[] = {
#include "shaders/mesh.vert.spv.inc"
};
const std::uint32_t kStandardFrag[] = {
#include "shaders/standard.frag.spv.inc"
};
const std::uint32_t kSpriteVert[] = {
#include "shaders/sprite.vert.spv.inc"
};
const std::uint32_t kSpriteFrag[] = {
#include "shaders/sprite.frag.spv.inc"
};
}  // namespace

std::span<const std::uint32_t> mesh_vertex_spirv() { return kMeshVert; }
std::span<const std::uint32_t> standard_fragment_spirv() { return kStandardFrag; }
std::span<const std::uint32_t> sprite_vertex_spirv() { return kSpriteVert; }
std::span<const std::uint32_t> sprite_fragment_spirv() { return kSpriteFrag; }

}  // namespace engine::detail
