/*
 * Runs show_buff_visuals on small worlds and checks the joints, sprites and log lines it leaves
 * behind. A test gives an object a model with a chosen number of bones, writes its effect list
 * into Buffs under its object number, then runs the system with a chosen number of due ticks. The
 * scene keeps its records between runs, so the expected counts are totals over the runs so far.
 * Many cases sit on either side of a bone count, because the visuals depend on which bones the
 * model has.
 */
#include "effects/buffs/buff_systems.hpp"

#include "menu/menu_options.hpp"
#include "orv/models/bmd_model.hpp"
#include "effects/packets_fixture.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace orv::effects {
namespace {

struct VisualWorld : packet_fixture::EffectWorld {
  // A monster of class 3 whose model has `bones` bones (all at the origin).
  engine::Entity body(std::uint16_t number, std::size_t bones, std::size_t action = 0) {
    const auto e = monster(number, 3, {1000.0f, 1000.0f, 0.0f});
    auto model = std::make_shared<bmd::BmdModel>();
    model->bones.resize(bones, bmd::BmdBone{});
    // The charge aura test plays action 72, so the list has to be longer than that.
    model->actions.resize(80);
    assets::Animated a;
    a.model = model;
    a.action = action;
    world.insert(e, std::move(a));
    return e;
  }
  // Replaces the object's whole list. An empty list ends its effects but leaves the entry in the
  // table.
  void set(std::uint32_t number, std::vector<std::uint8_t> list) { world.resource_mut<Buffs>().by_index[number] = std::move(list); }
  // The due ticks are set before the system runs; 0 stands for a frame in which no tick falls.
  void run(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    world.run_system(&show_buff_visuals);
  }
  // The pointers lead into the scene's own list, so use them before the next run or erase, which
  // may move the joints.
  std::vector<const Joint*> joints(JointKind kind) {
    std::vector<const Joint*> out;
    for (const Joint& j : scene().joints) {
      if (j.kind == kind) out.push_back(&j);
    }
    return out;
  }
  std::size_t sprites(std::string_view texture) {
    return static_cast<std::size_t>(std::ranges::count_if(scene().sprites, [&](const Sprite& s) { return s.texture == texture; }));
  }
};

TEST(ShowBuffVisuals, AStunnedModelGetsOneBurstPerStunAndOnlyInFramesWithTicks) {
  VisualWorld w;
  w.body(7, 10);
  w.set(7, {61});
  w.run(0);
  EXPECT_TRUE(w.scene().joints.empty()) << "no tick due, nothing at all";
  w.run();
  w.run(3);
  w.run();
  // Five ticks over three frames still give one burst of three joints, so neither frames nor ticks
  // repeat it.
  ASSERT_EQ(w.joints(JointKind::Circling).size(), 3u);
  EXPECT_EQ(w.joints(JointKind::Circling)[2]->params[2], -20.0f) << "the third circles 20 below the feet";
  // The run with an empty list ends the stun. Without it the second {61} would be the same stun
  // going on, and no new burst would come.
  w.set(7, {});
  w.run();
  w.set(7, {61});
  w.run();
  EXPECT_EQ(w.joints(JointKind::Circling).size(), 6u) << "stunned again, flares again";
}

TEST(ShowBuffVisuals, RingsComeByEffectBytesBoneCountAndTheEnhancedSwitch) {
  struct Case {
    const char* name;
    std::size_t bones;
    std::vector<std::uint8_t> list;
    bool enhanced;
    std::size_t rings;
    float width;
    float swing;
  };
  // 42 and 43 bones are the two sides of the white ring's limit. A single kind gives 5 joints, so
  // both kinds together give 10.
  for (const Case& c : {Case{"white ring needs more than 42 bones", 42, {4}, false, 0, 0, 0},
                        Case{"white ring", 43, {4}, false, 5, 50.0f, 120.0f},
                        Case{"white ring enhanced", 43, {4}, true, 5, 33.0f, 80.0f},
                        Case{"green ring on any model", 10, {2}, false, 5, 20.0f, 120.0f},
                        Case{"effect 1 alone makes no green ring when enhanced", 10, {1}, true, 0, 0, 0},
                        Case{"both rings", 43, {3, 4}, false, 10, 0, 0}}) {
    VisualWorld w;
    menu::MenuOptions options;
    options.enhanced_looks = c.enhanced;
    w.world.insert_resource(options);
    const auto e = w.body(7, c.bones);
    w.set(7, c.list);
    w.run();
    w.run(2);  // a ring that exists is not made again
    const auto rings = w.joints(JointKind::BuffOrbit);
    ASSERT_EQ(rings.size(), c.rings) << c.name;
    // Width 0 marks cases with no look to compare: there are no rings, or two kinds are mixed and
    // the first could be of either.
    if (rings.empty() || c.width == 0.0f) continue;
    EXPECT_EQ(rings[0]->width, c.width) << c.name;
    EXPECT_EQ(rings[0]->params[4], c.swing) << c.name;
    EXPECT_EQ(rings[0]->target, e) << c.name;
    // This parameter carries the object number as a float, which the seed order test uses to tell
    // whose ring it is.
    EXPECT_EQ(rings[0]->params[7], 7.0f) << c.name;
  }
}

TEST(ShowBuffVisuals, RingSeedsAreDrawnInObjectNumberOrder) {
  // Builds the same two objects each time and changes just the order in which their lists are
  // entered. The two results can match only if both worlds start from the same random state.
  const auto seeds_of = [](bool nine_first) {
    VisualWorld w;
    w.body(3, 10);
    w.body(9, 10);
    if (nine_first) w.set(9, {2});
    w.set(3, {2});
    if (!nine_first) w.set(9, {2});
    w.run();
    std::vector<std::pair<float, float>> out;  // (object, seed) in the order made
    for (const Joint* j : w.joints(JointKind::BuffOrbit)) out.emplace_back(j->params[7], j->params[6]);
    return out;
  };
  const auto a = seeds_of(true);
  ASSERT_EQ(a.size(), 10u);
  // Object 3 draws first although the list of 9 was entered before it.
  EXPECT_EQ(a.front().first, 3.0f);
  EXPECT_EQ(a, seeds_of(false));
}

TEST(ShowBuffVisuals, HandGlowsOnEveryTickAtTheHandBonesTheModelHas) {
  // With 30 bones the valid indices end at 29, so of the six bones 33, 42, 36 and 35 drop out and
  // 27 and 26 stay.
  for (const auto& [bones, expected] :
       {std::pair<std::size_t, std::vector<std::uint64_t>>{43, {33, 27, 26, 42, 36, 35}}, {30, {27, 26}}}) {
    VisualWorld w;
    const auto e = w.player(7, {1000.0f, 1000.0f, 0.0f});
    auto model = std::make_shared<bmd::BmdModel>();
    model->bones.resize(bones, bmd::BmdBone{});
    assets::Animated a;
    a.model = model;
    w.world.insert(e, std::move(a));
    w.set(7, {1});
    w.run(3);
    std::vector<std::uint64_t> seen;
    for (const Sprite& s : w.scene().sprites) {
      if (s.texture == "Effect/Shiny02.OZJ") seen.push_back(s.anchor.bone);
    }
    // One frame of three ticks must lay the whole bone sequence three times, in the same order.
    std::vector<std::uint64_t> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), expected.begin(), expected.end());
    EXPECT_EQ(seen, three) << bones << " bones";
  }
}

