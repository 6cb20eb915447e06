// The worn-set summary, and the set tooltip over the shown equipment's strip.
#include "canvas/canvas.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "items/item_sets.hpp"
#include "screen/screen.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows/character/set_tooltip.hpp"
#include "windows/character/worn_sets.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/components.hpp"
#include "windows_core/open.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace orv;
using testing::ElementsAre;

// Two sets: "Alpha" (set 1) whose kinds are (7, 1) and (8, 1), "Beta" (set 2) for (9, 1) alone.
items::ItemSets two_sets() {
  items::ItemSets sets;
  // The table is indexed straight by the kind key, so it must reach one past the key of (15, 511),
  // the largest kind looked up here. Entries left at {0, 0} name set 0, which gets no record below
  // and so stands for no set.
  sets.types.resize(items::item_kind_key(15, 511) + 1, {0, 0});
  sets.types[items::item_kind_key(7, 1)] = {1, 0};
  sets.types[items::item_kind_key(8, 1)] = {1, 0};
  sets.types[items::item_kind_key(9, 1)] = {2, 0};
  // Set numbers start at 1, so two sets need three entries, with entry 0 left as a default.
  sets.sets.resize(3);
  sets.sets[1].name = "Alpha";
  // A pair is an option number and its value: {4, 10} comes back from the tooltip as "Strength
  // +10", and {5, 20} from the full-set list as "Agility +20".
  sets.sets[1].tiers[0] = {{4, 10}};
  sets.sets[1].full = {{5, 20}};
  sets.sets[1].pieces = 2;
  sets.sets[2].name = "Beta";
  sets.sets[2].pieces = 1;
  return sets;
}

// The index is fixed at 1 to match the kinds in the table, so the group alone picks the set: 7 or
// 8 gives Alpha, 9 gives Beta. The durability must stay above 0, since the summary does not count
// a worn-out piece.
items::Item piece(std::uint8_t group) {
  items::Item item;
  item.group = group;
  item.index = 1;
  item.durability = 10;
  item.ancient_set = 1;
  return item;
}

// The playing screen with Alpha complete (gloves and boots) and a single Beta piece (pants), so
// exactly one set qualifies until a test changes the tables or the equipment.
struct SetTooltipWorld : toolkit_test::Toolkit {
  items::ItemSets sets = two_sets();
  engine::Entity panel{};
  SetTooltipWorld() : Toolkit(false) {
    app.add_plugins(windows::WindowsPlugin{});
    // The resource keeps a pointer to this fixture's own tables. That is why a test can edit
    // t.sets after construction and the tooltip follows, and why the fixture must stay where it is
    // while the world runs.
    world().insert_resource(windows::SetTables{&sets});
    world().resource_mut<windows::Open>().inventory_open = true;  // docked at 450
    inventory::Inventory inv;
    inv.items[item_info::slot::kGloves] = piece(7);
    inv.items[item_info::slot::kBoots] = piece(8);
    inv.items[item_info::slot::kPants] = piece(9);
    world().insert_resource(inv);
    go(screen::Screen::Playing);
    // Looked up after the change to the playing screen, because front() needs a SetTip entity to
    // exist already.
    panel = with<windows::SetTip>().front();
  }
  engine::Display display() { return world().get<engine::Node>(panel)->display; }
  // Reads the children in their order, top line first, and gives an empty list while the panel has
  // no children. Every child is expected to carry a Text.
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
  t.world().resource_mut<windows::Open>().held = {true, 0, 5};  // the worn gloves
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
  // The pointer has not moved, so the flag alone is cleared here and the next hiding can come only
  // from the new pointer position.
  t.world().resource_mut<windows::Open>().held.held = false;
  // One below the strip's lower edge: y 36 hides the panel, while y 35 in the next step still
  // shows it.
  t.pointer(500, 36);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
  t.pointer(545, 35);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::Flex) << "the zone's edges count";
}

