// The item help window: its table by kind and hero, its building and closing, its lines.
#include "canvas/canvas.hpp"
#include "engine/ui/node.hpp"
#include "inventory/inventory.hpp"
#include "item_info/help_lines.hpp"
#include "item_info/item_rules.hpp"
#include "tooltip/tooltip.hpp"
#include "ui/log_lines.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace orv;
using testing::ElementsAre;

items::ItemDef def_with(std::uint16_t dmin, std::uint16_t dmax, std::uint16_t magic, std::uint16_t str) {
  items::ItemDef d;
  d.damage_min = dmin;
  d.damage_max = dmax;
  d.magic_power = magic;
  d.req_strength = str;
  d.level = 10;
  return d;
}

std::vector<std::string> headers(const tooltip::HelpTable& t) {
  std::vector<std::string> out;
  for (const tooltip::HelpCell& c : t.cells)
    if (c.colour == 1) out.push_back(c.text);
  return out;
}

TEST(ItemHelpTable, ColumnsByKind) {
  const tooltip::HeroNeeds strong{400, 400, 400, 400, 400, 400};
  // A sword: level, damage min ~ max, strength, agility (always below group 15); 16 rows from x 24.
  auto sword = tooltip::item_help_table(0, 0, def_with(6, 11, 0, 40), strong);
  ASSERT_TRUE(sword);
  EXPECT_THAT(headers(*sword), ElementsAre("Lv", "Damage", "Str", "Agi"));
  EXPECT_EQ(sword->cells[1].text, "+0");
  EXPECT_EQ(sword->cells[1].x, 24.0f);
  EXPECT_EQ(sword->cells.size(), 4u + 16 * 6) << "level, min, ~, max, strength, agility";
  EXPECT_EQ(sword->half_width, 90.0f) << "a narrow table is still 2 x 90 + 4 wide";
  // The header text is trimmed; the figures right-aligned in three.
  auto with_req = def_with(6, 11, 0, 40);
  with_req.req_level = 5;
  EXPECT_THAT(headers(*tooltip::item_help_table(0, 0, with_req, strong)), testing::Contains("Level"));
  EXPECT_EQ(sword->cells[17].text, "  6") << "min damage at +0, right-aligned in three";

  // Staves: the magic header by index.
  EXPECT_THAT(headers(*tooltip::item_help_table(2, 10, def_with(1, 2, 20, 0), strong)), testing::Contains("Rise"));
  EXPECT_THAT(headers(*tooltip::item_help_table(2, 5, def_with(1, 2, 20, 0), strong)), testing::Contains("Wizardry"));

  // Scrolls: no level, level-requirement or damage columns (group 15 has no level requirement in
  // its figures); energy shows one row; the first column starts at 86 while U < 3.
  items::ItemDef scroll;
  scroll.req_level = 30;
  scroll.req_energy = 100;
  auto s = tooltip::item_help_table(15, 3, scroll, strong);
  ASSERT_TRUE(s && s->one_row);
  EXPECT_THAT(headers(*s), ElementsAre("Ene"));
  ASSERT_EQ(s->cells.size(), 2u);
  EXPECT_EQ(s->cells[1].x, 86.0f);
  EXPECT_EQ(s->cells[1].text, std::to_string(100 * 30 * 4 / 100 + 20)) << "energy x level for group 15";

  // No window for arrows, wings, jewels.
  EXPECT_FALSE(tooltip::item_help_table(4, 7, def_with(1, 2, 0, 0), strong));
  EXPECT_FALSE(tooltip::item_help_table(12, 3, def_with(1, 2, 0, 0), strong));
}

TEST(ItemHelpTable, RowsTheHeroCannotUseAreRed) {
  auto t = tooltip::item_help_table(0, 0, def_with(6, 11, 0, 40), {0, 20, 400, 400, 400, 400});
  ASSERT_TRUE(t);
  for (const tooltip::HelpCell& c : t->cells)
    if (c.colour != 1) {
      EXPECT_EQ(c.colour, 2) << c.text << " needs more strength than 20";
    }
}

