#include "effects/buffs/buff_systems.hpp"

#include "menu/menu_options.hpp"
#include "orv/models/bmd_model.hpp"
#include "effects/packets_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orv::effects {
namespace {

struct VisualWorld : packet_fixture::EffectWorld {
  // A monster of class 3 whose model has `bones` bones (all at the origin).
  engine::Entity body(std::uint16_t number, std::size_t bones, std::size_t action = 0) {
    const auto e = monster(number, 3, {1000.0f, 1000.0f, 0.0f});
    auto model = std::make_shared<bmd::BmdModel>();
    model->bones.resize(bones, bmd::BmdBone{});
    model->actions.resize(80);
    assets::Animated a;
    a.model = model;
    a.action = action;
    world.insert(e, std::move(a));
    return e;
  }
  void set(std::uint32_t number, std::vector<std::uint8_t> list) { world.resource_mut<Buffs>().by_index[number] = std::move(list); }
  void run(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    world.run_system(&show_buff_visuals);
  }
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
  ASSERT_EQ(w.joints(JointKind::Circling).size(), 3u);
  EXPECT_EQ(w.joints(JointKind::Circling)[2]->params[2], -20.0f) << "the third circles 20 below the feet";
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
    if (rings.empty() || c.width == 0.0f) continue;
    EXPECT_EQ(rings[0]->width, c.width) << c.name;
    EXPECT_EQ(rings[0]->params[4], c.swing) << c.name;
    EXPECT_EQ(rings[0]->target, e) << c.name;
    EXPECT_EQ(rings[0]->params[7], 7.0f) << c.name;
  }
}

TEST(ShowBuffVisuals, RingSeedsAreDrawnInObjectNumberOrder) {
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
  EXPECT_EQ(a.front().first, 3.0f);
  EXPECT_EQ(a, seeds_of(false));
}

TEST(ShowBuffVisuals, HandGlowsOnEveryTickAtTheHandBonesTheModelHas) {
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
    std::vector<std::uint64_t> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), expected.begin(), expected.end());
    EXPECT_EQ(seen, three) << bones << " bones";
  }
}

TEST(ShowBuffVisuals, TheChargeAuraGrowsWithTheStage) {
  VisualWorld w;
  const auto e = w.body(7, 41, 72);
  w.world.resource_mut<Buffs>().stages[7] = 3;
  w.run();
  EXPECT_EQ(w.sprites("Effect/flare01.OZJ"), 20u * 4u) << "four flares on each of 20 bones";
  EXPECT_EQ(w.joints(JointKind::HomingPoint).size(), 3u);
  for (const Sprite& s : w.scene().sprites) {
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
