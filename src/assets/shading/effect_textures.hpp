#pragma once
// Small texture helpers many features share: the glowing material of an effect sprite and the
// graded flare set, where a model's textures are looked for, the Effect folder's files, skill
// icons, the terrain's tile slots and the gear durability icons.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "orv/images/oz_texture.hpp"
#include "orv/models/look_spec.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::assets {

// A new additive, unlit, unculled material of the game-data texture (relative path) tinted by
// the colour; nothing when the texture does not load. Nothing is cached but the texture.
std::optional<StandardMaterialHandle> load_effect_image(AssetContext& ctx, const std::filesystem::path& relative,
                                                        const Rgb& colour);

// load_effect_image of the texture (relative path) in greys i / 10 for i = first..last; missing
// ones are left out.
std::vector<StandardMaterialHandle> effect_shade_materials(AssetContext& ctx, const std::filesystem::path& relative,
                                                           int first, int last);
// The graded flares: effect_shade_materials of "Effect/flare01.OZJ".
std::vector<StandardMaterialHandle> flare_shade_materials(AssetContext& ctx, int first, int last);

// The folder of a model (path relative to the game-data folder), where its textures are looked for.
std::filesystem::path model_folder(const std::filesystem::path& model);

// The pixels of a file of the game data's Effect folder.
std::optional<oz::OzImage> read_effect_texture(std::string_view file_name);

// Where a skill's or command's icon lies: its sheet and the cell on it (pixels).
struct IconCell {
  std::string sheet;
  float min_x = 0.0f, min_y = 0.0f, max_x = 0.0f, max_y = 0.0f;
};
// The icon sheet (from `folder`) and the icon's cell (the skill icons' one cut): kind 0 the icon,
// kind 2 no icon, any other kind the greyed twin.
std::optional<std::pair<engine::Handle<engine::Image>, IconCell>> load_icon_texture(AssetContext& ctx,
                                                                                   const std::filesystem::path& folder,
                                                                                   std::int32_t number, std::uint8_t kind);

// The tile textures of slots first..end-1: named tiles (name + ".OZJ") from the map folder when
// present there (and it is not the fallback folder), else from the fallback folder; an empty name
// is the engine's default image at 64 x 64; slots 14..29 past the names are the map folder's
// ExtTile01..16.OZJ; other slots are empty.
std::vector<std::optional<LoadedTexture>> terrain_tile_textures(AssetContext& ctx, std::span<const std::string> names,
                                                                const std::filesystem::path& map_folder,
                                                                const std::filesystem::path& fallback_folder,
                                                                std::size_t first, std::size_t end);

// "newui_durable_<part>.OZT" from the folder, per part name in order; the default image when missing.
std::vector<std::pair<std::string, engine::Handle<engine::Image>>> durability_icon_textures(
    AssetContext& ctx, const std::filesystem::path& folder, std::span<const std::string> parts);

}  // namespace orv::assets
