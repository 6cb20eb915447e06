#include "orv/tables/data_statics.hpp"

#include "fixtures/keys.hpp"
#include "fixtures/table_writer.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::tables;
using namespace orv::fixtures;

std::string bytes_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(DataStatics, TablesReadFromTheDataFolderInAnyLetterCase) {
  // Every file is in place before the first lookup: folder listings are cached for a while.
  orv::test::TempDir data;
  const FxMonsterSkills records[] = {{12, {3, 4}}};
  data.write("local/monsterskill.BMD", bytes_text(monster_skill_file(records, test_data_xor_key())));
  std::vector<std::uint8_t> plain(40);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> stored = plain;
  orv::bmd::xor3(stored, test_data_xor_key());
  data.write("local/itemaddoption.bmd", bytes_text(stored));
  data.write("interface/tarnskill29.ozt", "x");
  data.write("local/Eng/dialog_ENG.bmd", bytes_text(stored));

  const MonsterSkillTable table = load_monster_skill_table(data.path(), test_data_xor_key());
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(12)[1], 4);

  // The add-option file is unscrambled whole, the key's phase counting from its first byte.
  EXPECT_EQ(load_item_add_option_bytes(data.path(), test_data_xor_key()), plain);
  // The dialog file is kept as stored: its records are unscrambled one by one as they are read.
  EXPECT_EQ(load_dialog_table_bytes(data.path()), stored);

  // The brand icons: the Interface folder's files as the pictures are read, the overlay's copy
  // first (here the only one).
  orv::test::TempDir overlay;
  overlay.write("Interface/TarnSkill37.OZT", "x");
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", data.path().string()).set("ORV_OVERLAY", overlay.path().string()).unset("ORV_BUNDLE_DATA");
  const BrandSkillIcons icons = find_brand_skill_icons();
  EXPECT_TRUE(icons.skill37);
  EXPECT_TRUE(icons.skill29);
}

TEST(DataStatics, MissingFilesGiveEmptyTables) {
  orv::test::TempDir data;
  EXPECT_TRUE(load_monster_skill_table(data.path(), test_data_xor_key()).empty());
  EXPECT_TRUE(load_item_add_option_bytes(data.path(), test_data_xor_key()).empty());
  EXPECT_TRUE(load_dialog_table_bytes(data.path()).empty());
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", data.path().string()).set("ORV_OVERLAY", (data / "no-overlay").string()).unset("ORV_BUNDLE_DATA");
  const BrandSkillIcons icons = find_brand_skill_icons();
  EXPECT_FALSE(icons.skill37 || icons.skill29);
}

}  // namespace
