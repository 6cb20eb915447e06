// The item under the pointer and its description box: the lines of the description beside the
// item at the place and size its lines ask for, the anchors of worn, small and large items, the
// repair lines, the prices a window asks, the pet request, the look-up spot, and when the box
// hides or stays as it is.
#include "inventory/item_desc.hpp"
#include "item_info/desc_lines.hpp"
#include "item_info/equipment.hpp"
#include "pet/pets.hpp"
#include "skills_core/skills.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"
#include "windows/items/item_hover.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"

#include "items/item_def.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"

#include <algorithm>
#include <cmath>

namespace {

using namespace orv;
using namespace orv::windows;

items::Item hover_item(std::uint8_t group, std::uint16_t index, std::uint8_t durability, std::uint8_t level = 0) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  it.level = level;
  return it;
}

struct HoverRig : windows_test::WindowsRig {
  engine::Entity box;
  HoverRig() {
    open().inventory_open = true;  // at 450 on a 640 x 480 window: the bag from (465, 200)
    world().init_resource<pet::Pets>();
    box = with<Tooltip>().at(0);
  }
  inventory::Inventory& inv() { return world().resource_mut<inventory::Inventory>(); }
  const engine::Node& node() { return *world().get<engine::Node>(box); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    if (const auto* children = world().get<engine::Children>(box))
      for (engine::Entity c : *children) out.push_back(world().get<engine::Text>(c)->text);
    return out;
  }
  std::vector<engine::Entity> line_nodes() {
    const auto* children = world().get<engine::Children>(box);
    return children ? std::vector<engine::Entity>(children->begin(), children->end()) : std::vector<engine::Entity>{};
  }
  std::vector<std::string> texts(const std::vector<item_info::DescLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
  }
};

TEST(ItemHover, TheDescriptionStandsBesideTheItemAtTheSizeOfItsLines) {
  HoverRig t;
  const items::Item potion = hover_item(14, 7, 5);
  t.inv().items[12] = potion;  // the bag's first cell, (465, 200)..(485, 220)
  t.pointer(475, 210);
  t.frame();
  ASSERT_EQ(t.node().display, engine::Display::Flex);
  const auto want = inventory::item_description(potion, t.world().resource<canvas::Stats>(), inventory::DescContext{},
                                                inventory::worn_item_slots(t.world().resource<inventory::Inventory>()),
                                                false, {});
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(t.lines(), t.texts(want));

  // The box is 4 + the widest line wide and the lines' height high, centred 20 units right of
  // the one-cell item's centre (475) and hung from the item's bottom (220).
  const item_info::LinesBox size = item_info::desc_lines_box(want);
  EXPECT_EQ(t.node().left, engine::Val::px(std::round(495 - size.width / 2)));
  EXPECT_EQ(t.node().top, engine::Val::px(std::round(std::min(220.0f, 420.0f - size.height))));
  EXPECT_EQ(t.node().padding.left, engine::Val::px(2));

  // A still pointer keeps the lines as they were drawn; a change of durability draws them anew,
  // from the item as it now is.
  const std::vector<engine::Entity> drawn = t.line_nodes();
  t.frame();
  EXPECT_EQ(t.line_nodes(), drawn);
  items::Item more = potion;
  more.durability = 6;
  t.inv().items[12] = more;
  t.frame();
  const std::vector<engine::Entity> redrawn = t.line_nodes();
  EXPECT_FALSE(std::any_of(redrawn.begin(), redrawn.end(),
                           [&](engine::Entity e) { return std::find(drawn.begin(), drawn.end(), e) != drawn.end(); }))
      << "every line drawn again";
  EXPECT_EQ(t.lines(), t.texts(inventory::item_description(more, t.world().resource<canvas::Stats>(), inventory::DescContext{},
                                                           inventory::worn_item_slots(t.world().resource<inventory::Inventory>()),
                                                           false, {})));

  // The box never gets narrower than the text laid out for it.
  engine::ComputedNode laid;
  laid.size = glm::vec2(size.width + 40, 50);
  t.world().insert(t.box, laid);
  t.frame();
  EXPECT_EQ(t.node().left, engine::Val::px(std::round(495 - (size.width + 40) / 2)));
}