TEST(ShowBuffVisuals, AMonstersHandsComeFromItsLookClassesModel) {
  // Class 722 looks like class 23, whose model "Monster/Monster17.bmd" holds its hands on 30 and 39.
  VisualWorld w;
  test::LogCapture log;
  const auto e = w.body(7, 40);
  // The body was made as class 3; changing the number afterwards makes the look class decide the
  // hands.
  w.world.get_mut<actors::Actor>(e)->class_number = 722;
  w.set(7, {1});
  w.run();
  w.run();
  std::vector<std::uint64_t> seen;
  for (const Sprite& s : w.scene().sprites) {
    if (s.texture == "Effect/Shiny02.OZJ") seen.push_back(s.anchor.bone);
  }
  // Each hand gives its own bone, then the ones 6 and 7 below it: 30, 24, 23 and 39, 33, 32. The
  // two runs of one tick repeat the six.
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{30, 24, 23, 39, 33, 32, 30, 24, 23, 39, 33, 32}));
  // The glow is logged once although it is placed in both runs.
  EXPECT_EQ(log.count("effects: Greater Might glow on 7 (Monster/Monster17.bmd) at bones [30, 24, 23, 39, 33, 32]"), 1);
}

TEST(ShowBuffVisuals, ShoulderSparksAndSkullsComeEveryTick) {
  struct Case {
    std::size_t bones;
    std::uint8_t effect;
    std::size_t sparks, skulls;  // per frame of two ticks
  };
  for (const Case& c : {Case{43, 8, 4, 0}, Case{42, 8, 0, 0}, Case{10, 58, 0, 6}}) {
    VisualWorld w;
    const auto e = w.body(7, c.bones);
    // A scale other than 1 shows which values follow it: the spark size becomes 2 and the skull
    // height 200 * 2 = 400.
    w.world.get_mut<engine::Transform>(e)->scale = glm::vec3(2.0f);
    // The skulls' distance swings with this count, so it is fixed to the 10 used in the formula
    // below.
    w.world.resource_mut<Clock>().tick_count = 10;
    w.set(7, {c.effect});
    w.run(2);
    const std::string name = fmt::format("effect {} on {} bones", c.effect, c.bones);
    EXPECT_EQ(w.sprites("Effect/flare01.OZJ"), c.sparks) << name;
    EXPECT_EQ(w.sprites("Skill/Skull.OZJ"), c.skulls) << name;
    std::size_t skull = 0;
    for (const Sprite& s : w.scene().sprites) {
      EXPECT_EQ(s.anchor.tag, Anchor::Tag::Entity) << name;
      EXPECT_EQ(s.anchor.entity, e) << name;
      if (s.texture == "Effect/flare01.OZJ") {
        EXPECT_EQ(s.life, 10) << name;
        EXPECT_EQ(s.size, 2.0f) << name;
        EXPECT_EQ(s.colour, glm::vec3(1.0f, 0.5f, 0.1f)) << name;
        EXPECT_FLOAT_EQ(s.dim, 20.0f / 27.0f) << name;
        EXPECT_GE(s.rise, 0.6f * 9.5f - 1e-4f) << name;
        EXPECT_LE(s.rise, 9.5f + 1e-4f) << name;
        EXPECT_GE(s.grow, -0.08f - 1e-6f) << name;
        EXPECT_LE(s.grow, -0.04f) << name;
      } else {
        // Both ticks place the skulls at the same three points, 120 degrees apart, 200 times
        // the scale up.
        constexpr float kPhase[] = {0.0f, 15.37f, 30.74f};
        constexpr glm::vec2 kWay[] = {{0.9916648f, -0.1288445f}, {-0.6074151f, -0.7943846f}, {-0.3842499f, 0.9232292f}};
        // Six skulls come from two ticks, so the index runs 0, 1, 2 and then 0, 1, 2 again.
        const std::size_t i = skull++ % 3;
        // The distance swings between 30 and 70. For the first skull sin(1.24) is about 0.946, so
        // rho is about 68.9 and x about 68.3, measured from the anchor and not from the world's
        // origin.
        const float rho = 20.0f * std::sin(0.124f * 10.0f + kPhase[i]) + 50.0f;
        EXPECT_NEAR(s.pos.x, rho * kWay[i].x, 1e-3f) << name;
        EXPECT_NEAR(s.pos.y, rho * kWay[i].y, 1e-3f) << name;
        EXPECT_EQ(s.pos.z, 400.0f) << name;
        EXPECT_EQ(s.life, 1) << name;
      }
    }
  }
}

