#include "menu/move_lands.hpp"
#include "net/server_address.hpp"
#include "shell/statics.hpp"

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

// The Move list filters by the one release table of the statics, whose names are its lands.
TEST(MoveList, TablesAgree) {
  const menu::LandTable table = menu::move_land_table();
  const orv::shell::ContentReleases& releases = orv::shell::content_releases();
  EXPECT_EQ(table.first.size(), 31u);
  EXPECT_EQ(table.later.size(), 8u);
  ASSERT_EQ(releases.tags.size(), 15u);
  EXPECT_EQ(releases.tags.front(), "S0");
  EXPECT_EQ(releases.tags.back(), "ENH");
  std::size_t in_s0 = 0;
  std::set<std::string> names;
  for (const auto& part : {table.first, table.later})
    for (const menu::MoveLand& land : part) {
      EXPECT_TRUE(names.insert(land.name).second) << land.name;
      if (releases.release_of(land.name) == std::optional<std::size_t>(0)) ++in_s0;
    }
  EXPECT_EQ(in_s0, 16u);
  // Every land the release table names is a land of the table (they must be spelt alike).
  for (const auto& [name, group] : releases.maps) EXPECT_TRUE(names.count(name)) << name;
}

TEST(MoveList, FilterAndOrder) {
  const menu::LandTable table = menu::move_land_table();
  const orv::shell::ContentReleases& releases = orv::shell::content_releases();
  // Without the later content: the first part only, in display order.
  const auto first = menu::build_move_list(std::nullopt, false, table, releases);
  ASSERT_EQ(first.size(), 31u);
  EXPECT_EQ(entries(first).front(), 1);
  EXPECT_EQ(first[7].entry, 52);  // the rank table places 52 among the 20s
  for (std::size_t i = 1; i < first.size(); ++i)
    EXPECT_LT(menu::move_entry_rank(first[i - 1].entry), menu::move_entry_rank(first[i].entry));
  EXPECT_EQ(entries(menu::build_move_list(releases.index_of("S0"), false, table, releases)), entries(first));
  // With it: every land, the later ones in their ranks.
  const auto all = menu::build_move_list(std::nullopt, true, table, releases);
  EXPECT_EQ(all.size(), 39u);
  EXPECT_EQ(all[3].entry, 31);
  EXPECT_EQ(all.back().entry, 48);
  EXPECT_EQ(menu::build_move_list(releases.index_of("ENH"), true, table, releases).size(), 39u);
  const auto s0 = menu::build_move_list(releases.index_of("S0"), true, table, releases);
  EXPECT_EQ(s0.size(), 16u);
  for (const auto& land : s0) EXPECT_EQ(releases.release_of(land.name), std::optional<std::size_t>(0));
  // S1: the 16 lands of S0 and the 3, 2, 1 and 1 that U2, U3, U4 and S1 add, nothing later.
  const auto s1 = menu::build_move_list(releases.index_of("S1"), true, table, releases);
  std::set<std::string> s1_names;
  for (const auto& land : s1) s1_names.insert(land.name);
  EXPECT_EQ(s1.size(), 23u);
  for (const char* opened : {"Arena", "Tessmoor3", "Tessmoor6", "Kalvenn2", "Velisse", "Grenfold"})
    EXPECT_TRUE(s1_names.count(opened)) << opened;
  for (const char* later : {"Tessmoor7", "Vhoskar_ruin1", "Ythrabel", "Seravond", "Loamreach"})
    EXPECT_FALSE(s1_names.count(later)) << later;
  // A land no release lists opens only with the last one.
  const auto u11 = menu::build_move_list(releases.index_of("U11"), true, table, releases);
  EXPECT_EQ(u11.size(), 31u);
  EXPECT_FALSE(releases.index_of("S9"));
}

TEST(MoveList, RanksAndReleaseText) {
  EXPECT_EQ(menu::move_entry_rank(0), 0u);
  EXPECT_EQ(menu::move_entry_rank(43), 6u);
  EXPECT_EQ(menu::move_entry_rank(26), 35u);
  EXPECT_EQ(menu::move_entry_rank(42), 38u);
  EXPECT_EQ(menu::move_entry_rank(37), 137u);
  const auto t = orv::shell::parse_content_releases("A\tx\ty\r\nB\r\n\nC\tz\n");
  ASSERT_EQ(t.tags, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(t.release_of("y"), std::optional<std::size_t>(0));
  EXPECT_EQ(t.release_of("z"), std::optional<std::size_t>(2));
  EXPECT_EQ(t.release_of("w"), std::nullopt);
  EXPECT_EQ(t.index_of("C"), std::optional<std::size_t>(2));
}

TEST(MoveList, RunningListIsFilled) {
  // The running client's list (no announcement, no later content) is what /move and /warp search.
  const auto list = menu::move_land_list();
  EXPECT_EQ(list.size(), 31u);
  EXPECT_EQ(list.data(), menu::move_land_list().data());  // built once
}

// Without ORV_STAGE the front's stage for this server's kind is in force: the playground at a
// world offset of 0, the low-experience world at 1000; any other offset has no stage.
TEST(MoveList, TheStageOfThisServersKindIsInForce) {
  ::unsetenv("ORV_STAGE");
  const orv::shell::ContentReleases& releases = orv::shell::content_releases();
  ASSERT_GE(releases.tags.size(), 2u);
  menu::set_open_lands({{"1x", releases.tags[1]}, {"500x", releases.tags[0]}});
  for (const auto& [offset, group] : {std::pair<std::uint16_t, std::optional<std::size_t>>{0, 0}, {500, std::nullopt},
                                      {1000, 1}, {1001, std::nullopt}, {2000, std::nullopt}}) {
    orv::net::set_world_offset(offset);
    EXPECT_EQ(menu::current_release_group(), group) << "world offset " << offset;
  }
  orv::net::set_world_offset(0);
  menu::set_open_lands({});
  EXPECT_EQ(menu::current_release_group(), std::nullopt) << "no stage announced";
}

}  // namespace
