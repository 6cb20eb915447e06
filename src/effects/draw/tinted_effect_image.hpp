#pragma once
// The tinted fire material of the fire systems: an effect image tinted warm, showing one frame of
// a strip of four.
#include "assets/asset_context.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orv::effects {

// The effect image tinted (v, 0.6 v, 0.4 v), showing frame a of a strip of four side by side.
std::optional<assets::StandardMaterialHandle> load_tinted_effect_image(assets::AssetContext& ctx,
                                                                       const std::filesystem::path& path, float v,
                                                                       std::uint32_t a);

}  // namespace orv::effects