TEST(ShowBuffVisuals, TheAuraBandIsMeasuredOnceAfterItsRingsRan125Ticks) {
  VisualWorld w;
  test::LogCapture log;
  const auto e = w.body(7, 10);
  w.set(7, {2});
  const std::string line = fmt::format("effects: aura band on {} 120..120 over the feet, top bone 0 (scale 1.00)", e);
  for (int frame = 0; frame < 24; ++frame) w.run(5);
  // 24 frames of 5 ticks make 120, one frame short of the measurement.
  EXPECT_EQ(log.count("effects: aura band"), 0) << "120 ticks";
  w.run(5);
  EXPECT_EQ(log.count(line), 1) << "125 ticks";
  w.run(5);
  EXPECT_EQ(log.count("effects: aura band"), 1) << "it counts on without a line";
  // A frame without its rings ends the measurement; the rings coming back start it anew.
  std::erase_if(w.scene().joints, [](const Joint& j) { return j.kind == JointKind::BuffOrbit; });
  // The list is emptied as well as the joints erased, so that the next run is a frame in which the
  // object has no rings.
  w.set(7, {});
  w.run(5);
  w.set(7, {2});
  for (int frame = 0; frame < 25; ++frame) w.run(5);
  // Another 25 frames of 5 ticks reach 125 again, so the full line now stands twice, once per
  // measurement.
  EXPECT_EQ(log.count(line), 2);
}

TEST(ShowBuffVisuals, TheChargeAuraGrowsWithTheStage) {
  VisualWorld w;
  const auto e = w.body(7, 41, 72);
  // The stage is kept per object number, beside the effect lists; this object has no list at all.
  w.world.resource_mut<Buffs>().stages[7] = 3;
  w.run();
  EXPECT_EQ(w.sprites("Effect/flare01.OZJ"), 20u * 4u) << "four flares on each of 20 bones";
  EXPECT_EQ(w.joints(JointKind::HomingPoint).size(), 3u);
  for (const Sprite& s : w.scene().sprites) {
    // Sizes spread from 0.5 to 0.99 of 1.54, that is from 0.77 to about 1.52; the small margin
    // above allows for rounding.
    EXPECT_GE(s.size, 1.54f * 0.5f);
    EXPECT_LE(s.size, 1.54f * 0.99f + 1e-5f);
    EXPECT_EQ(s.anchor.entity, e);
  }
  VisualWorld few;
  few.body(7, 40, 72);
  few.run();
  EXPECT_TRUE(few.scene().sprites.empty()) << "models with fewer than 41 bones show no aura";
}

}  // namespace
}  // namespace orv::effects
