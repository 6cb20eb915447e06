// The Stormwolf's lights: which mounts light, the colours of each type, the bolts and thunder
// ribbons with and without the enhanced looks, and the puffs where its feet land.
#include "effects/gear_rig.hpp"
#include "effects/items/stormwolf_lights.hpp"
#include "effects/machinery/fx.hpp"
#include "menu/menu_options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace orv::effects {
namespace {

// Puts a rider and a wolf model side by side, runs the light system for a chosen number of ticks
// and reads what appears. The mount slot of the rider gives the type, which selects the colours,
// and the presence, which can switch the lights off. Flares and ribbons land in the scene's lists,
// bolts and puffs as Fx entities. The wolf's action and frame decide when its feet land.
player::Player wolf_rider(std::uint8_t type, std::uint8_t presence = 0) {
  player::Player p;
  p.worn[player::kWornMount] = player::WornSlot{37, 13, 0, type, presence};
  return p;
}

struct WolfScene {
  gear_test::GearRig rig;
  engine::Entity rider{};
  engine::Entity wolf{};

  // By default the wolf stands 30 units from the rider and has 58 bones, so it is lit; a test
  // changes one of these to see the lights go.
  explicit WolfScene(std::uint8_t type = 0, glm::vec3 wolf_at = {1030, 2000, 0}, std::size_t bones = 58) {
    rider = rig.hero(wolf_rider(type), 10, {1000, 2000, 0});
    wolf = rig.world.spawn(engine::Transform::from_translation(wolf_at), gear_test::animated_of(bones, 0, 3.0f));
  }
  void enhanced(bool on) { rig.world.insert_resource(menu::MenuOptions{.enhanced_looks = on}); }
  std::vector<Fx> fx_of(FxKind kind) {
    std::vector<Fx> out;
    for (auto [e, fx] : rig.world.query<const Fx>()) {
      if (fx.kind() == kind) out.push_back(fx);
    }
    return out;
  }
  void clear() {
    rig.scene().sprites.clear();
    rig.scene().joints.clear();
    // The entities are gathered first and removed afterwards, so the world does not change under
    // the running query.
    std::vector<engine::Entity> gone;
    for (auto [e, fx] : rig.world.query<const Fx>()) gone.push_back(e);
    for (engine::Entity e : gone) rig.world.despawn(e);
  }
};

TEST(Stormwolf, ColoursByType) {
  struct Case {
    std::uint8_t type;
    glm::vec3 bolt, spark, puff;
  };
  const std::vector<Case> cases{
      {0, {0.8f, 0, 0}, {0.5f, 0, 0}, {0, 1, 1}},
      {1, {1, 1, 0.2f}, {0.7f, 0.7f, 0}, {1, 0, 1}},
      {2, {0.1f, 0.1f, 0.8f}, {0, 0, 0.5f}, {1, 1, 0}},
      {3, {0.8f, 0.8f, 0.1f}, {0.5f, 0.5f, 0}, {0, 0, 1}},
      {7, {1, 1, 0.2f}, {0.7f, 0.7f, 0}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    // Type 7 is outside the run of 0 to 3 and gets the same three colours as type 1.
    const StormwolfColours got = stormwolf_colours(c.type);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(got.bolt[i], c.bolt[i], 1e-6f) << int(c.type);
      EXPECT_NEAR(got.spark[i], c.spark[i], 1e-6f) << int(c.type);
      EXPECT_NEAR(got.puff[i], c.puff[i], 1e-6f) << int(c.type);
    }
  }
}

TEST(Stormwolf, BoneFlaresEveryTickEachWithItsPulse) {
  WolfScene s;
  s.rig.frame(light_stormwolves, 3);
  std::vector<float> pulses;
  std::size_t head = 0;
  for (const Sprite& sp : s.rig.scene().sprites) {
    // Lights that are not fixed to a bone are left out of the count.
    if (sp.anchor.tag != Anchor::Tag::Bone) continue;
    EXPECT_EQ(sp.anchor.entity, s.wolf);
    if (sp.anchor.bone == 11) pulses.push_back(sp.colour.r);
    if (sp.anchor.bone == 13) ++head;
  }
  ASSERT_EQ(pulses.size(), 12u) << "four flares on bone 11 for each of three ticks";
  // Bone 13 carries two flares a tick, hence six.
  EXPECT_EQ(head, 6u);
  // The set drops equal values: twelve flares with three different pulses mean that the four of
  // one tick share theirs.
  EXPECT_EQ(std::set<float>(pulses.begin(), pulses.end()).size(), 3u) << "each tick its own pulse";
  // The frame's ticks end at tick 3: a = 0.2 sin(3 x 40 x 0.002).
  EXPECT_NEAR(pulses.back(), 0.9f + 0.2f * std::sin(0.24f), 1e-5f);
}

TEST(Stormwolf, BoltsAndThunderFollowTheEnhancedLooks) {
  for (const bool on : {false, true}) {
    WolfScene s;
    s.enhanced(on);
    std::size_t most = 0;
    std::size_t ribbons = 0;
    // Bolts come at random, so a hundred single ticks are run to reach the largest number. Each is
    // cleared afterwards, so the counts are per tick.
    for (int f = 0; f < 100; ++f) {
      s.rig.frame(light_stormwolves, 1);
      const auto bolts = s.fx_of(FxKind::FlashModel);
      most = std::max(most, bolts.size());
      for (const Fx& b : bolts) EXPECT_EQ(b.life, 12);
      // Six flares of this texture are there on every tick without any bolt; what is left over
      // must match the bolts.
      EXPECT_EQ(s.rig.sprites_named("Effect/flare01.OZJ") - 6, bolts.size()) << "one spark light per bolt";
      ribbons += s.rig.joints_named("Effect/JointThunder01.OZJ");
      for (const Joint& j : s.rig.scene().joints) {
        EXPECT_EQ(j.anchor.tag, Anchor::Tag::Entity);
        EXPECT_EQ(j.anchor.entity, s.wolf);
        EXPECT_EQ(j.life, 3);
      }
      s.clear();
    }
    // The enhanced looks double the most bolts that one tick can bring.
    EXPECT_EQ(most, on ? 4u : 2u);
    EXPECT_EQ(ribbons > 0, on) << "thunder ribbons only with the enhanced looks";
  }
}

// Each case breaks one condition and keeps the others, so a failure points at the condition named.
// The first puts the wolf at exactly 50 units, which is already too far.
TEST(Stormwolf, RidersWithoutAWolfNearGetNothing) {
  struct Case {
    const char* what;
    glm::vec3 wolf_at;
    std::size_t bones;
    std::uint8_t presence;
    bool hidden;
  };
  const std::vector<Case> cases{
      {"50 units away", {1050, 2000, 0}, 58, 0, false},
      {"a model of 57 bones", {1030, 2000, 0}, 57, 0, false},
      {"an empty pet slot", {1030, 2000, 0}, 58, 2, false},
      {"a hidden model", {1030, 2000, 0}, 58, 0, true},
  };
  for (const Case& c : cases) {
    WolfScene s(0, c.wolf_at, c.bones);
    // State 2 empties the slot although the mount item is still written in it.
    s.rig.world.get_mut<player::Player>(s.rider)->worn[player::kWornMount].state = c.presence;
    if (c.hidden) s.rig.world.insert(s.wolf, engine::Visibility::Hidden);
    s.rig.frame(light_stormwolves, 2);
    EXPECT_TRUE(s.rig.scene().sprites.empty()) << c.what;
    EXPECT_TRUE(s.fx_of(FxKind::FlashModel).empty()) << c.what;
  }
}

TEST(Stormwolf, FeetLandWithPuffsOfTheType) {
  struct Case {
    std::size_t action;
    float frame;
    std::size_t puffs;
  };
  // Frames 1.5 and 1.6 of action 1, and 1.2 and 1.0 of action 2, lie on either side of an edge of
  // a landing window. Action 2 has a second landing at frame 5, and action 0 none.
  for (const Case c : {Case{1, 1.5f, 4}, Case{1, 1.6f, 0}, Case{2, 1.2f, 2}, Case{2, 1.0f, 0}, Case{2, 5.0f, 2}, Case{0, 0.0f, 0}}) {
    WolfScene s(2);
    auto* model = s.rig.world.get_mut<assets::Animated>(s.wolf);
    model->action = c.action;
    // The system reads the frame but does not advance it, so both ticks see the same pose and the
    // puffs double: 4 becomes 8.
    model->frame = c.frame;
    s.rig.frame(light_stormwolves, 2);
    const auto puffs = s.fx_of(FxKind::LightningMark);
    ASSERT_EQ(puffs.size(), 2 * c.puffs) << c.action << " " << c.frame << ": every tick while the frame stays";
    for (const Fx& p : puffs) {
      EXPECT_EQ(p.life, 20);
      EXPECT_EQ(p.part.vec3(4), glm::vec3(1.0f));
      // The puff colour of type 2, as in the colour table above.
      EXPECT_EQ(p.part.vec3(16), glm::vec3(1, 1, 0));
      EXPECT_FLOAT_EQ(p.pos.z, 0.0f) << "on the ground";
      EXPECT_GT(p.pos.x, 1030.0f) << "at a foot of the wolf";
    }
  }
}

}  // namespace
}  // namespace orv::effects
