/*
 * Deciphers a map's object placement file and unpacks its records into TerrainObject values. The
 * file reader supplies the cipher and the bytes, and the byte reader checks the header and the
 * total length before it takes a record.
 */
#include "orv/terrain/terrain_objects.hpp"

#include "orv/bytes/byte_cursor.hpp"
#include "paths/resolve.hpp"

namespace orv::terrain {
namespace {

constexpr std::size_t kRecord = 30;
// Indexed by the version byte: version 3 has records of 30 + 15 = 45 bytes.
constexpr std::size_t kExtraByVersion[] = {0, 2, 3, 15, 16, 24};

glm::vec3 vec3_at(const std::uint8_t* p) {
  return {load_le<float>(p), load_le<float>(p + 4), load_le<float>(p + 8)};
}

}  // namespace

std::optional<std::vector<TerrainObject>> read_terrain_objects_bytes(std::span<const std::uint8_t> file,
                                                                      const orv::bmd::ChainCipher& cipher) {
  if (file.size() < 4) return std::nullopt;
  // Deciphering works in place, so it gets a copy of the caller's bytes.
  std::vector<std::uint8_t> bytes(file.begin(), file.end());
  orv::bmd::chain_decipher(bytes, cipher);
  const std::uint8_t version = bytes[0];
  const auto count = load_le<std::int16_t>(bytes.data() + 2);
  // A negative count must be refused before the casts below, which would turn it into a huge size.
  if (version > 5 || count < 0) return std::nullopt;
  const std::size_t stride = kRecord + kExtraByVersion[version];
  ByteCursor in{bytes, 4};
  // One check covers the whole loop: version 1 with 2 objects needs 4 + 2 * 32 = 68 bytes.
  if (!in.has_records(static_cast<std::size_t>(count), stride)) return std::nullopt;
  std::vector<TerrainObject> objects(static_cast<std::size_t>(count));
  for (TerrainObject& o : objects) {
    const std::uint8_t* p = in.here();
    o.kind = load_le<std::int16_t>(p);
    o.position = vec3_at(p + 2);
    o.rotation = vec3_at(p + 14);
    o.scale = load_le<float>(p + 26);
    // Stepping by the stride passes over the extra bytes, which are not read.
    in.pos += stride;
  }
  return objects;
}

std::optional<std::vector<TerrainObject>> read_terrain_objects(const std::filesystem::path& file) {
  const auto cipher = orv::bmd::chain_cipher_from_settings();
  if (!cipher) return std::nullopt;
  auto bytes = orv::paths::resolve_data_file(file);
  if (!bytes.ok()) return std::nullopt;
  return read_terrain_objects_bytes(bytes.bytes, *cipher);
}

}  // namespace orv::terrain
