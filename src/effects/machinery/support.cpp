#include "effects/machinery/support.hpp"

#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "orv/models/bmd_files.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"

#include <filesystem>
#include <string>

namespace orv::effects {
namespace {

bool support_ends_with_bmd(std::string_view path) {
  return path.size() >= 4 && shell::equals_ascii_ignoring_case(path.substr(path.size() - 4), ".bmd");
}

}  // namespace

bool asset_available(assets::AssetContext& ctx, std::string_view path) {
  const std::filesystem::path joined = paths::data_dir() / std::string(path);
  // A plain texture is read as the sprites read it, so a read-ahead warms the key they use.
  if (path.empty() || !support_ends_with_bmd(path)) return assets::load_texture(ctx, joined, false).has_value();

  const bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, path);
  if (!model) return false;
  const std::filesystem::path folder = assets::model_folder_of(path);
  bool all = true;
  for (const bmd::BmdMesh& mesh : model->meshes) {
    // The stored name keeps only its file part here: it cannot lead out of the model's folder.
    const std::filesystem::path texture = assets::texture_path_for_model(folder, mesh.texture_name);
    assets::material_kind_for_texture(ctx, texture);
    if (assets::load_texture(ctx, texture, true)) continue;
    if (!assets::load_texture_any_folder(ctx, texture)) all = false;
  }
  return all;
}

}  // namespace orv::effects
