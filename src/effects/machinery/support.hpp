#pragma once
// Small services of the effect spawners and the read-ahead of effect files: whether a game file (a
// model with all its textures, or a texture) is at hand.
#include <string_view>

namespace orv::assets {
struct AssetContext;
}

namespace orv::effects {

// Whether the game file (relative to the game-data folder) is present, loading it on the way: a
// model (".bmd", any case) with every texture its meshes name (each tried beside the model, then
// in the model folders; a missing one does not stop the others), any other path as a texture.
// False for a missing or unreadable file.
bool asset_available(assets::AssetContext& ctx, std::string_view path);

}  // namespace orv::effects
