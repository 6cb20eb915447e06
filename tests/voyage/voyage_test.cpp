// The voyage banner over the ship's map switch, and the warp gate's fixed numbers.
#include "engine/core/time.hpp"
#include "ui/toolkit_fixture.hpp"
#include "voyage/voyage.hpp"
#include "warps/warps.hpp"
#include "world/terrain_map.hpp"

#include <gtest/gtest.h>

namespace {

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
  EXPECT_EQ(t.banners(), 3u) << "two quick switches: two banners, each fading on its own";
}

TEST(Voyage, TheBannerFadesOnClampedTime) {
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
  for (int i = 0; i < 60; ++i) t.frame();
  EXPECT_EQ(t.banners(), 0u) << "gone after 2.6 s of clamped time";
}

TEST(Warps, EveryBuildTakesTheSameNumbers) {
  const auto first = orv::warps::warp_part_numbers();
  const auto again = orv::warps::warp_part_numbers();
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].scale, again[i].scale);
    EXPECT_EQ(first[i].spin, again[i].spin);
    EXPECT_GE(first[i].scale, 1.3f);
    EXPECT_LE(first[i].scale, 1.79f + 1e-5f);
    EXPECT_GE(first[i].spin, 0.0f);
    EXPECT_LE(first[i].spin, 7.9f + 1e-5f);
  }
}

}  // namespace
