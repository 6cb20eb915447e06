// Writes seed inputs for fuzz_read_bmd and fuzz_load_terrain into <folder>/read_bmd/ and
// <folder>/load_terrain/ (the terrain files are too large to keep as seeds in the sources).
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "fixtures/terrain_writer.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t raw[4];
  std::memcpy(raw, &v, 4);
  out.insert(out.end(), raw, raw + 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orv_fuzz_seeds <corpus folder>\n");
    return 2;
  }
  using namespace orv::fixtures;
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "read_bmd");
  std::filesystem::create_directories(root / "load_terrain");

  const auto cipher = test_chain_cipher();
  const FxModel small = generated_model(4, 40, 2, 3);
  write(root / "read_bmd" / "small_plain.bmd", bmd_file_plain(small));
  write(root / "read_bmd" / "small_scrambled.bmd", bmd_file_scrambled(small, cipher, 3));
  FxModel hidden = small;
  hidden.meshes[0].texture = "hidden.jpg";
  hidden.bones[1].empty = true;
  write(root / "read_bmd" / "hidden_empty_bone.bmd", bmd_file_plain(hidden));
  write(root / "read_bmd" / "empty.bmd", bmd_file_plain(FxModel{}));

  const auto keys = test_terrain_keys();
  const std::vector<std::uint8_t> tiles(65536, 1);
  const auto height = height_file_8([](int c, int r) { return static_cast<std::uint8_t>(c ^ r); });
  const auto map = terrain_map_file(tiles, tiles, tiles, keys);
  const auto att = attribute_file(tiles, false, keys);
  std::vector<std::uint8_t> seed;
  put_u32(seed, static_cast<std::uint32_t>(height.size()));
  put_u32(seed, static_cast<std::uint32_t>(map.size()));
  put_u32(seed, static_cast<std::uint32_t>(att.size()));
  put_u32(seed, 16u << 16 | 16u);  // a 16 x 16 light image: white light
  seed.insert(seed.end(), height.begin(), height.end());
  seed.insert(seed.end(), map.begin(), map.end());
  seed.insert(seed.end(), att.begin(), att.end());
  seed.insert(seed.end(), 16 * 16 * 4, 0x80);
  write(root / "load_terrain" / "flat.bin", seed);
  return 0;
}
