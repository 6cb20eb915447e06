#include "menu/move_lands.hpp"
#include "net/server_address.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

namespace menu = orv::menu;

std::vector<std::uint16_t> entries(const std::vector<menu::MoveLand>& rows) {
  std::vector<std::uint16_t> out;
  for (const auto& r : rows) out.push_back(r.entry);
  return out;
}

TEST(MoveList, TablesAgree) {
  const menu::LandTable table = menu::move_land_table();
  const menu::ReleaseTable& releases = menu::release_table();
  EXPECT_EQ(table.first.size(), 31u);
  EXPECT_EQ(table.later.size(), 8u);
  ASSERT_EQ(releases.groups.size(), 15u);
  EXPECT_EQ(releases.groups.front(), "S0");
  EXPECT_EQ(releases.groups.back(), "ENH");
  std::size_t in_s0 = 0;
  std::set<std::string> names;
  for (const auto& part : {table.first, table.later})
    for (const menu::MoveLand& land : part) {
      EXPECT_TRUE(names.insert(land.name).second) << land.name;
      if (releases.group_of_land(land.name) == std::optional<std::size_t>(0)) ++in_s0;
    }
  EXPECT_EQ(in_s0, 16u);
  // Every land the release table names is a land of the table (they must be spelt alike).
  for (const auto& [name, group] : releases.lands) EXPECT_TRUE(names.count(name)) << name;
}

TEST(MoveList, FilterAndOrder) {
  const menu::LandTable table = menu::move_land_table();
  const menu::ReleaseTable& releases = menu::release_table();
  // Without the later content: the first part only, in display order.
  const auto first = menu::build_move_list(std::nullopt, false, table, releases);
  ASSERT_EQ(first.size(), 31u);
  EXPECT_EQ(entries(first).front(), 1);
  EXPECT_EQ(first[7].entry, 52);  // the rank table places 52 among the 20s
  for (std::size_t i = 1; i < first.size(); ++i)
    EXPECT_LT(menu::move_entry_rank(first[i - 1].entry), menu::move_entry_rank(first[i].entry));
  EXPECT_EQ(entries(menu::build_move_list(releases.group_index("S0"), false, table, releases)), entries(first));
  // With it: every land, the later ones in their ranks.
  const auto all = menu::build_move_list(std::nullopt, true, table, releases);
  EXPECT_EQ(all.size(), 39u);
  EXPECT_EQ(all[3].entry, 31);
  EXPECT_EQ(all.back().entry, 48);
  EXPECT_EQ(menu::build_move_list(releases.group_index("ENH"), true, table, releases).size(), 39u);
  const auto s0 = menu::build_move_list(releases.group_index("S0"), true, table, releases);
  EXPECT_EQ(s0.size(), 16u);
  for (const auto& land : s0) EXPECT_EQ(releases.group_of_land(land.name), std::optional<std::size_t>(0));
  // A land no group lists opens only with the last group.
  const auto u11 = menu::build_move_list(releases.group_index("U11"), true, table, releases);
  EXPECT_EQ(u11.size(), 38u);
  EXPECT_FALSE(releases.group_index("S9"));
}

TEST(MoveList, RanksAndReleaseText) {
  EXPECT_EQ(menu::move_entry_rank(0), 0u);
  EXPECT_EQ(menu::move_entry_rank(43), 6u);
  EXPECT_EQ(menu::move_entry_rank(26), 35u);
  EXPECT_EQ(menu::move_entry_rank(42), 38u);
  EXPECT_EQ(menu::move_entry_rank(37), 137u);
  const auto t = menu::parse_release_table("A\tx\ty\r\nB\r\n\nC\tz\n");
  ASSERT_EQ(t.groups, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(t.group_of_land("y"), std::optional<std::size_t>(0));
  EXPECT_EQ(t.group_of_land("z"), std::optional<std::size_t>(2));
}

TEST(MoveList, RunningListIsFilled) {
  // The running client's list (no announcement, no later content) is what /move and /warp search.
  const auto list = menu::move_land_list();
  EXPECT_EQ(list.size(), 31u);
  EXPECT_EQ(list.data(), menu::move_land_list().data());  // built once
  menu::provide_move_land_list({{"Here", 1, 99, 1, 0}});
  EXPECT_EQ(menu::move_land_list().size(), 1u);
  menu::provide_move_land_list({});
  EXPECT_EQ(menu::move_land_list().size(), 31u);
}

// Without ORV_STAGE the front's stage for this server's kind is in force: the playground below a
// world offset of 1000, the low-experience world from 1000 up.
TEST(MoveList, TheStageOfThisServersKindIsInForce) {
  ::unsetenv("ORV_STAGE");
  const menu::ReleaseTable& releases = menu::release_table();
  ASSERT_GE(releases.groups.size(), 2u);
  menu::set_open_lands({{"1x", releases.groups[1]}, {"500x", releases.groups[0]}});
  for (const auto& [offset, group] : {std::pair<std::uint16_t, std::size_t>{0, 0}, {500, 0}, {1000, 1}, {2000, 1}}) {
    orv::net::set_world_offset(offset);
    EXPECT_EQ(menu::current_release_group(), group) << "world offset " << offset;
  }
  orv::net::set_world_offset(0);
  menu::set_open_lands({});
  EXPECT_EQ(menu::current_release_group(), std::nullopt) << "no stage announced";
}

}  // namespace
