/*
 * Loads one game file into the caches held by the asset context, so that a later use can find it
 * there. The path is checked before anything is read, then its lowercased extension chooses
 * between a model with its mesh textures and a lone texture. The result tells only whether all of
 * it loaded.
 */
#include "effects/preload.hpp"
#include "effects/log_target.hpp"

#include "assets/model_builder.hpp"
#include "assets/texture_names.hpp"
#include "assets/textures.hpp"
#include "effects/model_looks.hpp"
#include "engine/log/log.hpp"
#include "orv/bmd_files.hpp"
#include "paths/folders.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace orv::effects {
namespace {

// An empty path is refused as well. The ".." test compares whole path parts, so "a/../b" is
// refused while "a..b" passes.
bool preload_path_confined(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_path()) return false;
  return std::ranges::none_of(path, [](const std::filesystem::path& part) { return part == ".."; });
}

// A model texture where the effect models look for it: beside the model, else in the usual
// folders by its file name.
bool preload_model_texture(assets::AssetContext& ctx, const std::filesystem::path& wanted) {
  if (assets::load_texture(ctx, wanted, true)) return true;
  for (const std::filesystem::path& candidate : model_texture_candidates(paths::data_dir(), wanted)) {
    if (assets::load_texture(ctx, candidate, true)) return true;
  }
  return false;
}

}  // namespace

bool preload_asset(assets::AssetContext& ctx, std::string_view path) {
  const std::filesystem::path relative(std::string{path});
  if (!preload_path_confined(relative)) {
    ORV_LOG(warn, kLog, "effects: {} is not a path below the game-data folder; not read", path);
    return false;
  }
  const std::string extension = [&] {
    std::string e = relative.extension().string();
    // Taking each character as unsigned char matters: tolower is undefined for negative values,
    // which bytes above 127 can be.
    std::ranges::transform(e, e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
  }();
  if (extension != ".bmd") return assets::load_texture(ctx, paths::data_dir() / relative, false).has_value();

  const bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, path);
  if (!model) return false;
  const std::filesystem::path folder = assets::model_folder_of(path);
  bool all = true;
  for (const bmd::BmdMesh& mesh : model->meshes) {
    if (mesh.hidden || assets::texture_name_flags(mesh.texture_name).hidden) continue;
    // The load stands to the left of `&&`, so after one texture fails the remaining meshes are
    // still tried.
    all = preload_model_texture(ctx, assets::texture_path_for_model(folder, mesh.texture_name)) && all;
  }
  return all;
}

}  // namespace orv::effects
