#pragma once
// Small services of the effect spawners and the read-ahead of effect files: whether a game file (a
// model with all its textures, or a texture) is at hand. Names taken from data files stay inside the game-data
// folder: an absolute name or one that climbs out with ".." is refused.
#include <filesystem>
#include <string_view>
#include <vector>

namespace orv::assets {
struct AssetContext;
}

namespace orv::effects {

// Whether a path named by the data may be joined to the game-data folder: relative, and none of
// its parts "..". A refused path is logged.
bool inside_data_folder(const std::filesystem::path& relative);

// Whether the game file (relative to the game-data folder) is present, loading it on the way: a
// model (".bmd", any case) with every texture its meshes name (each tried beside the model, then
// in the model folders; a missing one does not stop the others), any other path as a texture.
// False for a missing or unreadable file and for a refused path.
bool asset_available(assets::AssetContext& ctx, std::string_view path);

}  // namespace orv::effects
