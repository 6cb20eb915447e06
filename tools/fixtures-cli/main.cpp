// orv-fixtures <data folder>: writes Player/fixture.bmd, World1's four terrain files and the
// buff-effect and monster-skill tables under the folder, scrambled with the keys of the settings
// (the built-in test values, or those of ORV_SETTINGS).
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/table_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "orv/chain_cipher.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "orv-fixtures: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orv-fixtures <data folder>\n");
    return 2;
  }
  using namespace orv::fixtures;
  const fs::path data = argv[1];
  const auto cipher = orv::bmd::chain_cipher_from_settings();
  const auto attribute_key = orv::bmd::attribute_xor_key_from_settings();
  const auto data_key = orv::bmd::data_xor_key_from_settings();
  if (!cipher || !attribute_key || !data_key) {
    std::fprintf(stderr, "orv-fixtures: the orv.* key settings are malformed\n");
    return 1;
  }
  const orv::terrain::TerrainKeys keys{*cipher, *attribute_key};
  bool ok = write(data / "Player" / "fixture.bmd", bmd_file_scrambled(generated_model(60, 8000), *cipher));

  // World1: rolling hills, a checkerboard of two ground layers, walkable except a border.
  const fs::path world = data / "World1";
  ok &= write(world / "TerrainHeight.OZB", height_file_24([](int c, int r) {
                return static_cast<std::int32_t>(200.0 + 150.0 * std::sin(c * 0.05) * std::cos(r * 0.07));
              }));
  std::vector<std::uint8_t> layer1(65536), layer2(65536), alpha(65536), tiles(65536);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      const int i = r * 256 + c;
      layer1[i] = static_cast<std::uint8_t>(((c / 8) + (r / 8)) % 2);
      layer2[i] = 2;
      alpha[i] = static_cast<std::uint8_t>(c);
      tiles[i] = c < 2 || r < 2 || c > 253 || r > 253 ? 4 : 0;
    }
  ok &= write(world / "EncTerrain1.map", terrain_map_file(layer1, layer2, alpha, keys));
  ok &= write(world / "EncTerrain1.att", attribute_file(tiles, true, keys));
  const auto light = light_image_pixels([](int c, int r) {
    return glm::u8vec3(static_cast<std::uint8_t>(180 + c / 4), static_cast<std::uint8_t>(180 + r / 4), 200);
  });
  ok &= write(world / "TerrainLight.OZJ", ozj_file(light, 256, 256, true, OzjPayload::jpeg));

  const FxBuffRecord buffs[] = {{1, "Fixture haste", 1, "Attack speed +10%%/Lasts 60 s"},
                                {2, "Fixture guard", 2, "Defence +20"}};
  ok &= write(data / "Local" / "Eng" / "BuffEffect_eng.bmd", buff_effect_file(buffs, *data_key));
  const FxMonsterSkills skills[] = {{1, {1, 2, 3}}, {2, {7}}};
  ok &= write(data / "Local" / "MonsterSkill.bmd", monster_skill_file(skills, *data_key));
  return ok ? 0 : 1;
}
