// The hero's safe flag comes from the map under it: the hero's own-model system reads the tile's
// attribute bit, and the stance, the rider's float, the shadow, the swim line and the seat on
// arrival all follow it.
#include "actors/motion/frame_systems.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/shadow.hpp"
#include "hero_fixture.hpp"
#include "player/hero_model.hpp"
#include "player/stance.hpp"
#include "player_core/hero_look.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;

constexpr Tile kStart{130, 120};

// The hero on `map`, on a safe tile or not, with its model, look and shadow, the own-model system
// before the walking and the shadows after it.
struct OnMap {
  HeroApp app{0.04, kStart};
  OnMap(bool safe, std::uint16_t map) {
    auto& terrain = app.world().resource_mut<orv::world::TerrainMap>();
    terrain.record.map = map;
    terrain.terrain.attributes[static_cast<std::size_t>(kStart.first + 256 * kStart.second)] = safe ? 1 : 0;
    app.world().insert(app.hero, HeroLook{}, orv::assets::Animated{}, orv::assets::Shadow{});
    app.app.add_systems(engine::PreUpdate, own_model);
    app.app.add_systems(engine::PostUpdate, orv::actors::cast_shadows);
  }
  void wear(std::size_t slot, std::uint8_t group, std::uint16_t index) {
    app.player().worn[slot] = WornSlot{index, group, 0, 0, 0};
  }
  const orv::assets::Animated& model() { return *app.world().get<orv::assets::Animated>(app.hero); }
  const orv::assets::Shadow& shadow() { return *app.world().get<orv::assets::Shadow>(app.hero); }
};

TEST(HeroSafeZone, TheTileUnderTheHeroSetsTheFlagTheHerosRulesRead) {
  for (const bool safe : {true, false}) {
    SCOPED_TRACE(safe ? "on a safe tile" : "off the safe zone");

    // A sword in the hand: the town stance on a safe tile, the fighting stance off it.
    OnMap sword(safe, 0);
    sword.wear(0, 0, 0);
    sword.app.frames(3);
    EXPECT_EQ(sword.app.player().in_safe_zone, safe);
    Player as_in_town = sword.app.player();
    as_in_town.in_safe_zone = true;
    Player as_outside = as_in_town;
    as_outside.in_safe_zone = false;
    const StancePair town = hero_stances(as_in_town, 0).stand, field = hero_stances(as_outside, 0).stand;
    ASSERT_NE(town.action, field.action) << "the sword's stances differ in town";
    EXPECT_EQ(sword.model().action, safe ? town.action : field.action);

    // The Horn of Pothrak floats 30 over the ground and hides the shadow outside the safe zone.
    OnMap rider(safe, 0);
    rider.wear(8, 13, 3);
    rider.app.frames(3);
    EXPECT_FLOAT_EQ(rider.app.place().translation.z, safe ? 0.0f : 30.0f);
    EXPECT_EQ(rider.shadow().enabled, safe);
    EXPECT_EQ(rider.shadow().min_alpha, 0.5f);

    // A mount keeps the hero from sitting down outside the safe zone.
    OnMap seat(safe, 0);
    seat.wear(8, 13, 4);
    seat.app.player().operate =
        OperateSpot{SeatKind::Sit, {131, 120}, "seat", 90.0f, orv::player::test::centre_of({131, 120})};
    seat.app.frames(3);
    EXPECT_EQ(seat.app.player().pose.has_value(), safe);
  }
}

TEST(HeroSafeZone, TheSwimLineOnlyOutsideTheSafeZone) {
  for (const bool safe : {true, false}) {
    orv::test::LogCapture log;
    OnMap swim(safe, 7);
    swim.app.frames(3);
    EXPECT_EQ(log.count("(Oshkara swim)"), safe ? 0 : 1) << (safe ? "safe" : "outside");
  }
}

}  // namespace
