#pragma once
// The renderer's own programs (SPIR-V built from shaders/).
#include <cstdint>
#include <span>

namespace engine::detail {

std::span<const std::uint32_t> mesh_vertex_spirv();
std::span<const std::uint32_t> standard_fragment_spirv();
std::span<const std::uint32_t> sprite_vertex_spirv();
std::span<const std::uint32_t> sprite_fragment_spirv();

}  // namespace engine::detail