TEST(SetTooltip, EachWornSetHasItsHeaderAndItsOwnOptionLines) {
  SetTooltipWorld t;
  t.sets.types[items::item_kind_key(10, 1)] = {2, 0};  // a second kind of Beta
  // The value differs from Alpha's 10, so "Strength +5" and "Strength +10" tell whose option line
  // is whose.
  t.sets.sets[2].tiers[0] = {{4, 5}};
  t.sets.sets[2].pieces = 2;
  // Helm and pants now make two Beta pieces, and the helm's slot comes before Alpha's gloves.
  t.world().resource_mut<inventory::Inventory>().items[item_info::slot::kHelm] = piece(10);
  t.pointer(500, 30);
  t.frame();
  t.frame();
  ASSERT_EQ(t.display(), engine::Display::Flex);
  const std::vector<std::string> lines = t.lines();
  // Gives the position of the first equal line, or lines.size() when there is none. The two
  // ASSERT_LT checks on the headers rule out that second case before positions are compared.
  const auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
  ASSERT_LT(at("Beta Set"), static_cast<std::ptrdiff_t>(lines.size()));
  ASSERT_LT(at("Alpha Set"), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(at("Beta Set"), at("Strength +5")) << "Beta's helm comes first in slot order";
  EXPECT_LT(at("Strength +5"), at("Alpha Set"));
  EXPECT_LT(at("Alpha Set"), at("Strength +10"));
  EXPECT_LT(at("Strength +10"), at("Agility +20"));
}

TEST(SetTooltip, InTheOptimizedLayoutTheStripIsOverTheEquipmentPanel) {
  SetTooltipWorld t;
  // The tooltip alone, against a docked layout set here (the window's layout system would put it
  // back to the original one on this desktop-sized window).
  auto tip_at = [&](float x, float y) {
    t.pointer(x, y);
    t.world().run_system(windows::show_set_tooltip);
    t.world().flush();
    return t.display() == engine::Display::Flex;
  };
  windows::Open& open = t.world().resource_mut<windows::Open>();
  open.dock.docked = true;
  // The panels meet at x 352, which puts their centres at (64 + 352) / 2 = 208 and (352 + 640) / 2
  // = 496.
  open.dock.panels = {windows::PanelRect{64, 0, 352, 429}, windows::PanelRect{352, 0, 640, 429}};
  open.dock.cell = 34;
  // The bag on the left, the equipment on the right: the strip is 94 wide about x 496.
  open.dock.slots = {windows::Spot::bag(), windows::Spot::equip()};
  struct Case {
    float x, y;
    bool shown;
  };
  // The strip reaches 47 to either side of 496, so 449 and 543 are its inclusive edges and 448 is
  // just outside. The last point is the centre of the bag's panel, which has no strip.
  for (const Case& c : {Case{496, 30, true}, Case{449, 23.5f, true}, Case{543, 35, true}, Case{448, 30, false},
                        Case{496, 22, false}, Case{208, 30, false}})
    EXPECT_EQ(tip_at(c.x, c.y), c.shown) << c.x << ", " << c.y;
  ASSERT_TRUE(tip_at(496, 30));
  EXPECT_EQ(t.world().get<engine::Node>(t.panel)->top, engine::Val::px(40)) << "the preferred top";

  // The equipment on the left instead: the strip follows it.
  t.world().resource_mut<windows::Open>().dock.slots = {windows::Spot::equip(), windows::Spot::bag()};
  // With the slots swapped, the two panel centres trade their answers.
  EXPECT_TRUE(tip_at(208, 30));
  EXPECT_FALSE(tip_at(496, 30));
}

TEST(WornSetSummary, SetsInTheOrderFirstMetEachWithItsFirstWornPiece) {
  items::ItemSets sets = two_sets();
  sets.types[items::item_kind_key(10, 1)] = {2, 0};  // a second kind of Beta
  item_info::Equipment worn{};
  items::Item broken = piece(9);
  broken.durability = 0;  // not counted, yet the set's first piece
  worn[item_info::slot::kHelm] = broken;
  worn[item_info::slot::kArmour] = piece(9);
  worn[item_info::slot::kPants] = piece(10);
  worn[item_info::slot::kGloves] = piece(7);
  worn[item_info::slot::kBoots] = piece(8);
  const std::vector<windows::WornSetEntry> summary = windows::worn_set_summary(worn, sets);
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary[0].set, 2) << "Beta's pieces come first in slot order";
  // The record points into the caller's tables and is no copy, so the tables must outlive the
  // summary.
  EXPECT_EQ(summary[0].record, &sets.sets[2]);
  EXPECT_EQ(summary[0].item, broken) << "the lowest slot's piece, worn out or not";
  EXPECT_EQ(summary[1].set, 1);
  EXPECT_EQ(summary[1].item, piece(7));

  // The pants are now Beta's one counted piece, as the helm has durability 0. Beta drops out and
  // Alpha is the entry that remains.
  worn[item_info::slot::kArmour].reset();
  EXPECT_EQ(windows::worn_set_summary(worn, sets).size(), 1u) << "one counted piece of Beta is not a set";
}

TEST(SetTooltip, OnePieceOfASetShowsNothing) {
  SetTooltipWorld t;
  // This leaves one piece of Alpha and one of Beta. The pointer is on the same point that shows
  // the panel in the first test, so the missing set is what keeps it hidden.
  t.world().resource_mut<inventory::Inventory>().items.erase(item_info::slot::kBoots);
  t.pointer(500, 30);
  t.frame();
  EXPECT_EQ(t.display(), engine::Display::None);
}

}  // namespace
