#pragma once
// Reading a game file into the shared asset caches ahead of its first use.
#include "effects/machinery/support.hpp"

#include <string_view>

namespace orv::effects {

// Reads a file below the game-data folder into the caches: a ".bmd" model together with its
// textures, any other path as a texture. True when everything loaded.
inline bool preload_asset(assets::AssetContext& ctx, std::string_view path) { return asset_available(ctx, path); }

}  // namespace orv::effects