TEST(ItemHover, WornItemsAnchorAtTheirFrameSmallOnesAtTheCellLargeOnesAtTheLeftEdge) {
  Open o;
  o.inventory_open = true;
  const DockLayout layout = dock_slots(o);
  inventory::Inventory inv;
  inv.items[12] = hover_item(14, 7, 1);
  inv.items[14] = hover_item(7, 0, 10);  // 2 x 2 at (505, 200)
  inv.items[item_info::slot::kPet] = hover_item(13, 0, 10);  // the frame (465..511, 44..90)
  const auto small = hovered_item(o, inv, layout, 470, 205);
  const auto large = hovered_item(o, inv, layout, 540, 235);
  const auto worn = hovered_item(o, inv, layout, 500, 60);
  ASSERT_TRUE(small && large && worn);
  EXPECT_EQ(large->slot, 14) << "any of its cells";
  EXPECT_FLOAT_EQ(hover_anchor_x(*small, layout), 475);
  EXPECT_FLOAT_EQ(hover_anchor_x(*large, layout), 505);
  EXPECT_FLOAT_EQ(hover_anchor_x(*worn, layout), 488);
  EXPECT_EQ(worn->location, 0);
  EXPECT_FALSE(hovered_item(o, inv, layout, 300, 300));
}

TEST(ItemHover, NothingShowsWhileHeldUnderTheMapOrUnderAFloatingWindow) {
  orv::test::LogCapture log;
  HoverRig t;
  t.inv().items[12] = hover_item(14, 7, 5);
  t.pointer(475, 210);
  t.frame();
  ASSERT_EQ(t.node().display, engine::Display::Flex);
  t.open().held = {true, kOwnInventory, 12};
  t.frame();
  EXPECT_EQ(t.node().display, engine::Display::None);
  t.open().held.held = false;
  t.panes().open("map", 0, 0, 0, 0);
  t.frame();
  EXPECT_EQ(t.node().display, engine::Display::None);
  t.panes().close("map");
  t.panes().open("msgbox", 400, 150, 200, 100);
  t.frame();
  t.frame();
  EXPECT_EQ(t.node().display, engine::Display::None);
  EXPECT_EQ(log.count("windows: item hover blocked, a floating window covers the pointer"), 1) << "once while it lasts";
  t.panes().close("msgbox");
  t.frame();
  EXPECT_EQ(t.node().display, engine::Display::Flex);
}

TEST(ItemHover, ASkillRowQuotesTheSkillsManaCost) {
  skills::Skills table;
  table.records.resize(25);
  table.records[24] = {.name = "Triple Shot", .figure = 7, .mana = 5};
  table.records[3] = {.name = "", .figure = 9, .mana = 9};
  EXPECT_EQ(skill_figure(table, 24), 5);
  EXPECT_EQ(skill_figure(table, 3), 0) << "a record without a name";
  EXPECT_EQ(skill_figure(table, 62), 0) << "past the table";

  HoverRig t;
  t.world().insert_resource(table);
  items::Item bow = hover_item(4, 0, 20);  // a bow of the triple shot
  bow.skill = true;
  t.inv().items[12] = bow;
  t.pointer(475, 210);
  t.frame();
  const auto lines = t.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Triple Shot skill (Mana: 5)"), lines.end());
}

TEST(ItemHover, RepairModeShowsThePriceAndDurabilityAroundTheHeadingPotionsOnlyTheHeading) {
  const items::Item potion = hover_item(14, 7, 5);
  std::vector<std::string> texts;
  for (const auto& l : repair_lines(potion, true)) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "", inventory::item_heading(potion).text, "", ""}));

  const auto sword = repair_lines(hover_item(0, 0, 10), false);
  ASSERT_EQ(sword.size(), 7u);
  EXPECT_EQ(sword[1].text.rfind("Repair cost: ", 0), 0u) << sword[1].text;
  EXPECT_EQ(sword[1].bold, 1);
  EXPECT_EQ(sword[5].text, "Durability: [10/20]");
}

