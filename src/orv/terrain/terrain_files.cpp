/*
 * Finds a map's terrain files on disk and passes their bytes to the decoders declared in
 * terrain.hpp. Both loaders fetch the keys first, so a malformed setting ends them before a file
 * is read. The full load then takes height, light, map and attributes in turn, and stops at the
 * first required file it cannot use.
 */
#include "orv/terrain/terrain_files.hpp"

#include "engine/log/log.hpp"
#include "orv/images/oz_texture.hpp"
#include "paths/resolve.hpp"

#include <fmt/format.h>

#include <string>

namespace orv::terrain {

std::optional<TerrainKeys> terrain_keys_from_settings() {
  auto cipher = orv::bmd::chain_cipher_from_settings();
  auto xor_key = orv::bmd::attribute_xor_key_from_settings();
  if (!cipher || !xor_key) return std::nullopt;
  return TerrainKeys{*cipher, *xor_key};
}

std::optional<std::vector<std::uint8_t>> read_terrain_attributes(const std::filesystem::path& file) {
  auto keys = terrain_keys_from_settings();
  if (!keys) return std::nullopt;
  auto bytes = orv::paths::resolve_data_file(file);
  if (!bytes.ok()) return std::nullopt;
  return read_terrain_attributes_bytes(bytes.bytes, *keys);
}

std::optional<Terrain> load_terrain(const std::filesystem::path& folder, int number) {
  auto keys = terrain_keys_from_settings();
  if (!keys) return std::nullopt;
  // Logs the reason and yields nullopt, so a refusal stays a single return statement.
  auto refused = [&](const std::string& why) {
    ORV_LOG(warn, "orv_client::orv", "orv: terrain {} in {} refused: {}", number, folder.string(), why);
    return std::nullopt;
  };
  // The files in their order: the height file first, its form told as soon as it is read.
  auto height = orv::paths::resolve_data_file(folder / "TerrainHeight.OZB");
  if (!height.ok()) return std::nullopt;
  // The 24-bit form has a fixed length and skips the minimum test; otherwise 65,535 bytes are
  // refused here, before the other files are read.
  if (is_24bit_height_file(height.bytes)) {
    ORV_LOG(info, "orv_client::orv", "orv: 24-bit height map read in {}", folder.string());
  } else if (height.bytes.size() < kCells) {
    return refused(fmt::format("height file of {} bytes is too short", height.bytes.size()));
  }

  const auto light = orv::oz::read_oz_texture(folder / "TerrainLight.OZJ");
  // The view borrows the pixels of light, which must stay alive until load_terrain_bytes returns.
  std::optional<RgbaView> light_view;
  if (light) light_view = RgbaView{light->pixels, light->width, light->height};

  const std::string n = std::to_string(number);
  auto map = orv::paths::resolve_data_file(folder / ("EncTerrain" + n + ".map"));
  if (!map.ok()) return std::nullopt;
  auto attributes = orv::paths::resolve_data_file(folder / ("EncTerrain" + n + ".att"));
  if (!attributes.ok()) return std::nullopt;

  auto read = load_terrain_bytes({height.bytes, light_view, map.bytes, attributes.bytes}, *keys);
  if (!read) return refused(read.refusal);
  // The value is a member of read, so a plain return would copy the grids.
  return std::move(read.value);
}

}  // namespace orv::terrain
