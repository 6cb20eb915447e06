// orv-fixtures <data folder>: writes Player/fixture.bmd, a few monster and NPC bodies, the World1
// test map (terrain, objects, tile textures, an object model, the loading pictures) and the
// buff-effect, monster-skill, skill and game-text tables and two pointer pictures under the folder, scrambled with the keys of the settings
// (the built-in test values, or those of ORV_SETTINGS).
// orv-fixtures --demo <data folder>: writes the demo's generated data instead (fixtures/demo_data.hpp),
// the folder scripts/run points the client at when no game data is given.
// orv-fixtures --dialog-art <data folder>: only the generated interface art of the message-box frame,
// the buttons and the NPC, quest and event windows (fixtures/dialog_art.hpp).
// orv-fixtures --characters <data folder>: the plain fixtures plus the demo's character models
// (Player/player.bmd and the class parts) and figures for the monsters and NPC in view, so actors
// show as bodies in pictures; the plain set stays as it is, as other tests count on it.
#include "fixtures/bmd_writer.hpp"
#include "fixtures/demo_data.hpp"
#include "fixtures/dialog_art.hpp"
#include "fixtures/effect_textures.hpp"
#include "fixtures/fixture_tables.hpp"
#include "fixtures/mix_fixture.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "fixtures/table_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "fixtures/test_map.hpp"
#include "orv/bytes/chain_cipher.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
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
  const bool demo = argc == 3 && std::string_view(argv[1]) == "--demo";
  const bool characters = argc == 3 && std::string_view(argv[1]) == "--characters";
  const bool dialog_art = argc == 3 && std::string_view(argv[1]) == "--dialog-art";
  if (argc != 2 && !demo && !characters && !dialog_art) {
    std::fprintf(stderr,
                 "usage: orv-fixtures <data folder>\n       orv-fixtures --demo <data folder>\n"
                 "       orv-fixtures --characters <data folder>\n       orv-fixtures --dialog-art <data folder>\n");
    return 2;
  }
  using namespace orv::fixtures;
  const fs::path data = argv[argc - 1];
  const auto cipher = orv::bmd::chain_cipher_from_settings();
  const auto attribute_key = orv::bmd::attribute_xor_key_from_settings();
  const auto data_key = orv::bmd::data_xor_key_from_settings();
  if (!cipher || !attribute_key || !data_key) {
    std::fprintf(stderr, "orv-fixtures: the orv.* key settings are malformed\n");
    return 1;
  }
  const orv::terrain::TerrainKeys keys{*cipher, *attribute_key};
  if (dialog_art) {
    try {
      std::vector<std::string> written;
      write_dialog_art(data, written);
      for (const std::string& file : written) std::printf("%s\n", (data / file).c_str());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orv-fixtures: cannot write the dialog art in %s: %s\n", data.c_str(), e.what());
      return 1;
    }
  }
  if (demo) {
    try {
      const auto written = write_demo_data(data, keys);
      std::printf("orv-fixtures: demo data (generated content, version %d) in %s, %zu files\n", kDemoDataVersion,
                  data.c_str(), written.size());
      return demo_data_current(data) ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orv-fixtures: cannot write the demo data in %s: %s\n", data.c_str(), e.what());
      return 1;
    }
  }
  bool ok = write(data / "Player" / "fixture.bmd", bmd_file_scrambled(generated_model(60, 8000), *cipher));
  // Small bodies for monster classes 0 and 1 and for NPC class 230 (its skeleton and four parts),
  // which the end-to-end tests put in view.
  for (const char* file : {"Monster/Monster01.bmd", "Monster/Monster02.bmd", "NPC/Man01.bmd", "NPC/ManHead01.bmd",
                           "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd", "NPC/ManBoots01.bmd"}) {
    ok &= write(data / file, bmd_file_scrambled(generated_model(8, 120), *cipher));
  }

  // World1 (the home map): rolling hills, two ground layers, stones placed over the map with their
  // model and textures, and the loading screen's pictures.
  for (const std::string& file : write_test_map(data, TestMapSpec{}, keys)) std::printf("%s\n", (data / file).c_str());

  const FxBuffRecord buffs[] = {{1, "Fixture haste", 1, "Attack speed +10%%/Lasts 60 s"},
                                {2, "Fixture guard", 2, "Defence +20"}};
  ok &= write(data / "Local" / "Eng" / "BuffEffect_eng.bmd", buff_effect_file(buffs, *data_key));
  const FxMonsterSkills skills[] = {{1, {1, 2, 3}}, {2, {7}}};
  ok &= write(data / "Local" / "MonsterSkill.bmd", monster_skill_file(skills, *data_key));
  ok &= write(data / "Local" / "Eng" / "text_eng.bmd", game_text_file(fixture_game_texts(), *data_key));
  for (const auto& [file, bytes] : fixture_npc_tables(*data_key)) ok &= write(data / file, bytes);
  try {
    std::vector<std::string> written;
    write_mix_fixture(data, *data_key, written);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-fixtures: cannot write the mix fixture in %s: %s\n", data.c_str(), e.what());
    ok = false;
  }
  ok &= write(data / "Interface" / "Cursor.ozt", pointer_picture(false));
  ok &= write(data / "Interface" / "CursorAttack.ozt", pointer_picture(true));
  try {
    std::vector<std::string> written;
    write_map_art(data, written);
    for (const std::string& file : written) std::printf("%s\n", (data / file).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-fixtures: cannot write the map art in %s: %s\n", data.c_str(), e.what());
    ok = false;
  }
  // Two attack skills the end-to-end tests teach the hero: 1 with a cooldown, 3 costing mana.
  const FxSkillRecord skill_rows[] = {
      {.number = 1, .name = "Fixture Bolt", .damage = 12, .mana = 2, .distance = 4, .delay_ms = 3000},
      {.number = 3, .name = "Fixture Flame", .damage = 20, .mana = 6, .distance = 3}};
  ok &= write(data / "Local" / "Eng" / "skill_eng.bmd", skill_table_file(skill_rows, *data_key));
  if (characters) {
    try {
      std::vector<std::string> written;
      write_demo_characters(data, written);
      write_demo_figures(data, written);
      write_demo_boss(data, written);
      write_effect_textures(data, written);
      write_arrow_effects(data, written);
      for (const std::string& file : written) std::printf("%s\n", (data / file).c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "orv-fixtures: cannot write the character models in %s: %s\n", data.c_str(), e.what());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
