// The look-up's spots of the docked columns: the inventory's buttons and pelk row by the hero's
// level and the side window, the vault's and a repairing shop's rows, and the frame's put.
#include "panel_rig.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"
#include "windows/panels/dock_spots.hpp"
#include "windows_core/dock_layout.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace orv::windows;

// Checks which label, target and rectangle dock_spot_at gives for a pointer position, from the
// open windows and the hero's level. The look-ups go mostly through label_at, which reduces a spot
// to its label, so that no spot compares as nullopt. Positions are offsets from the column edges
// that dock_slots works out from the same window state. The last test runs whole frames in the
// panel rig instead and reads the spot from the world's Under resource.
Open with_side(std::string name) {
  Open open;
  open.inventory_open = true;
  SideWindow side;
  side.name = std::move(name);
  open.side = std::move(side);
  return open;
}

std::optional<std::string> label_at(const Open& open, std::uint16_t level, float x, float y) {
  const auto spot = dock_spot_at(open, level, {x, y});
  return spot ? std::optional(spot->label) : std::nullopt;
}

TEST(DockSpots, InventoryRowsFollowTheLevelAndTheSideWindow) {
  Open bag;
  bag.inventory_open = true;
  const float x0 = dock_slots(bag).inventory.x;
  Open store = with_side("store");
  Open shop = with_side("shop");
  // The cases add dx to the one x0 measured with the bag alone, so a shop beside it must not shift
  // the inventory's column, or the shop's cases would probe the wrong place.
  ASSERT_EQ(dock_slots(shop).inventory.x, x0);
  struct Case {
    const Open* open;
    std::uint16_t level;
    float dx, y;
    std::optional<std::string> label;
  };
  // dx counts from the column's left edge, while y is absolute. The pelk row spans dx 11 to 181
  // with both ends inside, so 182 is the first miss. The level limits are probed from both sides:
  // 49 and 50 for repair, 5 and 6 for the personal store.
  const Case cases[] = {
      {&bag, 1, 11, 364, "Pelk"},              // the corner is inside
      {&bag, 1, 181, 390, "Pelk"},             // and the far corner
      {&bag, 1, 182, 377, std::nullopt},
      {&bag, 1, 130, 400, "Expanded Inventory"},
      {&bag, 49, 60, 400, std::nullopt},       // repair from level 50
      {&bag, 50, 60, 400, "Repair"},
      {&shop, 60, 60, 400, std::nullopt},      // not beside an NPC's window
      {&bag, 5, 100, 400, std::nullopt},       // the personal store from level 6
      {&bag, 6, 100, 400, "Personal store"},
      {&store, 6, 100, 400, "Personal store"}, // beside its own store window too
      {&shop, 60, 100, 400, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(label_at(*c.open, c.level, x0 + c.dx, c.y), c.label) << "level " << c.level << " at +" << c.dx << "," << c.y;
  const auto pelk = dock_spot_at(bag, 1, {x0 + 20, 370});
  ASSERT_TRUE(pelk);
  EXPECT_EQ(pelk->target, orv::web::WikiTarget{orv::web::GuidePage{"guide-pelk.html"}});
  EXPECT_EQ(pelk->rect, (orv::web::SpotRect{x0 + 11, 364, x0 + 181, 390}));
}

TEST(DockSpots, TheVaultAndARepairingShopHaveRowsOfTheirOwn) {
  Open vault = with_side("vault");
  const DockLayout layout = dock_slots(vault);
  ASSERT_TRUE(layout.trading.present);
  const float x1 = layout.trading.x, x0 = layout.inventory.x;
  EXPECT_EQ(label_at(vault, 1, x1 + 20, 350), "Vault pelk");
  EXPECT_EQ(label_at(vault, 1, x1 + 20, 400), "Deposit");
  EXPECT_EQ(label_at(vault, 1, x1 + 60, 400), "Withdraw");
  EXPECT_EQ(label_at(vault, 1, x1 + 100, 400), "Lock");
  EXPECT_EQ(label_at(vault, 1, x1 + 130, 400), std::nullopt) << "the Expanded Vault's row needs the vault to have one";
  vault.side->parked = *make_window_grid(kExpandedVaultGrid, 0, 0, 8, 4);
  EXPECT_EQ(label_at(vault, 1, x1 + 130, 400), "Expanded Vault") << "hidden, its button still stands there";
  // The parked grid is cleared first, so that the one pushed into the shown grids has to bring the
  // button by itself.
  vault.side->parked.reset();
  vault.side->grids.push_back(*make_window_grid(kExpandedVaultGrid, 0, 0, 8, 4));
  EXPECT_EQ(label_at(vault, 1, x1 + 130, 400), "Expanded Vault");
  EXPECT_EQ(label_at(vault, 1, x0 + 20, 370), "Pelk") << "the inventory's own rows beside the vault";

  Open shop = with_side("shop");
  const float xs = dock_slots(shop).trading.x;
  EXPECT_EQ(label_at(shop, 1, xs + 20, 360), std::nullopt) << "a shop that does not repair";
  // This flag alone turns the row on: the point at +20, 360 gave nothing just before and gives a
  // label now.
  shop.side->npc_repairs = true;
  EXPECT_EQ(label_at(shop, 1, xs + 60, 400), "Repair");
  EXPECT_EQ(label_at(shop, 1, xs + 100, 400), "Repair all");
  EXPECT_EQ(label_at(shop, 1, xs + 20, 360), "Repair all");
  // The same offset is "Deposit" beside the vault, so a trade window must not inherit the vault's
  // row.
  EXPECT_EQ(label_at(with_side("trade"), 1, dock_slots(with_side("trade")).trading.x + 20, 400), std::nullopt);
}

TEST(DockSpots, TheFramePutsTheSpotOnlyWhileTheLookUpIsArmed) {
  windows_test::PanelRig t;
  t.open().inventory_open = true;
  t.frame();
  const float x0 = dock_slots(t.open()).inventory.x;
  t.pointer(x0 + 20, 370);
  t.frame();
  const auto* under = t.world().get_resource<orv::web::Under>();
  // Under may be absent altogether or present without a "dock" entry; both count as no spot.
  EXPECT_TRUE(!under || !under->find("dock")) << "not without the look-up";
  // The pointer stays where it was, so the armed look-up is the only change between this frame and
  // the one before.
  t.world().insert_resource(orv::web::Lookup{true});
  t.frame();
  ASSERT_NE(t.world().resource<orv::web::Under>().last(), nullptr);
  EXPECT_EQ(t.world().resource<orv::web::Under>().last()->label, "Pelk");
  // Off the columns the old entry has to go within one frame, or the look-up would still answer
  // for the pelk row.
  t.pointer(100, 100);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::web::Under>().find("dock"), nullptr);
}

}  // namespace
