// The buff icon row: which buffs get icons and in which order, where the row stands, and that the
// icons are rebuilt only when the list or the row's place changes.
#include "buff_rig.hpp"
#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/hud_types.hpp"
#include "hud_core/buff_clocks.hpp"
#include "item_info/buff_effects.hpp"
#include "support/log_capture.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <map>

namespace orv::hud {
namespace {

// Follows the icon row from pure functions to the running system. drawn_buff_list picks and orders
// the types using a kind lookup, buff_row_place and buff_icon_rect give the geometry, and
// buff_sheet_cell finds the picture. draw_buff_icons combines them from the Buffs, BuffClock, Open
// and Panes resources, and entity ids kept between runs tell a rebuilt row from one left alone.
// The last tests check the effect table the kinds come from, which merges built-in rows with those
// of a file.
std::optional<std::uint8_t> kind_in_table(std::uint8_t type) {
  const item_info::BuffEffect* row = item_info::buff_effect(type);
  return row ? std::optional<std::uint8_t>(row->kind) : std::nullopt;
}

TEST(BuffIconList, KindZeroFirstNewestFirstThenKindOneHiddenTypesLeftOut) {
  buff_rig::provide_test_buff_effects();
  // Types 1, 2 and 4 are of kind 0 and come out reversed, the latest first; 55 is of kind 1 and so
  // goes last, although it stands first in the hero's list.
  const std::vector<std::uint8_t> hero{55, 1, 2, 4};
  EXPECT_EQ(drawn_buff_list(hero, false, kind_in_table), (std::vector<std::uint8_t>{4, 2, 1, 55}));
  const std::vector<std::uint8_t> hidden{84, 27, 8, 5, 200, 2};
  EXPECT_EQ(drawn_buff_list(hidden, false, kind_in_table), (std::vector<std::uint8_t>{2, 8}))
      << "84 and 27 are never drawn; kind 2 and a type without a row neither";
  // The flag says that the ale's clock runs. It adds type 11 when the list lacks it and must not
  // add it twice when the list has it.
  EXPECT_EQ(drawn_buff_list({}, true, kind_in_table), (std::vector<std::uint8_t>{11})) << "the ale's clock draws it";
  const std::vector<std::uint8_t> with_ale{11};
  EXPECT_EQ(drawn_buff_list(with_ale, true, kind_in_table), (std::vector<std::uint8_t>{11})) << "only once";
}

// A count of 0 or 1 leaves the row at its usual place and 2 moves it to 30, 28. When the last
// argument is given, the result's flag is set and the count no longer matters.
TEST(BuffIconRow, PlacesTheRowBesideTheCanvasOrBelowCrowdedWindows) {
  EXPECT_EQ(buff_row_place(0, 2.0f, 0.0f, std::nullopt), (BuffRow{211.0f, 2.0f, 1.25f, false}));
  // A canvas centred 320 pixels in at scale 2: the row still begins 211 canvas units from the window's edge.
  const BuffRow centred = buff_row_place(1, 2.0f, 320.0f, std::nullopt);
  // The row is fixed to the window, not to the canvas: (211 * 2 - 320) / 2 gives x = 51 in canvas
  // units.
  EXPECT_FLOAT_EQ(centred.x * 2.0f + 320.0f, 207.0f * 2.0f + 4.0f * 2.0f);
  EXPECT_EQ(buff_row_place(2, 2.0f, 320.0f, std::nullopt), (BuffRow{30.0f, 28.0f, 1.25f, false}));
  EXPECT_EQ(buff_row_place(0, 1.0f, 0.0f, 1.0f), (BuffRow{223.0f, 2.0f, 1.0f, true}));
  EXPECT_EQ(buff_row_place(3, 1.0f, 0.0f, 1.6f), (BuffRow{211.0f, 2.0f, 1.0f, true})) << "crowding is not used";

  const BuffRow row{211.0f, 2.0f, 1.25f, false};
  // An icon is 20 x 28 units times the row's 1.25, so 25 x 35. Eight fit in a line, so index 8
  // returns to the left edge, 41.25 further down.
  EXPECT_EQ(buff_icon_rect(row, 0), (canvas::Virt{211.0f, 2.0f, 236.0f, 37.0f}));
  EXPECT_EQ(buff_icon_rect(row, 8), (canvas::Virt{211.0f, 43.25f, 236.0f, 78.25f})) << "the ninth starts a second row";
  EXPECT_FLOAT_EQ(buff_icon_rect(row, 1).x0 - buff_icon_rect(row, 0).x0, 31.25f);
}

// Type n uses cell n - 1 of sheets with ten columns of 60 x 84 texels and 80 cells each. Type 81
// is therefore the first cell of the next sheet.
TEST(BuffIconRow, SheetCells) {
  const SheetCell first = buff_sheet_cell(1);
  EXPECT_EQ(first.sheet, 2u);
  EXPECT_EQ(first.rect, (engine::ImageRect{{0, 0}, {60, 84}}));
  const SheetCell last = buff_sheet_cell(80);
  EXPECT_EQ(last.sheet, 2u);
  EXPECT_EQ(last.rect, (engine::ImageRect{{540, 588}, {600, 672}})) << "cell 79: column 9, row 7";
  const SheetCell second = buff_sheet_cell(81);
  EXPECT_EQ(second.sheet, 3u);
  EXPECT_EQ(second.rect, (engine::ImageRect{{0, 0}, {60, 84}}));
}

class BuffIconSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buff_rig::provide_test_buff_effects();
    world.init_resource<effects::Buffs>();
    world.init_resource<BuffClock>();
    world.init_resource<Sheets>();
    world.init_resource<windows::Open>();
    world.init_resource<ui::Panes>();
  }
  // The system takes the list under index 512 as the hero's, so no hero entity is needed.
  void hero(std::vector<std::uint8_t> list) { world.resource_mut<effects::Buffs>().by_index[512] = std::move(list); }
  // Keyed by buff type for easy lookup, so two icons of one type would show as one. A test that
  // must notice leftovers counts the entities instead.
  std::map<std::uint8_t, std::pair<engine::Entity, canvas::Virt>> icons() {
    std::map<std::uint8_t, std::pair<engine::Entity, canvas::Virt>> out;
    for (auto [e, icon, rect] : world.query<const BuffIcon, const canvas::Virt>()) out[icon.buff_type] = {e, rect};
    return out;
  }
  engine::World world;
};

