// Tooltip placement, the set tooltip and the item help window.
#include "canvas/canvas.hpp"
#include "engine/ui/node.hpp"
#include "inventory/inventory.hpp"
#include "item_info/help_lines.hpp"
#include "item_info/item_rules.hpp"
#include "tooltip/placement.hpp"
#include "tooltip/tooltip.hpp"
#include "ui/log_lines.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows/windows_state.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace orv;
using orv::tooltip::TooltipLayout;
using orv::tooltip::TooltipPlace;
using testing::ElementsAre;

TooltipLayout desktop(float w = 640, float h = 480) { return {1.0f, 0.0f, 0.0f, w, h, {}, false}; }

TEST(TooltipPlacement, DesktopCentresOverTheAnchorAtThePreferredTop) {
  struct Case {
    const char* what;
    ui::CanvasRect anchor;
    float pref_top, w, h;
    TooltipPlace want;
  };
  for (const Case& c : {
           Case{"raised onto the 1-pixel border", {100, 40, 100, 40}, 40, 200, 100, {1, 40, 1}},
           Case{"centred", {300, 40, 300, 40}, 40, 200, 100, {200, 40, 1}},
           Case{"kept above row 420", {300, 40, 300, 40}, 380, 200, 100, {200, 320, 1}},
           Case{"kept inside on the right", {630, 40, 630, 40}, 40, 200, 100, {439, 40, 1}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tooltip::place_tooltip(c.anchor, desktop(), c.pref_top, c.w, c.h), c.want);
  }
  // Taller than the screen: drawn smaller, allowed below row 420, its top on the border.
  const TooltipPlace tall = tooltip::place_tooltip({100, 40, 100, 40}, desktop(), 40, 200, 600);
  EXPECT_NEAR(tall.scale, 478.0f / 600.0f, 1e-5f);
  EXPECT_FLOAT_EQ(tall.y, 1.0f);
}

TEST(TooltipPlacement, ThePhoneLayoutNeedsASmallTouchScreenOrTheSwitch) {
  struct Case {
    const char* what;
    std::uint32_t height;
    bool touch, phone_switch, phone;
  };
  for (const Case& c : {Case{"desktop", 480, false, false, false}, Case{"small desktop", 300, false, false, false},
                        Case{"small touch screen", 459, true, false, true},
                        Case{"large touch screen", 460, true, false, false},
                        Case{"ORV_PHONE on a desktop", 480, false, true, true}}) {
    ui::WindowMetrics window;
    window.physical_width = 800;
    window.physical_height = c.height;
    ui::PlacementEnv env;
    env.touch_active = c.touch;
    env.phone_env = c.phone_switch;
    EXPECT_EQ(tooltip::tooltip_layout(window, env).phone, c.phone) << c.what;
  }
}

TEST(TooltipPlacement, PhonesTryAboveLeftRightThenBelow) {
  TooltipLayout phone = desktop(640, 480);
  phone.phone = true;
  // Room above the anchor.
  EXPECT_EQ(tooltip::place_tooltip({300, 300, 320, 320}, phone, 40, 100, 100), (TooltipPlace{260, 196, 1}));
  // Near the top: left of it.
  EXPECT_EQ(tooltip::place_tooltip({300, 10, 320, 30}, phone, 40, 100, 100), (TooltipPlace{196, 1, 1}));
  // Near the top-left corner: right of it.
  EXPECT_EQ(tooltip::place_tooltip({50, 10, 60, 30}, phone, 40, 100, 100), (TooltipPlace{64, 1, 1}));
  // Wide box near the top: below it.
  EXPECT_EQ(tooltip::place_tooltip({300, 10, 320, 30}, phone, 40, 600, 100), (TooltipPlace{10, 34, 1}));
  // A desktop ignores the room beside the anchor.
  EXPECT_EQ(tooltip::place_tooltip({300, 300, 320, 320}, desktop(), 40, 100, 100), (TooltipPlace{260, 40, 1}));
}

TEST(TooltipPlacement, SkillFigures) {
  skills::Skills table{{{"Poison", 7}, {"", 9}}};
  EXPECT_EQ(tooltip::skill_figure(table, 0), 7);
  EXPECT_EQ(tooltip::skill_figure(table, 1), 0) << "a record without a name";
  EXPECT_EQ(tooltip::skill_figure(table, 62), 0);
}

// Two sets: "Alpha" (set 1) whose kinds are (7, 1) and (8, 1), "Beta" (set 2) for (9, 1) alone.
items::ItemSets two_sets() {
  items::ItemSets sets;
  sets.types.resize(items::item_kind_key(15, 511) + 1, {0, 0});
  sets.types[items::item_kind_key(7, 1)] = {1, 0};
  sets.types[items::item_kind_key(8, 1)] = {1, 0};
  sets.types[items::item_kind_key(9, 1)] = {2, 0};
  sets.sets.resize(3);
  sets.sets[1].name = "Alpha";
  sets.sets[1].tiers[0] = {{4, 10}};
  sets.sets[1].full = {{5, 20}};
  sets.sets[1].pieces = 2;
  sets.sets[2].name = "Beta";
  sets.sets[2].pieces = 1;
  return sets;
}

items::Item piece(std::uint8_t group) {
  items::Item item;
  item.group = group;
  item.index = 1;
  item.durability = 10;
  item.ancient_set = 1;
  return item;
}

struct SetTooltipWorld : toolkit_test::Toolkit {
  items::ItemSets sets = two_sets();
  engine::Entity panel{};
  SetTooltipWorld() : Toolkit(false) {
    app.add_plugins(tooltip::TooltipPlugin{});
    world().insert_resource(tooltip::SetTables{&sets});
    windows::Open open;
    open.dock.inventory_open = true;  // docked at 450
    world().insert_resource(open);
    inventory::Inventory inv;
    inv.items[item_info::slot::kGloves] = piece(7);
    inv.items[item_info::slot::kBoots] = piece(8);
    inv.items[item_info::slot::kPants] = piece(9);
    world().insert_resource(inv);
    go(screen::Screen::Playing);
    panel = with<windows::SetTooltipPanel>().front();
  }
  engine::Display display() { return world().get<engine::Node>(panel)->display; }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    if (const auto* children = world().get<engine::Children>(panel))
      for (engine::Entity c : *children) out.push_back(world().get<engine::Text>(c)->text);
    return out;
  }
};

