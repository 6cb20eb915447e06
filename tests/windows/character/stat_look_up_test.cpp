// The character window's look-up spots: the command row only for its class, the docked spots
// growing with the slot, the figure lines' own guides, and the hot spot under the pointer.
#include "web/under.hpp"
#include "windows/character/stat_look_up.hpp"
#include "windows/panels/panel_rig.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// The floating character window with its left edge at x. The spots come back in canvas
// coordinates, which is why the tests add their offsets to the same 450.
DockLayout floating_at(float x) {
  DockLayout d;
  d.character = {true, x};
  return d;
}

// The stats panel fills x0 to x1 and a bag 100 wide sits to its right, so a test changes the
// slot's width through x1 alone.
DockLayout docked_stats(float x0, float x1) {
  DockLayout d;
  d.kind = kNoTradingKind;
  d.slots[0] = {Spot::stats(), PanelRect{x0, 0, x1, 429}, 0, 0};
  d.slots[1] = {Spot::bag(), PanelRect{x1, 0, x1 + 100, 429}, 0, 0};
  return d;
}

TEST(StatLookUp, TheCommandRowIsTheFifthClasssOnly) {
  auto commands = [](const std::vector<StatSpot>& spots) {
    // Counted by target rather than searched for, so a row listed twice would fail as well.
    return std::count_if(spots.begin(), spots.end(), [](const StatSpot& s) { return s.target == "guide-command.html"; });
  };
  EXPECT_EQ(commands(stat_look_up_spots(floating_at(450), 5)), 1);
  EXPECT_EQ(commands(stat_look_up_spots(floating_at(450), 2)), 0);
  EXPECT_EQ(commands(stat_look_up_spots(docked_stats(0, 640), 5)), 1);
  EXPECT_TRUE(stat_look_up_spots(DockLayout{}, 1).empty()) << "no character window";
}

TEST(StatLookUp, LinesAndTheirGuides) {
  const std::vector<StatSpot> spots = stat_look_up_spots(floating_at(450), 1);
  // The vitality row at y 240, its first figure line 24 below.
  const auto hp = stat_spot_at(spots, 450 + 25, 240 + 24 + 3);
  ASSERT_TRUE(hp);
  EXPECT_EQ(hp->label, "HP");
  EXPECT_EQ(hp->target, "guide-health-mana-and-ag.html");
  const auto row = stat_spot_at(spots, 450 + 20, 245);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->target, "guide-vitality.html");
  EXPECT_EQ(stat_spot_at(spots, 450 + 30, 60)->label, "windows.level");
  EXPECT_FALSE(stat_spot_at(spots, 10, 10));
}

TEST(StatLookUp, DockedSpotsScaleWithTheSlot) {
  const std::vector<StatSpot> narrow = stat_look_up_spots(docked_stats(0, 290), 1);
  const std::vector<StatSpot> wide = stat_look_up_spots(docked_stats(0, 552), 1);
  ASSERT_EQ(narrow.size(), wide.size());
  const float s1 = narrow[0].rect.x1 - narrow[0].rect.x0, s2 = wide[0].rect.x1 - wide[0].rect.x0;
  // A slot 290 wide gives the first spot a width of 90, the base for the ratio below.
  EXPECT_NEAR(s1, 90.0f, 1e-3);
  EXPECT_GT(s2, s1) << "a wider slot grows the spots";
  // The first spot's growth is the yardstick: every other spot must widen by the same factor, so
  // none keeps a fixed width.
  for (std::size_t i = 0; i < narrow.size(); ++i)
    EXPECT_NEAR((wide[i].rect.x1 - wide[i].rect.x0) / (narrow[i].rect.x1 - narrow[i].rect.x0), s2 / s1, 1e-3);
}

TEST(StatLookUp, TheSpotUnderThePointerIsPut) {
  windows_test::PanelRig t;
  t.open().character_open = true;
  // The same point as the level line in the test above, now reached through a running frame.
  t.pointer(450 + 30, 60);
  t.frame();
  const auto* under = t.world().get_resource<orv::web::Under>();
  ASSERT_TRUE(under);
  ASSERT_NE(under->find("stat"), nullptr);
  EXPECT_EQ(under->find("stat")->target, orv::web::WikiTarget{orv::web::GuidePage{"guide-experience.html#exp-needed-for-each-level"}});
  EXPECT_FALSE(under->find("stat")->label.empty()) << "the look-up's hint names it";
  // Leaving the window has to remove the entry, or the look-up would still offer the last spot.
  t.pointer(100, 100);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::web::Under>().find("stat"), nullptr);
}

}  // namespace
