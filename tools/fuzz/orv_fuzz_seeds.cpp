// Writes seed inputs for fuzz_read_bmd, fuzz_load_terrain and the item sets of fuzz_data_tables
// into <folder>/read_bmd/, <folder>/load_terrain/ and <folder>/data_tables/ (the terrain and set
// files are too large to keep as seeds in the sources).
#include "fixtures/bmd_writer.hpp"
#include "fixtures/item_set_writer.hpp"
#include "fixtures/item_writer.hpp"
#include "fixtures/keys.hpp"
#include "fixtures/table_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "engine/image/codec.hpp"
#include "items/item.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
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

void with_selector(const std::filesystem::path& path, std::uint8_t selector, const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> seed{selector};
  seed.insert(seed.end(), file.begin(), file.end());
  write(path, seed);
}

// fuzz_data_tables: the selector byte (reader mod 14), then the file, made with the test data key.
void write_data_table_seeds(const std::filesystem::path& folder) {
  using namespace orv::fixtures;
  std::filesystem::create_directories(folder);
  const auto key = test_data_xor_key();
  const FxBuffRecord buffs[] = {{1, "Haste", 1, "Attack speed +10%%/Lasts 60 s"}, {2, "Guard", 2, "Defence +20"}};
  with_selector(folder / "buff_effects.bin", 0, buff_effect_file(buffs, key));
  const FxMonsterSkills monsters[] = {{1, {1, 2, 3}}, {2, {7}}};
  with_selector(folder / "monster_skills.bin", 1, monster_skill_file(monsters, key));
  const FxSkillRecord skills[] = {{.number = 1, .name = "Bolt", .damage = 12, .mana = 2, .distance = 4, .delay_ms = 3000},
                                  {.number = 3, .name = "Flame", .damage = 20, .mana = 6, .distance = 3}};
  with_selector(folder / "skill_table.bin", 2 + 14 * 3, skill_table_file(skills, key));  // content gates 0b101100
  const FxGameText texts[] = {{200, "Level %d"}, {201, "Exp %u / %u"}, {1900, "Command"}, {989, "100%% %s"}};
  with_selector(folder / "game_texts.bin", 3, game_text_file(texts, key));

  // Sets: the type file's length (u16), the two files; selector 19 (5, and bit 4 pads the files
  // with zeros to the part the reader uses).
  FxItemSet set;
  set.number = 1;
  set.name = "Fixture set";
  set.tier_numbers[0] = 3, set.tier_values[0] = 10;
  set.full_numbers[0] = 5, set.full_values[0] = 20;
  const auto types = item_set_type_file({{0u, {1, 0}}, {1u, {1, 2}}}, key, 16);
  const auto options = item_set_option_file(std::span(&set, 1), key, 330);
  std::vector<std::uint8_t> sets{static_cast<std::uint8_t>(types.size()), 0};
  sets.insert(sets.end(), types.begin(), types.end());
  sets.insert(sets.end(), options.begin(), options.end());
  with_selector(folder / "item_sets.bin", 19, sets);

  // An item record (an excellent sword with options) followed by an add-option table's start.
  orv::items::Item sword;
  sword.group = 0, sword.index = 1, sword.level = 7, sword.luck = true, sword.skill = true;
  sword.excellent = 0x21;
  auto item = item_wire(sword, 0x09);
  item.resize(item.size() + 32, 0x11);
  with_selector(folder / "item_record.bin", 6, item);

  // Map objects: placement files of versions 0 and 3 (extra bytes per record), one placement the
  // built-in removals of map 2 take out.
  const FxObject objects[] = {{30, {1000.0f, 1000.0f, 120.0f}, {0.0f, 0.0f, 90.0f}, 1.2f},
                              {2, {512.0f, 30000.0f, 0.0f}, {10.0f, 20.0f, 30.0f}, 0.8f}};
  with_selector(folder / "map_objects_v0.bin", 7, terrain_object_file(objects, 0, test_chain_cipher()));
  with_selector(folder / "map_objects_v3.bin", 7, terrain_object_file(objects, 3, test_chain_cipher()));

  // Pictures as the boot screen and the texture reader decode them: a PNG and a JPEG.
  engine::ImageData picture{4, 3, engine::ImageFormat::rgba8, std::vector<std::uint8_t>(4 * 3 * 4, 0x80)};
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 37);
  with_selector(folder / "picture.png", 12, engine::encode_png(picture).bytes);
  with_selector(folder / "picture.jpg", 12, engine::encode_jpeg(picture, 80).bytes);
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

  write_data_table_seeds(root / "data_tables");
  return 0;
}
