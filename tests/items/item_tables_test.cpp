/*
 * Checks that installing the item tables connects them to the code that uses them: the parser's
 * report on unlisted kinds, the content tiers and the item names. Installation changes
 * process-wide hooks and tables, so each test puts back the ones it would otherwise leave for
 * later tests.
 */
#include "items/item_tables.hpp"

#include "items/item_def.hpp"
#include "items/item_wire.hpp"
#include "shell/content.hpp"
#include "shell/test_env.hpp"

#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace orv::items;

TEST(InstallItemTables, UnlistedKindsAndClassBytesReachTheirUsers) {
  engine::log::init({});
  std::mutex mutex;
  std::vector<std::string> lines;
  // Added before the install, so its own note is captured too and has to be cleared before the
  // records are parsed.
  const int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    if (r.target != "orv_client::items") return;
    std::lock_guard lock(mutex);
    lines.emplace_back(r.message);
  });
  install_item_tables();
  {
    std::lock_guard lock(mutex);
    lines.clear();  // its note on the game data's name table
  }
  // The first two bytes hold the group in the top four bits and the index in the other twelve:
  // 0xE0 0xAA is 14/170.
  parse_item(std::vector<std::uint8_t>{0x00, 0x1E, 0, 0, 0});  // 0/30: no model file
  parse_item(std::vector<std::uint8_t>{0x00, 0x1F, 0, 0, 0});  // 0/31: has one
  parse_item(std::vector<std::uint8_t>{0xE0, 0xAA, 0, 0, 0});  // 14/170: a model row and no definition
  set_item_kind_listed(nullptr);
  engine::log::remove_layer(layer);
  EXPECT_EQ(lines, std::vector<std::string>{"items: no definition for item 0/30: kept as a 1x1 slot that draws nothing"});

  // The content gates now see the compiled-in class bytes.
  for (auto [g, i] : {std::pair{0, 0}, {12, 3}, {13, 8}, {7, 40}})
    EXPECT_EQ(orv::shell::item_content_tier(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i)),
              orv::shell::item_content_tier(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i),
                                            item_def(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i))->classes));
}

TEST(InstallItemTables, ReadsTheItemNameTableOfTheGameData) {
  orv::test::TempDir dir;
  dir.write("Local/item_names.txt", "14 3 Healing Potion\n");
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", dir.path().string()).unset("ORV_BUNDLE_DATA");
  // The data folder must be in the environment by now, since the install reads the name table from
  // there.
  install_item_tables();
  set_item_kind_listed(nullptr);
  EXPECT_EQ(item_def(14, 3)->name, "Healing Potion");
  // Empties the name table, which would otherwise keep this test's potion name.
  set_item_name_table({});
}

}  // namespace
