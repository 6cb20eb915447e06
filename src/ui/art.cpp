/*
 * Resolves an interface file name to a texture in two layers: the InterfaceArt map, which keeps
 * failures as empty entries, and below it either the injected reader or the game data with the
 * shared asset cache. Both public loaders go through load_art and differ only in whether a
 * remembered failure is tried again. The see-through set is filled while loading, so asking about
 * an image later is a lookup by its id.
 */
#include "ui/art.hpp"

#include "assets/cache.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "paths/folders.hpp"
#include "ui/log_target.hpp"

#include <filesystem>

namespace orv::ui {
namespace {

// The game data's picture, shared with the asset caches: a texture the assets module has read is
// used as it is, and one read here is remembered there too.
std::optional<ArtTexture> game_art(engine::World& world, std::string_view file, bool again) {
  const std::filesystem::path path = paths::data_dir() / "Interface" / std::string(file);
  assets::Cache* cache = world.get_resource_mut<assets::Cache>();
  const assets::TextureKey key{path.string(), false};
  // On a retry the shared cache's empty entry has to go first, or the lookup below would find it
  // and report the file missing without reading the disk. Loaded entries stay.
  if (cache && again) {
    if (auto it = cache->textures.find(key); it != cache->textures.end() && !it->second) cache->textures.erase(it);
  }
  if (cache) {
    if (auto it = cache->textures.find(key); it != cache->textures.end()) {
      if (!it->second) return std::nullopt;
      return ArtTexture{it->second->image, it->second->width, it->second->height};
    }
  }
  std::optional<assets::TexturePixels> pixels = assets::texture_pixels(path, false);
  if (!pixels) {
    if (cache) cache->textures.emplace(key, std::nullopt);
    return std::nullopt;
  }
  auto& images = world.init_resource<engine::Assets<engine::Image>>();
  // Measured before the next statement moves the pixels away.
  const bool see_through = see_through_picture(pixels->image);
  engine::Handle<engine::Image> image =
      images.add(assets::texture_image(std::move(pixels->image), assets::game_sampler(false)));
  if (cache) cache->textures.emplace(key, assets::LoadedTexture{image, pixels->width, pixels->height, pixels->alpha});
  return ArtTexture{std::move(image), pixels->width, pixels->height, see_through};
}

std::optional<ArtTexture> own_art(engine::World& world, ArtReader reader, std::string_view file) {
  std::optional<ArtPixels> read = reader(file);
  if (!read || read->pixels.pixels.empty()) return std::nullopt;
  auto& images = world.init_resource<engine::Assets<engine::Image>>();
  const bool see_through = see_through_picture(read->pixels);
  return ArtTexture{images.add(assets::texture_image(std::move(read->pixels), assets::game_sampler(false))), read->width,
                    read->height, see_through};
}

std::optional<ArtTexture> load_art(engine::World& world, std::string_view file, bool again) {
  InterfaceArt& art = world.init_resource<InterfaceArt>();
  const auto it = art.loaded.find(std::string(file));
  const bool known = it != art.loaded.end();
  // A remembered picture is returned even on a retry; only a remembered failure with `again` set
  // goes on to load.
  if (known && (it->second || !again)) return it->second;
  const ArtReader reader = art.reader;
  std::optional<ArtTexture> entry = reader ? own_art(world, reader, file) : game_art(world, file, again);
  // Logged on the first failure only, so a caller retrying every frame does not flood the log.
  if (!entry && !known) ORV_LOG(info, kLog, "ui: interface art {} is missing", file);
  // Looked up again because the loaders took the world mutably and may have added resources to it.
  InterfaceArt& kept = world.init_resource<InterfaceArt>();
  if (entry && entry->see_through) kept.see_through.insert(entry->image.id());
  // Overwrites, so a retry that succeeds replaces the empty entry.
  kept.loaded.insert_or_assign(std::string(file), entry);
  return entry;
}

}  // namespace

bool see_through_picture(const engine::ImageData& pixels) {
  if (pixels.format != engine::ImageFormat::rgba8) return false;
  std::size_t dimmed = 0;
  const std::size_t count = pixels.pixels.size() / 4;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t a = pixels.pixels[i * 4 + 3];
    dimmed += a > 0 && a < 255;
  }
  // Strictly more than half: of 100 pixels, 50 dimmed ones are not enough and 51 are. An image
  // without pixels is not see-through.
  return count > 0 && dimmed * 2 > count;
}

bool see_through_art(const engine::World& world, const engine::Handle<engine::Image>& image) {
  const auto* art = world.get_resource<InterfaceArt>();
  return art && art->see_through.contains(image.id());
}

std::optional<ArtTexture> interface_art(engine::World& world, std::string_view file) { return load_art(world, file, false); }

std::optional<ArtTexture> interface_art_again(engine::World& world, std::string_view file) {
  return load_art(world, file, true);
}

}  // namespace orv::ui