TEST(SetTooltip, ShowsTheWornSetsOverTheEquipmentStrip) {
  SetTooltipWorld t;
  EXPECT_EQ(t.display(), engine::Display::None);
  t.pointer(500, 30);
  t.frame();
  t.frame();
  ASSERT_EQ(t.display(), engine::Display::Flex);
  EXPECT_THAT(t.lines(), ElementsAre("Alpha Set", "", "", "Strength +10", "Agility +20", "", "", ""))
      << "the set rows of the item's description; Beta has one piece";
  const engine::Node& node = *t.world().get<engine::Node>(t.panel);
  EXPECT_EQ(node.top, engine::Val::px(40)) << "the preferred top";
  EXPECT_EQ(node.padding.left, engine::Val::px(2));

  // An item on the pointer, or the pointer off the strip, hides it.
  t.world().resource_mut<windows::Open>().held_item = items::Item{};
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
  t.world().resource_mut<windows::Open>().held_item.reset();
  t.pointer(500, 36);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
  t.pointer(545, 35);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::Flex) << "the zone's edges count";
}

TEST(SetTooltip, OnePieceOfASetShowsNothing) {
  SetTooltipWorld t;
  t.world().resource_mut<inventory::Inventory>().items.erase(item_info::slot::kBoots);
  t.pointer(500, 30);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
}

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
  t.app.add_plugins(tooltip::TooltipPlugin{});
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
