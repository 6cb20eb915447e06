// The voyage banner over the ship's map switch, and the warp gate's fixed numbers.
#include "engine/core/time.hpp"
#include "ui/toolkit_fixture.hpp"
#include "voyage/voyage.hpp"
#include "warps/warps.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

namespace {

// The terrain map goes in before the Playing screen, so 83 is the first map the plugin sees there.
// Each call of map() is one switch followed by one frame.
struct VoyageRig : toolkit_test::Toolkit {
  VoyageRig() : Toolkit(false) {
    app.add_plugins(orv::voyage::VoyagePlugin{});
    orv::world::TerrainMap seravond;
    seravond.record.map = 83;  // logged in on Seravond
    world().insert_resource(std::move(seravond));
    go(orv::screen::Screen::Playing);
  }
  void map(std::uint16_t m) {
    world().resource_mut<orv::world::TerrainMap>().record.map = m;
    frame();
  }
  std::size_t banners() { return with<orv::voyage::Voyage>().size(); }
};

TEST(Voyage, OnlyTheDirectSwitchBetweenTheHarboursShowsTheBanner) {
  VoyageRig t;
  EXPECT_EQ(t.banners(), 0u) << "the first map shows nothing";
  t.map(0);
  EXPECT_EQ(t.banners(), 1u);
  t.map(2);
  t.map(83);
  EXPECT_EQ(t.banners(), 1u) << "0 -> 2 -> 83 is no voyage";
  t.map(0);
  t.map(83);
  // The total is 3 because the first banner is still there: the few frames run so far stay below
  // its 2.6 s.
  EXPECT_EQ(t.banners(), 3u) << "two quick switches: two banners, each fading on its own";
}

TEST(Voyage, TheBannerFadesOnClampedTime) {
  // The samples fit a straight fall from 1 at 2.0 s to 0 at 2.6 s, with half left at 2.3 s. Past
  // the end the value stays at exactly 0 and does not go negative.
  EXPECT_EQ(orv::voyage::banner_alpha(1.9f), 1.0f);
  EXPECT_NEAR(orv::voyage::banner_alpha(2.3f), 0.5f, 1e-5f);
  EXPECT_NEAR(orv::voyage::banner_alpha(2.6f), 0.0f, 1e-5f);
  EXPECT_EQ(orv::voyage::banner_alpha(2.7f), 0.0f);
  VoyageRig t;
  t.map(0);
  t.frame();
  const auto banner = t.with<orv::voyage::Voyage>();
  ASSERT_EQ(banner.size(), 1u);
  const float before = t.world().get<orv::voyage::Voyage>(banner[0])->age;
  t.world().insert_resource(engine::TimeUpdateStrategy{1.0});
  t.frame();
  EXPECT_NEAR(t.world().get<orv::voyage::Voyage>(banner[0])->age - before, 0.05f, 1e-5f) << "a stalled frame of 1 s counts 0.05 s";
  // 60 frames of at most 0.05 s add up to 3 s, past the banner's end.
  for (int i = 0; i < 60; ++i) t.frame();
  EXPECT_EQ(t.banners(), 0u) << "gone after 2.6 s of clamped time";
}

// The pairs worked out by hand from the xorshift32 generator seeded with 0x57415250: scale
// floor(50u) / 100 + 1.3 from the first draw, spin floor(80u) / 10 from the second.
TEST(Warps, ThePartNumbersComeFromTheSeededGenerator) {
  const auto n = orv::warps::warp_part_numbers();
  // A scale of 1.56 means floor(50u) was 26, and a spin of 0.3 means floor(80u) was 3. The loop
  // runs over n, so this table needs a row for each pair.
  const float want[4][2] = {{1.56f, 0.3f}, {1.79f, 2.3f}, {1.41f, 3.5f}, {1.71f, 6.5f}};
  for (std::size_t i = 0; i < n.size(); ++i) {
    EXPECT_NEAR(n[i].scale, want[i][0], 1e-5f) << "pair " << i;
    EXPECT_NEAR(n[i].spin, want[i][1], 1e-5f) << "pair " << i;
  }
}

}  // namespace