TEST(ItemHelpWindow, BuildsOnceClosesItselfForKindsWithoutAWindow) {
  toolkit_test::LogLines log("orv_client::tooltip");
  toolkit_test::Toolkit t;
  t.app.init_resource<tooltip::ItemHelp>();
  t.app.add_systems(engine::Update, tooltip::item_help_window);
  t.world().resource_mut<tooltip::ItemHelp>().kind = tooltip::ItemKind{6, 0};
  t.world().resource_mut<ui::Panes>().open("item help", 0, 0, 0, 0);
  t.frame();
  EXPECT_EQ(log.count("tooltip: item help 6/0:"), 1u);
  EXPECT_GT(t.pane_nodes("item help").size(), 10u);
  const auto cells = t.pane_texts("item help");
  EXPECT_THAT(cells, testing::Contains("Defence"));
  t.frame();
  EXPECT_EQ(log.count("tooltip: item help 6/0:"), 1u) << "unchanged: not rebuilt";

  t.world().resource_mut<ui::Panes>().close("item help");
  t.frame();
  EXPECT_EQ(log.count("tooltip: item help closed"), 1u);
  EXPECT_TRUE(t.pane_nodes("item help").empty());

  t.world().resource_mut<tooltip::ItemHelp>().kind = tooltip::ItemKind{4, 7};
  t.world().resource_mut<ui::Panes>().open("item help", 0, 0, 0, 0);
  t.frame();
  EXPECT_EQ(log.count("tooltip: item help 4/7: no window for this kind of item (vanilla hides it)"), 1u);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("item help"));
}

TEST(ItemFigures, LevelFigures) {
  items::ItemDef d;
  d.damage_min = 6;
  d.damage_max = 11;
  d.req_strength = 40;
  d.level = 6;
  d.defense = 10;
  d.wing_tier = 3;
  const auto f0 = item_info::item_stats_at_level(0, 0, d, 0);
  EXPECT_EQ(f0.damage_low, 6);
  EXPECT_EQ(f0.strength, (6 * 40 * 3) / 100 + 20);
  const auto f11 = item_info::item_stats_at_level(0, 0, d, 11);
  EXPECT_EQ(f11.damage_low, 33 + 6 + 3);
  EXPECT_EQ(f11.defence, 10 + 44 + 3 + 2) << "growth 3: 4 per level, the high-level bonus and L - 9";
  EXPECT_EQ(item_info::item_stats_at_level(6, 0, d, 11).defence, 21) << "shields: one per level";
  EXPECT_EQ(item_info::item_stats_at_level(12, 8, d, 0).level, 0);
  EXPECT_EQ(tooltip::class_stage(13), 3);
  EXPECT_EQ(tooltip::class_stage(9), 1);
  EXPECT_EQ(tooltip::class_stage(2), 2);
}

TEST(HelpLines, SpawnedInPaletteColoursWithBarsAndALogLine) {
  toolkit_test::LogLines log("orv_client::tooltip");
  engine::World world;
  const engine::Entity panel = world.spawn(engine::Node{});
  const std::vector<item_info::DescLine> lines = {{"Sword", 1, 0}, {"", 0, 0}, {"Needs more", 0, 7}};
  auto commands = world.commands();
  item_info::item_help_line(commands, panel, lines, {engine::text::kDefaultFont, engine::text::FontId{}}, 2.0f);
  world.flush();
  const auto& children = *world.get<engine::Children>(panel);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(world.get<engine::TextFont>(children[0])->font_size, 22.0f);
  EXPECT_EQ(world.get<engine::TextFont>(children[1])->font_size, 11.0f);
  EXPECT_FALSE(world.has<engine::BackgroundColor>(children[0]));
  EXPECT_EQ(world.get<engine::BackgroundColor>(children[2])->color, engine::Color::linear_rgb(160 / 255.0f, 0, 0));
  EXPECT_THAT(log.take(), ElementsAre("tooltip: Sword |  | Needs more"));
}

}  // namespace
