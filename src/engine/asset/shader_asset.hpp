#pragma once
// Shader, the asset materials name their programs by. Programs are GLSL compiled to SPIR-V at
// build time and inserted at start-up under fixed ids (AssetId::from_name of their path), so a
// material can name them before anything is loaded.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Shader {
  std::string path;                   // "orv_client/additive": shows in logs and pipeline errors
  std::vector<std::uint32_t> vertex;  // SPIR-V words of the vertex stage; empty when it has none
  std::vector<std::uint32_t> fragment;
};

}  // namespace engine
