#pragma once
// Game textures as engine images. Every texture file is read once per run: the outcome, loaded
// or missing, is remembered in Cache::textures under (path, nearest). Interface art (a path with
// a component "Interface" or "Logo") holds three pixels per canvas unit: a copy three times the
// size from the high-resolution folder replaces it, or the texture is enlarged three times.
//
// Derived images (inv, scr, add, mask, clamp) are remembered under the source path with that word
// as its extension, so they never meet a real file. Images keep no pixels once the renderer has
// them; a derived copy that needs the source pixels decodes the file again.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/image/image.hpp"
#include "orv/models/look_spec.hpp"
#include "paths/resolve.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::assets {

// The sampler of game textures: linear magnification, linear (or with `nearest`, nearest)
// minification and mips, repeat in u and v, clamp to edge in w, lod 0..32, no anisotropy.
engine::ImageSampler game_sampler(bool nearest);

// An RGBA8 linear image kept only on the renderer's side.
engine::Image texture_image(engine::ImageData pixels, const engine::ImageSampler& sampler);

// The texture at a full path (the game-data folder joined with a relative path). `nearest`:
// nearest minification and no high-resolution copy or enlargement (model textures).
std::optional<LoadedTexture> load_texture(AssetContext& ctx, const std::filesystem::path& path, bool nearest);

// The pixels load_texture makes of a file (hd copy or enlargement included), without touching
// the caches; `log` writes the hd lines. Nothing when the file cannot be read or decoded.
struct TexturePixels {
  engine::ImageData image;  // the final pixels (3x for interface art)
  std::uint32_t width = 0;  // as read
  std::uint32_t height = 0;
  bool alpha = false;
};
std::optional<TexturePixels> texture_pixels(const std::filesystem::path& path, bool nearest, bool log = true);

// Whether interface art's 3x rule applies: not `nearest`, and a component of the path is exactly
// "Interface" or "Logo".
bool interface_rule_applies(const std::filesystem::path& path, bool nearest);

// Colours inverted (255 - C), alpha kept; cached as "inv".
std::optional<LoadedTexture> load_texture_variant_inv(AssetContext& ctx, const std::filesystem::path& path);
// Colours folded ((255 - C) * C / 255), alpha kept; cached as "scr".
std::optional<LoadedTexture> load_texture_variant_scr(AssetContext& ctx, const std::filesystem::path& path);

// A PNG or JPEG that exists only in the high-resolution folder, clamped at its edges.
std::optional<LoadedTexture> load_hd_picture(AssetContext& ctx, const std::filesystem::path& relative);

// The game-data folder's "Object8/wtNN.OZJ".
std::optional<LoadedTexture> load_caustics_texture(AssetContext& ctx, int number);

// Whether the game-data folder's "Interface" folder holds the file (overlay and letter case
// counted). The rule lives with the data folders, where the data statics ask it too.
using orv::paths::interface_file_exists;

// A model texture (nearest): the path, else the same file name under the game-data folder's
// Item, Player, Skill, NPC, Monster and Effect folders, the first found winning.
std::optional<LoadedTexture> load_model_texture(AssetContext& ctx, const std::filesystem::path& path);
// The same, with the path the texture was found at.
std::optional<std::pair<std::filesystem::path, LoadedTexture>> find_model_texture(AssetContext& ctx,
                                                                                  const std::filesystem::path& path);
inline std::optional<LoadedTexture> load_texture_any_folder(AssetContext& ctx, const std::filesystem::path& path) {
  return load_model_texture(ctx, path);
}

// The texture file mesh m of a model is drawn with: the look's first texture override for the
// mesh (under the game-data folder), else the mesh's stored name as a game texture (OZT or OZJ)
// in the model's folder.
std::filesystem::path mesh_texture_path(const LookSpec& look, const std::filesystem::path& folder, std::size_t mesh,
                                        std::string_view texture_name);

// Whether mesh m has a texture file to draw: its mesh_texture_path found as load_model_texture
// finds it (the texture is then in the cache for the mesh's material). The look is the one the
// mesh is drawn with (for an item shown on its own, after loose_item_look), so an override counts.
bool find_texture_file(AssetContext& ctx, const LookSpec& look, const std::filesystem::path& folder, std::size_t mesh,
                       std::string_view texture_name);

enum class AlphaBake : std::uint8_t { Add = 0, Mask = 1 };

// The model texture with its alpha baked into its colour: for additive drawing ("add") or as a
// grey mask ("mask"). Nothing when the texture is found nowhere.
std::optional<LoadedTexture> baked_alpha_texture(AssetContext& ctx, const std::filesystem::path& path, AlphaBake mode);

// The texture at the path alone, sampled as asked: Own and LinearRepeat give load_texture's
// image; LinearClamp and NearestClamp a clamped copy ("clamp"). NearestClamp loads without the
// high-resolution copy.
std::optional<LoadedTexture> sampled_texture(AssetContext& ctx, const std::filesystem::path& path,
                                             TextureSampling sampling);

// ---- pixel transforms: one RGBA pixel appended to `out` per whole 4-byte pixel of `src`

// Alpha under 64 becomes 0.
void pixel_alpha_threshold(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out);
// Add: (C * A / 255, 255); Mask: grey (30 R + 59 G + 11 B) * A / 25500, alpha 255.
void pixel_alpha_bake(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out, AlphaBake mode);
void pixel_invert(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out);
void pixel_screen_band(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out);

}  // namespace orv::assets
