#pragma once
// Map meshes that follow the ground light near the hero (Relit): their light levels, quantised to
// 17 steps a channel, and the derived materials those levels share.
#include "assets/shading/materials.hpp"
#include "engine/asset/asset_id.hpp"
#include "world/components.hpp"

#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <tuple>

namespace orv::world {

// Beyond this ground distance from the hero a relit mesh keeps its last levels.
inline constexpr float kRelightReach = 2400.0f;

// Per channel: round(clamp(min(light + extra, 1) / max(min(base, 1), 0.004), 0, 1) x 16).
glm::u8vec3 relit_levels(const glm::vec3& light, float extra, const glm::vec3& base);

// Derived materials (as registered: plain or alpha-tested) by (source material, levels): objects
// with the same material and levels share one.
struct RelitMaterials {
  std::map<std::tuple<engine::AssetId, std::uint8_t, std::uint8_t, std::uint8_t>, assets::MaterialVariant> derived;
};

}  // namespace orv::world