TEST_F(BuffIconSystemTest, RebuildsOnlyWhenTheListOrThePlaceChanges) {
  hero({55, 1, 2, 4});
  world.run_system(draw_buff_icons);
  auto first = icons();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[4].second.x0, 211.0f);
  // 55 is fourth in the drawn order, three steps of 31.25 from the left edge.
  EXPECT_EQ(first[55].second.x0, 211.0f + 3 * 31.25f);
  for (auto [e, icon] : world.query<const BuffIcon>()) {
    EXPECT_TRUE(world.has<canvas::HudPart>(e) && world.has<canvas::PinTop>(e));
    EXPECT_FALSE(world.has<canvas::PinCorner>(e));
  }

  world.run_system(draw_buff_icons);
  // The same entity id means that the icon was kept; a rebuild would have spawned another.
  EXPECT_EQ(icons()[4].first, first[4].first) << "an unchanged row is left alone";

  // Both windows have to be open for the row to move; closing one of them below brings it back to
  // 211.
  world.resource_mut<windows::Open>().inventory_open = true;
  world.resource_mut<windows::Open>().character_open = true;
  world.run_system(draw_buff_icons);
  auto crowded = icons();
  EXPECT_EQ(crowded[4].second.x0, 30.0f);
  EXPECT_EQ(crowded[4].second.y0, 28.0f);
  EXPECT_EQ(world.query<const BuffIcon>().count(), 4u) << "the old icons are gone";

  world.resource_mut<windows::Open>().character_open = false;
  world.run_system(draw_buff_icons);
  EXPECT_EQ(icons()[4].second.x0, 211.0f);
}

