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
#include "fixtures/npc_table_writer.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "fixtures/table_writer.hpp"
#include "fixtures/terrain_writer.hpp"
#include "fixtures/test_map.hpp"
#include "orv/chain_cipher.hpp"

#include <cmath>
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

// A 32 x 32 pointer picture: the plain arrow (white, black rim) or the attack pointer (a red
// blade from the top-left corner with a yellow guard), so pictures of a run show the pointer.
std::vector<std::uint8_t> pointer_picture(bool attack) {
  constexpr int kSize = 32;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  const auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    std::uint8_t* p = &rgba[(y * kSize + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (attack) {
        const int off = std::abs(x - y);
        if (off <= 2 && x < 24) put(x, y, off == 2 ? 60 : 220, 20, 20);
        if (std::abs((x + y) - 44) <= 1 && x >= 16 && x <= 28) put(x, y, 240, 200, 40);
      } else if (x <= y / 2 + 1 && y < 24) {
        const bool rim = x == 0 || x >= y / 2 || y == 23;
        put(x, y, rim ? 0 : 255, rim ? 0 : 255, rim ? 0 : 255);
      }
    }
  }
  return orv::fixtures::ozt_file(rgba, kSize, kSize);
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
  // The numbered texts the game windows show, in wordings of the fixtures' own.
  const FxGameText texts[] = {
      {166, "Strength"}, {167, "Agility"}, {168, "Energy"}, {169, "Vitality"}, {1900, "Command"},
      {200, "Level %d"}, {201, "Exp %u / %u"}, {203, "Damage %d~%d (rate %d)"}, {204, "Damage %d~%d"},
      {206, "Defense %d (rate %d +%d)"}, {207, "Defense %d (rate %d)"}, {208, "Defense %d (rate %d)"}, {209, "Defense %d"},
      {211, "Life %d / %d"}, {213, "Mana %d / %d"}, {215, "Wizardry %d~%d (+%d)"}, {216, "Wizardry %d~%d"},
      {217, "Points %d"}, {230, "Shop"}, {234, "Vault"}, {239, "Repair all"}, {240, "open"}, {241, "locked"},
      {266, "Fee"}, {420, "How much pelk goes into the vault?"}, {421, "How much pelk comes out of the vault?"},
      {423, "The vault cannot move that amount."}, {461, "%s server %d"}, {582, "Skill damage %d%%"}, {989, "Set"},
      {1412, "Fruits"}, {1623, "Tax %d%%"}, {1903, "taken"}, {1907, "Fruit chance %d%% / %d%%"}, {2044, "Attack rate %d"},
      {2045, "Defense rate %d"},
      // The NPC menus, the quest windows and the timed events.
      {388, "Close"}, {609, "Farewell"}, {699, "Proceed"}, {930, "Not started yet"}, {931, "Under way"}, {932, "Complete"},
      {936, "Cost"}, {1140, "Quests"}, {2825, "The quest your class follows now."}, {1800, "Unpack a bundle"},
      {1801, "Pack jewels"}, {1802, "What shall it be?"}, {1803, "I pack loose jewels into bundles and unpack them."},
      {1804, "Which jewel shall I pack?"}, {1805, "Only loose jewels count."}, {1808, "%d jewels for %d pelk"},
      {1811, "You lack the pelk."}, {1814, "A bundle is worth %d pelk."}, {1817, "You hold too few jewels."},
      {39, "Ombrath Court"}, {56, "Skarvane Keep"}, {57, "Zaldrin Castle"}, {824, "%s begins in %d seconds"},
      {846, "Skarvane Keep"}, {847, "Bracket %d: levels %d to %d"},
      {832, "Hold the keep against the raiders. Pick the bracket of your level to enter."}, {857, "The keep stands."},
      {858, "Victory!"}, {859, "The keep has fallen."}, {860, "Defeat."}, {861, "Experience %d"}, {862, "Pelk %d"},
      {863, "Score %d"}, {864, "Raiders %d / %d"}, {865, "Time left"}};
  ok &= write(data / "Local" / "Eng" / "text_eng.bmd", game_text_file(texts, *data_key));
  // One quest of NPC class 229 (hunt two of monster class 1 at level 1 and up) with its dialog pages,
  // and the Lunethe Soldier's words.
  const FxQuest quests[] = {{"Wolf Hunt", 229, {{.kind = 2, .number = 1, .count = 2, .dialogs = {10, 11, 12, 13}}},
                             {{.group = 255, .min_level = 1, .dialog = 14}}}};
  ok &= write(data / "Local" / "Eng" / "Quest_eng.bmd", quest_table_file(quests, *data_key));
  std::vector<FxDialog> dialogs(15);
  dialogs[10] = {"Wolves trouble the road. Will you hunt two of them?", {{"I will hunt them", 11, 1}, {"Not today", 0, 2}}};
  dialogs[11] = {"Hunt two of them and come back to me.", {{"On my way", 0, 2}}};
  dialogs[12] = {"You did it. Take your reward.", {{"Thank you", 13, 3}}};
  dialogs[13] = {"The road is safe again."};
  dialogs[14] = {"Come back when you are stronger."};
  ok &= write(data / "Local" / "Eng" / "Dialog_eng.bmd", quest_dialog_file(dialogs, *data_key));
  const FxDialogueEntry dialogue[] = {{0x01010000, {100, 101, 902}}};
  ok &= write(data / "Local" / "NPCDialogue.bmd", npc_dialogue_file(dialogue, *data_key));
  const FxDialogueWord words[] = {{100, "The roads are long;A soldier's blessing keeps you on them."}, {101, "Bless me, soldier"}};
  ok &= write(data / "Local" / "Eng" / "QuestWords_eng.bmd", quest_words_file(words, *data_key));
  ok &= write(data / "Interface" / "Cursor.ozt", pointer_picture(false));
  ok &= write(data / "Interface" / "CursorAttack.ozt", pointer_picture(true));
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
