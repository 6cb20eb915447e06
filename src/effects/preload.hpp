#pragma once
// Reading a game file into the shared asset caches ahead of its first use.
#include "assets/asset_context.hpp"

#include <string_view>

namespace orv::effects {

// Reads a file below the game-data folder into the caches: a ".bmd" model together with the
// textures of its shown meshes, any other path as a texture. True when everything loaded. A path
// that is absolute or climbs out with ".." is refused (logged).
bool preload_asset(assets::AssetContext& ctx, std::string_view path);

}  // namespace orv::effects