// The pane reaches from 450 to 640, the canvas's right edge. Together with the open inventory it
// makes two, which is enough to move the row.
TEST_F(BuffIconSystemTest, APaneOverTheTopRightCountsAsCrowding) {
  hero({1});
  world.resource_mut<windows::Open>().inventory_open = true;
  world.resource_mut<ui::Panes>().open("friends", 450.0f, 100.0f, 190.0f, 200.0f);
  world.run_system(draw_buff_icons);
  EXPECT_EQ(icons()[1].second.x0, 30.0f);
}

// Without the status-icon sheets the icon keeps the engine's default image, which draws white.
TEST_F(BuffIconSystemTest, AleWithAClockButNotInTheListGetsAnIconWhiteWithoutItsSheet) {
  // The hero has no buff list here, so the icon can come only from the clock, and clearing the
  // clock has to remove it.
  world.resource_mut<BuffClock>().clocks[11] = {5.0, 60};
  world.run_system(draw_buff_icons);
  auto row = icons();
  // Checked before the lookup below, because operator[] would insert an empty entry for a missing
  // type.
  ASSERT_TRUE(row.contains(11));
  const engine::ImageNode* image = world.get<engine::ImageNode>(row[11].first);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->image, engine::Handle<engine::Image>{});
  EXPECT_EQ(image->color, engine::colors::white);
  // The cell is set even without a sheet.
  EXPECT_EQ(image->rect, buff_sheet_cell(11).rect);
  std::size_t marks = 0;
  for (auto [e, text, parent] : world.query<const engine::Text, const engine::ChildOf>()) marks += parent.parent == row[11].first;
  EXPECT_EQ(marks, 0u) << "no letters of the client's own";
  world.resource_mut<BuffClock>().clocks.clear();
  world.run_system(draw_buff_icons);
  EXPECT_TRUE(icons().empty());
}

TEST(BuffEffects, BuiltInRowsOverTheFileAndTheScrollLines) {
  // Each row shows a different merge rule: 41 loses to the built-in name and kind, 45 keeps its
  // name and kind but has its lines replaced, and 60 has only the spelling of a line changed.
  orv::tables::BuffEffectTable rows;
  rows[41] = {"File Gold", {"x"}, 3};
  rows[45] = {"Scroll of Defense", {"old", "lines"}, 1};
  rows[60] = {"Shield", {"Mana +10%", "Manna shield"}, 0};
  const item_info::BuffEffects table = item_info::complete_buff_effects(rows);
  EXPECT_EQ(table.at(41).name, "Golden Member");
  EXPECT_EQ(table.at(41).kind, 0);
  EXPECT_EQ(table.at(45).name, "Scroll of Defense");
  EXPECT_EQ(table.at(45).kind, 1);
  EXPECT_EQ(table.at(45).lines,
            (std::vector<std::string>{"Defense +20%, down to +10% at level 220 (monsters only, no PvP)"}));
  EXPECT_EQ(table.at(60).lines, (std::vector<std::string>{"Mana +10%", "Mana shield"}));
  EXPECT_FALSE(table.contains(44)) << "a scroll line makes no row of its own";
  // The file gives no row 11, so this one is built in.
  EXPECT_EQ(table.at(11).name, "Ale");
}

// Without the data file the table is the ten built-in rows (no stat-scroll rows are made), and
// reading it says nothing.
TEST(BuffEffects, NoFileGivesTheBuiltInRowsWithoutAWord) {
  // The process id in the name keeps test runs at the same time out of each other's folder. The
  // folder exists but is empty, so only the file is absent.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("orv_buffs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  setenv("ORV_DATA", data.c_str(), 1);
  orv::test::LogCapture log;
  const item_info::BuffEffects table = item_info::read_buff_effects();
  // The variable belongs to the whole process, so it is removed before later tests can read it.
  unsetenv("ORV_DATA");
  std::filesystem::remove_all(data);
  EXPECT_EQ(table.size(), 10u);
  for (std::uint8_t n = 44; n <= 49; ++n) EXPECT_FALSE(table.contains(n)) << int(n);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
}  // namespace orv::hud
