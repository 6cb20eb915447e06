// The /warp and /move command: the forgiving Move-list match, the game master's pass-through, the
// refusals in their order, and the warp packet, over the running client's Move list.
#include "chat/slash_commands.hpp"
#include "chat/warp_command.hpp"
#include "chat_rig.hpp"
#include "chat_texts.hpp"
#include "effects_core/buffs.hpp"
#include "inventory/inventory.hpp"
#include "menu/move_lands.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"
#include "windows_core/records.hpp"
#include "world/maps/map_records.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

namespace {

using namespace orv;

// A list of our own for the match alone; the command itself searches the running Move list.
const std::vector<menu::MoveLand> kLands = {
    {"Arenhold", 0, 1, 0, 0},        {"Lost Tower", 1000, 2, 50, 0}, {"Oshkara Flats", 0, 3, 0, 0},
    {"Velisse Heights", 0, 4, 0, 0}, {"High Keep", 0, 5, 300, 0},     {"Throne Hall", 0, 6, 400, 0},
    {"Far Isle", 0, 7, 0, 999},      {"Old Ruins", 0, 28, 0, 0},      {"Lostwood", 0, 9, 0, 0},
    {"Bușteni", 0, 10, 0, 0},
};

struct Warp : testing::Test {
  chat_test::ChatRig rig;
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
  std::filesystem::path data = std::filesystem::path(testing::TempDir()) / ("orv-warp-" + std::to_string(::getpid()));
  // The game data holds the folders of Quellmira (map 0), Hollen (2), Oshkara (7) and Velisse (10)
  // of the Move list; Seravond's (83) is missing.
  void SetUp() override {
    for (const std::uint16_t map : {0, 2, 7, 10})
      std::filesystem::create_directories(data / world::world_folder_name(world::data_folder_number(*world::map_record(map))));
    ::setenv("ORV_DATA", data.c_str(), 1);
    rig.w.spawn(player::Player{});
    rig.stats().pelk = 20000;
    rig.stats().level = 200;
    rig.w.init_resource<inventory::Inventory>();
  }
  void TearDown() override {
    ::unsetenv("ORV_DATA");
    std::filesystem::remove_all(data);
  }
  void move(const std::string& place) {
    rig.w.write(chat::Said{"/move " + place, std::nullopt});
    rig.run(chat::said_line_interpreter);
  }
  std::string last_notice() { return rig.log().notice_ring.empty() ? "" : rig.log().notice_ring.back().text; }
  void wear(std::size_t slot, std::uint8_t group, std::uint16_t index) {
    items::Item item;
    item.group = group;
    item.index = index;
    rig.w.resource_mut<inventory::Inventory>().items[static_cast<std::uint8_t>(slot)] = item;
  }
};

TEST(WarpMatch, AForgivingNameMatch) {
  struct Case {
    std::string typed;
    std::optional<std::uint16_t> entry;
  };
  const std::vector<Case> cases = {
      {"arenhold", 1}, {"LOST_TOWER", 2}, {"losttower", 2}, {"Los", 2},  // a prefix of more than two bytes
      {"lo", std::nullopt}, {"lostwood", 9},                            // the exact key beats an earlier prefix
      {"Vhoskar_ruin1", 28},                                            // a fixed name by its entry number
      {"BUȘTENI", 10},  // "Ș" (Latin Extended-B) lowers to "ș" only under the full Unicode rule
      {"Ythrabel", std::nullopt}, {"nowhere", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto land = chat::find_move_land(kLands, c.typed);
    EXPECT_EQ(land ? std::optional<std::uint16_t>(land->entry) : std::nullopt, c.entry) << c.typed;
  }
  EXPECT_EQ(chat::move_land_key("Old_Ruins of ÉLAN"), "oldruinsofélan");
}

TEST(WarpMatch, LevelsAndFlight) {
  EXPECT_EQ(chat::warp_level(300, 4), 200);
  EXPECT_EQ(chat::warp_level(400, 5), 400);
  EXPECT_EQ(chat::warp_level(300, 1), 300);
  items::Item wings;
  wings.group = 12;
  wings.index = 37;
  EXPECT_TRUE(chat::hero_can_fly(wings, std::nullopt));
  wings.index = 7;
  EXPECT_FALSE(chat::hero_can_fly(wings, std::nullopt));
}

TEST_F(Warp, TheWarpPacket) {
  move("hollen");
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (net::Packet{0xC1, 0x0A, 0x8E, 0x02, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00}));
}

TEST_F(Warp, ACommandAndPlaceTypedInCapitals) {
  rig.w.write(chat::Said{"/MOVE QUELLMIRA", std::nullopt});
  rig.run(chat::said_line_interpreter);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (net::Packet{0xC1, 0x0A, 0x8E, 0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}));
}

TEST_F(Warp, RefusalsInTheirOrder) {
  rig.w.insert_resource(windows::Hero{.pk_level = 5});
  move("nowhere");  // the outlaw is refused before the list is searched
  EXPECT_EQ(last_notice(), "An outlaw cannot use the /warp command.");
  rig.w.resource_mut<windows::Hero>().pk_level = 1;

  orv::test::LogCapture capture;
  move("nowhere");
  EXPECT_EQ(capture.count("chat: /move nowhere: refused, not on the Move list (silent)"), 1);
  move("seravond");
  EXPECT_EQ(last_notice(), "Seravond isn't in this client's game data, so it can't be shown.");

  wear(8, 13, 2);
  move("oshkara");
  EXPECT_EQ(last_notice(), "No mount there");
  wear(7, 12, 1);  // wings do not help over Velisse with this mount
  move("velisse");
  EXPECT_EQ(last_notice(), "Fly there");
  wear(8, 13, 3);
  move("velisse");
  rig.stats().level = 19;
  move("hollen");
  EXPECT_EQ(last_notice(), "Level 20 needed");
  rig.stats().level = 120;
  move("velisse");
  EXPECT_EQ(last_notice(), "Level 170 needed");
  rig.stats().class_code = 4;
  move("velisse");  // two thirds of 170 for this class
  rig.stats().pelk = 1999;
  move("hollen");
  EXPECT_EQ(last_notice(), "Not enough pelk");
  rig.stats().pelk = 2000;
  move("hollen");  // exactly the cost is enough
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 3u);  // velisse on 13/3, velisse at two thirds, hollen
  EXPECT_EQ(sent[0][8], 23);
  EXPECT_EQ(sent[1][8], 23);
  EXPECT_EQ(sent[2][8], 4);
}

TEST_F(Warp, AGameMastersCoordinatesGoToTheServerAsTyped) {
  effects::Buffs buffs;
  buffs.by_index[effects::kHeroNumber] = {28};
  rig.w.insert_resource(buffs);
  rig.w.insert_resource(windows::Hero{.pk_level = 6});
  move("130 130");
  move("quellmira");  // one word: the checks apply (here the outlaw's)
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(13), std::string("/move 130 130") + '\0');
  EXPECT_EQ(last_notice(), "An outlaw cannot use the /warp command.");
}

TEST_F(Warp, ADeadHeroOnlyLogs) {
  orv::test::LogCapture capture;
  for (auto [e, p] : rig.w.query<player::Player>()) p.dead = true;
  move("quellmira");
  EXPECT_TRUE(rig.sent().empty());
  EXPECT_EQ(capture.count("chat: /move refused, dead"), 1);
}

}  // namespace
