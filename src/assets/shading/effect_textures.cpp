/*
 * Turns paths, slot numbers and icon numbers into loaded textures, or into materials that add
 * light. The loads for one sprite, icon or terrain slot go through load_texture and pass a failure
 * on as an empty optional; the list builders differ in what they do with it. Shade lists drop the
 * entry and grow shorter, while tile and durability lists keep a place for it, so their order
 * still matches the request.
 */
#include "assets/shading/effect_textures.hpp"

#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "skills_core/icon_cells.hpp"

#include <fmt/format.h>

namespace orv::assets {
namespace {

// Whether a tile file counts as present in the map folder: there, or as an overlay copy.
bool tile_present(const std::filesystem::path& candidate) {
  if (orv::paths::data_file_exists(candidate)) return true;
  // The overlay is searched under the candidate's path relative to the data folder. When no
  // relative path comes back, the first test alone decides.
  auto relative = orv::paths::relative_inside(candidate, orv::paths::data_dir());
  return relative && orv::paths::data_file_exists(orv::paths::overlay_dir() / *relative);
}

}  // namespace

std::optional<StandardMaterialHandle> load_effect_image(AssetContext& ctx, const std::filesystem::path& relative,
                                                        const Rgb& colour) {
  std::optional<LoadedTexture> texture = load_texture(ctx, orv::paths::data_dir() / relative, false);
  if (!texture) return std::nullopt;
  engine::StandardMaterial m;
  m.base_color_texture = texture->image;
  m.base_color = engine::Color{colour[0], colour[1], colour[2], 1.0f};
  m.unlit = true;
  m.alpha_mode = engine::AlphaMode::Add;
  m.cull_mode = std::nullopt;
  return ctx.materials.add(std::move(m));
}

std::vector<StandardMaterialHandle> effect_shade_materials(AssetContext& ctx, const std::filesystem::path& relative,
                                                           int first, int last) {
  std::vector<StandardMaterialHandle> out;
  for (int i = first; i <= last; ++i) {
    // Additive drawing turns the grey into brightness: i = 3 gives 0.3, so the sprite adds three
    // tenths of its light. Nothing clamps i, and first above last gives an empty list.
    const float grey = static_cast<float>(i) / 10.0f;
    if (auto m = load_effect_image(ctx, relative, {grey, grey, grey})) out.push_back(std::move(*m));
  }
  return out;
}

std::vector<StandardMaterialHandle> flare_shade_materials(AssetContext& ctx, int first, int last) {
  return effect_shade_materials(ctx, "Effect/flare01.OZJ", first, last);
}

std::filesystem::path model_folder(const std::filesystem::path& model) {
  return (orv::paths::data_dir() / model).parent_path();
}

std::optional<oz::OzImage> read_effect_texture(std::string_view file_name) {
  return oz::read_oz_texture(effect_texture_path(file_name));
}

std::optional<std::pair<engine::Handle<engine::Image>, IconCell>> load_icon_texture(AssetContext& ctx,
                                                                                   const std::filesystem::path& folder,
                                                                                   std::int32_t number, std::uint8_t kind) {
  // The range test must come before the cast below: 65536 would wrap to 0 and fetch another
  // skill's icon.
  if (kind == 2 || number < 0 || number > 0xFFFF) return std::nullopt;
  const skills::IconCell cut = skills::skill_icon_cell(static_cast<std::uint16_t>(number), kind != 0);
  IconCell cell{std::string(cut.file), static_cast<float>(cut.x0), static_cast<float>(cut.y0), static_cast<float>(cut.x1),
                static_cast<float>(cut.y1)};
  std::optional<LoadedTexture> sheet = load_texture(ctx, folder / cell.sheet, false);
  if (!sheet) return std::nullopt;
  return std::pair{sheet->image, std::move(cell)};
}

std::vector<std::optional<LoadedTexture>> terrain_tile_textures(AssetContext& ctx, std::span<const std::string> names,
                                                                const std::filesystem::path& map_folder,
                                                                const std::filesystem::path& fallback_folder,
                                                                std::size_t first, std::size_t end) {
  std::vector<std::optional<LoadedTexture>> slots;
  for (std::size_t s = first; s < end; ++s) {
    if (s < names.size()) {
      if (names[s].empty()) {
        // An empty name still fills its slot, with a default handle and no file load, so it
        // differs from the empty optional of an unused slot.
        slots.push_back(LoadedTexture{engine::Handle<engine::Image>{}, 64, 64, false});
        continue;
      }
      const std::string file = names[s] + ".OZJ";
      const std::filesystem::path candidate = map_folder / file;
      // With equal folders both choices below name the same file, so the presence test is skipped.
      const bool own = map_folder != fallback_folder && tile_present(candidate);
      slots.push_back(load_texture(ctx, own ? candidate : fallback_folder / file, true));
    } else if (s >= 14 && s <= 29) {
      // Slot 14 gives ExtTile01 and slot 29 ExtTile16. With 13 names, slot 12 is still named, slot
      // 13 stays empty and slot 14 starts this series.
      slots.push_back(load_texture(ctx, map_folder / fmt::format("ExtTile{:02}.OZJ", s - 13), true));
    } else {
      slots.push_back(std::nullopt);
    }
  }
  return slots;
}

std::vector<std::pair<std::string, engine::Handle<engine::Image>>> durability_icon_textures(
    AssetContext& ctx, const std::filesystem::path& folder, std::span<const std::string> parts) {
  std::vector<std::pair<std::string, engine::Handle<engine::Image>>> out;
  for (const std::string& part : parts) {
    std::optional<LoadedTexture> t = load_texture(ctx, folder / ("newui_durable_" + part + ".OZT"), false);
    // The default handle keeps the part's entry when its file does not load.
    out.emplace_back(part, t ? t->image : engine::Handle<engine::Image>{});
  }
  return out;
}

}  // namespace orv::assets
