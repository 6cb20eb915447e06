// Monsters' last known health: from hit notices, kept across leaving and re-entering view,
// forgotten on a creation record, a death, a 255 notice or a map switch.
#include "engine/core/app.hpp"
#include "hud/hud_types.hpp"
#include "hud/targets/target_health.hpp"
#include "net/events.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace orv;

struct HealthRig {
  engine::App app;
  HealthRig() { hud::add_target_health_systems(app); }
  engine::World& w() { return app.world(); }
  void frame(std::vector<net::NetEvent> events) {
    for (auto& e : events) w().write(std::move(e));
    app.update();
  }
  std::optional<int> health(std::uint16_t id) {
    const auto& known = w().resource<hud::TargetHealth>().health;
    const auto it = known.find(id);
    return it == known.end() ? std::nullopt : std::optional<int>(it->second);
  }
};

// A hit notice: id little-endian in bytes 4..5 (the top bit of byte 5 dropped), health at 6.
net::NetEvent hit_notice(std::uint8_t lo, std::uint8_t hi, std::uint8_t health) {
  return net::Raw{{0xC1, 7, 0x1E, 0, lo, hi, health}};
}
// Monsters in view (C2 .. .. 13) or a summon (1F): ten-byte records with a big-endian id.
net::NetEvent view(std::uint8_t code, std::vector<std::pair<std::uint8_t, std::uint8_t>> ids, std::uint8_t count) {
  std::vector<std::uint8_t> p{0xC2, 0, 0, code, count};
  for (auto [hi, lo] : ids) {
    p.insert(p.end(), {hi, lo});
    p.resize(p.size() + 8, 0);
  }
  return net::Raw{p};
}

TEST(TargetHealth, PercentOfTheHealthByte) {
  EXPECT_EQ(hud::health_percent(250), 100u);
  EXPECT_EQ(hud::health_percent(125), 50u);
  EXPECT_EQ(hud::health_percent(1), 0u);
  EXPECT_EQ(hud::health_percent(255), 102u);
}

TEST(TargetHealth, HitNoticesStoreItAndUnknownRemovesIt) {
  HealthRig t;
  t.frame({hit_notice(0x34, 0x82, 125), hit_notice(0x10, 0x00, 250), net::Raw{{0xC1, 6, 0x1E, 0, 0x11, 0}}});
  EXPECT_EQ(t.health(0x0234), 125) << "little-endian, bit 7 of the high byte dropped";
  EXPECT_EQ(t.health(0x0010), 250);
  EXPECT_EQ(t.health(0x0011), std::nullopt) << "a packet under 7 bytes";
  t.frame({hit_notice(0x34, 0x02, 255)});
  EXPECT_EQ(t.health(0x0234), std::nullopt);
}

TEST(TargetHealth, KeptBackInViewForgottenOnCreationDeathAndMapSwitch) {
  HealthRig t;
  t.frame({hit_notice(0x34, 0x02, 100), hit_notice(0x35, 0x02, 90), hit_notice(0x36, 0x02, 80)});
  t.frame({net::OutOfView{{0x0234}}, view(0x13, {{0x02, 0x34}, {0x82, 0x35}}, 2)});
  EXPECT_EQ(t.health(0x0234), 100) << "back in view keeps the value";
  EXPECT_EQ(t.health(0x0235), std::nullopt) << "big-endian id; bit 7 marks a creation";
  t.frame({view(0x1F, {{0x02, 0x34}, {0x82, 0x36}}, 3)});
  EXPECT_EQ(t.health(0x0236), 80) << "a summon packet touches its first record only";

  t.frame({net::Killed{std::nullopt, 0x0236}, net::Killed{std::uint16_t{0x0234}, 512}});
  EXPECT_EQ(t.health(0x0236), 80) << "the hero's death removes nothing";
  EXPECT_EQ(t.health(0x0234), std::nullopt);

  t.w().write(world::MapSwitched{});
  t.frame({hit_notice(0x40, 0x00, 7)});
  EXPECT_EQ(t.health(0x0236), std::nullopt) << "the map switch empties the memory first";
  EXPECT_EQ(t.health(0x0040), 7) << "then the same frame's notice is stored";
}

TEST(TargetHealth, ARecordPastThePacketsEndIsSkipped) {
  HealthRig t;
  t.frame({hit_notice(0x34, 0x02, 100)});
  std::vector<std::uint8_t> p{0xC2, 0, 0, 0x13, 3, 0x02, 0x01};  // one short record, count 3
  p.resize(15, 0);
  p.push_back(0x82);  // the second record's first byte only: skipped
  t.frame({net::Raw{p}});
  EXPECT_EQ(t.health(0x0234), 100);
}

}  // namespace