TEST(ItemHover, PricesTheWindowAsks) {
  items::Item it = hover_item(0, 0, 10);
  Open o;
  o.side = SideWindow{.name = "shop"};
  o.side->npc_prices[{0, 0, 0}] = 700;
  WindowGrid goods = *make_window_grid(kNpcGoodsGrid, 0, 0, 8, 8);
  goods.prices[3] = 900;
  HoveredItem own{it, {}, 12, nullptr, 0, std::nullopt};
  HoveredItem sold{it, {}, 3, &goods, 6, 900};
  HoveredItem unpriced{it, {}, 4, &goods, 6, std::nullopt};
  const PriceFacts facts{0, 3, false};
  struct Case {
    const HoveredItem* h;
    bool shop;
    PriceFacts facts;
    std::int32_t kind;
    std::uint32_t amount, extra;
  } cases[] = {
      {&own, true, facts, 2, 1, 700},        // the shop buys it: its price list's price
      {&sold, true, facts, 1, 900, 3},       // the shop sells it: the slot's price and the tax
      {&unpriced, true, facts, 0, 0, 3},     // the shop's own price
      {&sold, false, facts, 3, 900, 2},      // a personal store on map 0: jewels of the second kind
      {&sold, false, {2, 3, false}, 3, 900, 1},
      {&sold, false, {5, 3, false}, 3, 900, 0},
      {&sold, false, {0, 3, true}, 3, 900, 0},  // every store sells for pelk
      {&own, false, facts, -1, 0, 0},
  };
  for (const Case& c : cases) {
    Open window = o;
    if (!c.shop) window.side->name = "purchase";
    const inventory::PriceMode m = hover_price_mode(window, *c.h, c.facts);
    EXPECT_EQ((std::tuple{m.kind, m.amount, m.extra}), (std::tuple{c.kind, c.amount, c.extra}))
        << "slot " << int(c.h->slot) << " shop " << c.shop << " map " << c.facts.map;
  }
  o.side->npc_prices.clear();
  EXPECT_EQ(hover_price_mode(o, own, facts).amount, 0u) << "no price listed";
}

TEST(ItemHover, ALargeItemInAGridShowsItsTooltipOnlyFromItsOwnSlot) {
  HoverRig t;
  WindowGrid vault = *make_window_grid(kVaultGrid, 15, 36, 8, 15, 120);
  vault.items[3] = hover_item(7, 0, 10);  // 2 x 2 over slots 3, 4, 11 and 12: cell 3 at (335, 36)
  t.open().side = SideWindow{.name = "vault", .grids = {vault}};
  struct Case {
    float x, y;
    bool shown;
  } cases[] = {{340, 40, true}, {360, 40, false}, {340, 60, false}, {360, 60, false}, {340, 40, true}};
  for (const Case& c : cases) {
    t.pointer(c.x, c.y);
    t.frame();
    EXPECT_EQ(t.node().display, c.shown ? engine::Display::Flex : engine::Display::None) << c.x << "," << c.y;
  }
}

TEST(ItemHover, APetInTheVaultIsAskedForAndTheLookUpSpotFollowsTheItem) {
  orv::test::TempDir data;
  data.write("Local/item_names.txt", "13 4 Dark Horse\n");
  items::set_item_name_table(items::load_item_name_table(data.path()));
  HoverRig t;
  WindowGrid vault = *make_window_grid(kVaultGrid, 15, 36, 8, 15, 120);
  vault.items[3] = hover_item(13, 4, 255);  // a horse: cell 3 at (335, 36), the vault column at 260
  t.open().side = SideWindow{.name = "vault", .grids = {vault}};
  t.pointer(340, 40);
  t.frame();
  EXPECT_EQ(t.world().resource<pet::Pets>().ask, (pet::PetAsk{1, 1, 1, 123})) << "active, horse, vault, its wire slot";
  const web::Under& under = t.world().resource<web::Under>();
  ASSERT_NE(under.find("item"), nullptr);
  EXPECT_EQ(under.find("item")->rect, (web::SpotRect{335, 36, 355, 56}));
  EXPECT_EQ(under.find("item")->label, "Dark Horse") << "the kind's name";
  // A kind without a definition, or whose definition has no name, is labelled "Item".
  for (const auto& [group, index] : {std::pair{12, 73}, std::pair{13, 8}}) {
    SCOPED_TRACE(index);
    t.open().side->grids[0].items[3] = hover_item(static_cast<std::uint8_t>(group), static_cast<std::uint16_t>(index), 255);
    t.frame();
    ASSERT_NE(t.world().resource<web::Under>().find("item"), nullptr);
    EXPECT_EQ(t.world().resource<web::Under>().find("item")->label, "Item");
  }
  items::set_item_name_table({});
  t.open().side->grids[0].items[3] = hover_item(13, 4, 255);
  t.open().held = {true, kVaultGrid, 3};
  t.frame();
  EXPECT_EQ(t.world().resource<web::Under>().find("item"), nullptr) << "no spot while an item is held";
  EXPECT_EQ(t.world().resource<pet::Pets>().ask.set, 0) << "the request is no longer active";
}

}  // namespace
