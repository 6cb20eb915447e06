// The twin shadows through twins_fx: their arrival, their own sway, their aura every tick, their
// death and departure in black smoke, and the ground rings.
#include "effects/items/bone_points.hpp"
#include "effects/packets_fixture.hpp"
#include "effects_core/buffs.hpp"
#include "effects/twins/twins_effects.hpp"
#include "effects/twins/twins_fx.hpp"
#include "support/log_capture.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace orv::effects::twins {
namespace {

using packet_fixture::EffectWorld;

// Ten actions are enough for the strike action 3 and the casting action 7 used below. Bone b stays
// at height b in all its keys and is never turned, so a bone's position does not depend on the
// action or frame, and each bone can be told from the others.
bmd::SharedBmd twin_model() {
  auto model = std::make_shared<bmd::BmdModel>();
  for (int a = 0; a < 10; ++a) model->actions.push_back({10, false, 0});
  for (int b = 0; b < 70; ++b) {
    bmd::BmdBone bone;
    bone.keys.assign(10, {glm::vec3(0.0f, 0.0f, float(b)), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  return model;
}

struct Twins : ::testing::Test, EffectWorld {
  // The bare monster gets the full model here, before the first frame, because the twins' effects
  // hang on bones and actions.
  engine::Entity twin(std::uint16_t index, std::uint16_t cls, glm::vec3 at) {
    const engine::Entity e = monster(index, cls, at);
    world.get_mut<assets::Animated>(e)->model = twin_model();
    return e;
  }
  // Runs one frame in which the given number of ticks is due. With 0 only the work done per frame
  // happens, such as arrivals, deaths and state changes. With 3 the work done per tick happens
  // three times within one frame.
  void run(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    frame(twins_fx);
  }
  std::size_t sprites_of(std::string_view texture) {
    return static_cast<std::size_t>(std::ranges::count(scene().sprites, texture, &Sprite::texture));
  }
  // The name is qualified because the twins have a GroundRing of their own, which lives over
  // several ticks. The scene holds the drawn ones.
  std::size_t decals_of(std::string_view texture) {
    return static_cast<std::size_t>(std::ranges::count(scene().rings, texture, &effects::GroundRing::texture));
  }
};

TEST_F(Twins, ATwinArrivesInItsCircleSwaysAndWearsItsAuraEveryTick) {
  const engine::Entity e = twin(300, kFirstTwin, {1100.0f, 1100.0f, 0.0f});
  // The arrival belongs to the first frame that sees the twin and needs no tick, and the aura is
  // the reverse. Running without a tick separates the two.
  run(0);
  EXPECT_EQ(sprites_of("Effect/clud64.OZJ"), 16u) << "sixteen clouds drawn in";
  EXPECT_EQ(scene().rings.size(), 0u) << "no tick, no aura";
  EXPECT_NE(world.get<assets::Animated>(e)->root, glm::mat4(1.0f)) << "it sways on its own";

  scene().rings.clear();
  // Three ticks in one frame must give three of each ring. An aura drawn once per frame would give
  // one.
  run(3);
  EXPECT_EQ(decals_of("Effect/ring_of_gradation.OZJ"), 3u);
  EXPECT_EQ(decals_of("Effect/enemy_ring02.OZJ"), 3u);
  EXPECT_EQ(decals_of("Effect/Magic_Ground2.OZJ"), 3u);
  const auto ring = *std::ranges::find(scene().rings, std::string_view("Effect/ring_of_gradation.OZJ"), &effects::GroundRing::texture);
  EXPECT_EQ(ring.size, 860.0f);
  EXPECT_GT(ring.colour.r, ring.colour.b) << "in the twin's red";
}

TEST_F(Twins, BulwarkWrapsTheSecondTwinInItsShellWithTwoVioletSparkles) {
  const engine::Entity second = twin(310, kSecondTwin, {1100.0f, 1100.0f, 0.0f});
  twin(311, kFirstTwin, {1400.0f, 1100.0f, 0.0f});
  world.resource_mut<Buffs>().by_index[310] = {96};
  world.resource_mut<Buffs>().by_index[311] = {96};  // Bulwark means nothing on the first twin
  // The first frame takes up the arrival and the coming of the buff, and its sprites are thrown
  // away. What is left after the next run comes from a single tick.
  run(0);
  scene().sprites.clear();
  run(1);
  // Other effects use this texture as well, so the life of 10 picks out the sparkles of the shell.
  std::vector<Sprite> sparkles;
  for (const Sprite& s : scene().sprites)
    if (s.texture == "Effect/Shiny01.OZJ" && s.life == 10) sparkles.push_back(s);
  ASSERT_EQ(sparkles.size(), 2u) << "two, both on the second twin";
  for (const Sprite& s : sparkles) {
    EXPECT_EQ(s.anchor.tag, Anchor::Tag::Bone);
    EXPECT_EQ(s.anchor.entity, second);
    EXPECT_NEAR(glm::length(s.anchor.offset), 102.85714f, 1e-3f);
    EXPECT_EQ(s.colour, glm::vec3(0.72f, 0.36f, 1.0f));
    EXPECT_EQ(s.fade_out, 6.0f);
    EXPECT_GE(s.size, 0.3f);
    EXPECT_LE(s.size, 0.5f);
  }
  // The first twin has the same buff number, so a second ring here would mean that the buff was
  // applied without looking at the class.
  EXPECT_EQ(std::ranges::count(scene().sprites, std::string_view("Effect/ring_of_gradation.OZJ"), &Sprite::texture), 1)
      << "one shell ring, the second twin's";
}

TEST_F(Twins, DeathAndDepartureGoUpInBlackSmoke) {
  const engine::Entity dying = twin(301, kFirstTwin, {1100.0f, 1100.0f, 0.0f});
  const engine::Entity leaving = twin(302, kSecondTwin, {1200.0f, 1100.0f, 0.0f});
  const engine::Entity far = twin(303, kSecondTwin, {9000.0f, 9000.0f, 0.0f});
  // The twins have to be seen alive once, since a death or departure is noticed as a change from
  // the frame before.
  run(0);
  scene().sprites.clear();
  world.get_mut<actors::Actor>(dying)->dying = true;
  world.despawn(leaving);
  // Departure smoke depends on distance, and this twin stands thousands of units from the hero, so
  // it must vanish without any.
  world.despawn(far);
  run(0);
  EXPECT_EQ(sprites_of("Effect/Shockwave.OZJ"), 2u) << "the death and the near departure, not the far one";
  // The two events together make 50 clouds, 36 for the large smoke and 14 for the small.
  EXPECT_EQ(sprites_of("Effect/clud64.OZJ"), 26u + 10u + 14u) << "large with its extra clouds, and small";
  EXPECT_EQ(world.get<assets::Animated>(dying)->root, glm::mat4(1.0f)) << "a dead twin stands still";
  scene().sprites.clear();
  // Its smoke was already shown at death. Removing the body later must not count as a second
  // departure.
  world.despawn(dying);
  run(0);
  EXPECT_EQ(sprites_of("Effect/Shockwave.OZJ"), 0u) << "a dead twin leaves without smoke";
}

TEST_F(Twins, ASwingLandsOnceAtItsStrikeFrameAimedAtTheTwinsTarget) {
  // In the packet below, 304 appears as the bytes 0x01 0x30 and the hero's 512 as 0x02 0x00, high
  // byte first. The second byte is the packet's length, nine bytes in all.
  const engine::Entity e = twin(304, kSecondTwin, {1300.0f, 1050.0f, 0.0f});
  assets::Animated& model = *world.get_mut<assets::Animated>(e);
  model.action = 3;
  // Just before the strike frame 7.3, so the swing is known but must not have landed yet.
  model.frame = 7.0f;
  // C1 18: 304 swings at the hero (512).
  frame(twins_fx, {packet_fixture::raw({0xC1, 9, 0x18, 0x01, 0x30, 0x70, 0x78, 0x02, 0x00})});
  scene().sprites.clear();
  // The texture also serves other glows, so the flash is recognised by texture and life together.
  auto flashes = [&] {
    return std::ranges::count_if(scene().sprites, [](const Sprite& s) { return s.texture == "Effect/flare01.OZJ" && s.life == 7; });
  };
  run(0);
  EXPECT_EQ(flashes(), 0) << "not yet at frame 7.3";
  // The frame steps over 7.3 without ever being equal to it, so the strike has to be found by
  // passing the value and not by matching it.
  world.get_mut<assets::Animated>(e)->frame = 7.5f;
  run(0);
  ASSERT_EQ(flashes(), 1);
  const Sprite& flash = *std::ranges::find_if(scene().sprites, [](const Sprite& s) { return s.texture == "Effect/flare01.OZJ" && s.life == 7; });
  EXPECT_EQ(flash.pos, glm::vec3(1050.0f, 1050.0f, 100.0f)) << "on the hero it swung at";
  EXPECT_EQ(sprites_of("Effect/Spark03.OZJ"), 12u);
  EXPECT_EQ(sprites_of("Effect/clud64.OZJ"), 3u + 12u) << "the flash's dust and the slam's";
  EXPECT_EQ(fx_of(FxKind::Particle).size(), 3u) << "three flying stones";
  scene().sprites.clear();
  // Still the same swing and still past 7.3. Without a memory of having landed, the blow would
  // repeat on every frame to the end of the action.
  world.get_mut<assets::Animated>(e)->frame = 7.9f;
  run(0);
  EXPECT_EQ(flashes(), 0) << "once a swing";
}

// A skill used on nobody (target 0) is still the twin's latest target: its next swing finds no
// one and lands 160 units in front of it, not on the hero it swung at before.
TEST_F(Twins, ASkillOnNobodyLeavesTheTwinWithoutItsOldTarget) {
  const engine::Entity e = twin(304, kSecondTwin, {1300.0f, 1050.0f, 0.0f});
  // Both messages arrive in the same frame, and the later one must win although its target is 0.
  frame(twins_fx, {packet_fixture::raw({0xC1, 9, 0x18, 0x01, 0x30, 0x70, 0x78, 0x02, 0x00}),
                   net::SkillUsed{1, 304, 0}});
  assets::Animated& model = *world.get_mut<assets::Animated>(e);
  model.action = 3;
  // The frame is already past the strike, so the next run lands the blow at once and shows which
  // target it uses.
  model.frame = 7.5f;
  scene().sprites.clear();
  run(0);
  const auto flash = std::ranges::find_if(scene().sprites, [](const Sprite& s) { return s.texture == "Effect/flare01.OZJ" && s.life == 7; });
  ASSERT_NE(flash, scene().sprites.end());
  // The twin stands at y = 1050, and 1050 - 160 = 890. Had the old target been kept, the flash
  // would be at the hero's (1050, 1050).
  EXPECT_EQ(flash->pos, glm::vec3(1300.0f, 890.0f, 100.0f)) << "160 ahead along its facing (0, -1)";
}

// One frame's steps in their order: the "apart" line before the state lines, and the Undying
// bursts after every state change of the frame.
TEST_F(Twins, AFramesStepsComeInTheirOrder) {
  twin(320, kFirstTwin, {1100.0f, 1050.0f, 0.0f});
  twin(321, kSecondTwin, {1400.0f, 1050.0f, 0.0f});
  auto& lists = world.resource_mut<Buffs>().by_index;
  lists[512] = {97};
  // None of these indexes has an actor, yet their state changes are still logged. Forty of them
  // make it unlikely that 512 comes after them all by mere order of the list, if the burst were
  // made along with the changes.
  for (std::uint32_t i = 600; i < 640; ++i) lists[i] = {96};
  test::LogCapture log;
  run(0);
  // Gives the place of the first line with the text, or the number of lines if there is none.
  auto first = [&](std::string_view text) {
    return std::ranges::find_if(log.lines, [&](const std::string& l) { return l.find(text) != std::string::npos; }) - log.lines.begin();
  };
  // Gives the place of the last line with the text, or -1 if there is none.
  auto last = [&](std::string_view text) {
    std::ptrdiff_t at = -1;
    for (std::size_t i = 0; i < log.lines.size(); ++i) at = log.lines[i].find(text) != std::string::npos ? std::ptrdiff_t(i) : at;
    return at;
  };
  // The counts are checked first, since the order of lines that never came would mean nothing.
  ASSERT_EQ(log.count("twins: Undying on 512"), 1);
  ASSERT_EQ(log.count("twins: Bulwark on"), 40);
  EXPECT_LT(last("twins: apart"), first("twins: Bulwark on"));
  EXPECT_GT(first("twins: Undying on"), last("twins: Bulwark on"));
}

TEST_F(Twins, AnUndyingActorBurstsGoldAndViolet) {
  world.resource_mut<Buffs>().by_index[512] = {97};
  // The state lists may name an index that no actor has, and the burst must then be skipped.
  world.resource_mut<Buffs>().by_index[999] = {97};  // no such actor: nothing
  run(0);
  EXPECT_EQ(sprites_of("Effect/Shockwave.OZJ"), 1u);
  EXPECT_EQ(sprites_of("Effect/Shiny01.OZJ"), 24u);
  const auto homing = std::ranges::count_if(scene().joints, [&](const Joint& j) { return j.kind == JointKind::Homing; });
  EXPECT_EQ(homing, 8);
  scene().sprites.clear();
  // The state is still on, but it is no longer new. The burst compares with the frame before, so
  // it does not repeat while the state lasts.
  run(0);
  EXPECT_EQ(sprites_of("Effect/Shockwave.OZJ"), 0u) << "only as it comes on";
}

TEST_F(Twins, TheNearestTwinCastsTheEchoAndASwingLeavesTrailsOnce) {
  // This twin is 150 from the hero and the other 850, so only this one may cast.
  const engine::Entity near = twin(305, kFirstTwin, {1200.0f, 1050.0f, 0.0f});
  twin(306, kFirstTwin, {1900.0f, 1050.0f, 0.0f});
  world.resource_mut<Buffs>().by_index[512] = {93};
  run(0);
  std::size_t homing = 0;
  // The hand as the model stands, without the twin's sway (the test model's pose is the same in
  // every action and frame, so the turn to cast does not move it).
  const glm::vec3 hand = bone_world_point(*world.get<assets::Animated>(near), *world.get<engine::Transform>(near), 11,
                                          glm::vec3(0.0f));
  // Makes sure that the sway is really there. Without it the distance check below could not tell
  // whether the ribbons start from the swayed hand or from the unswayed one.
  ASSERT_NE(world.get<assets::Animated>(near)->root, glm::mat4(1.0f)) << "the twin sways";
  for (const Joint& j : scene().joints) {
    // The scene may hold other joints too, so only the homing ones are counted and measured.
    if (j.kind != JointKind::Homing) continue;
    ++homing;
    EXPECT_NEAR(glm::distance(j.head, hand), 0.0f, 1e-3f) << "from its first hand";
  }
  EXPECT_EQ(homing, 3u) << "three ribbons at the hero";
  EXPECT_EQ(world.get<assets::Animated>(near)->action, 7u) << "the nearer twin turns to cast";

  const engine::Entity swinger = twin(307, kSecondTwin, {5000.0f, 5000.0f, 0.0f});
  scene().joints.clear();
  auto& model = *world.get_mut<assets::Animated>(swinger);
  model.action = 3;
  // The window runs from 4.7 to 8.7. Both this frame and the next one at 5.5 lie inside it, so the
  // second tick shows whether the trails are made again.
  model.frame = 5.0f;  // within 7.3 - 2.6 .. 7.3 + 1.4
  run(1);
  world.get_mut<assets::Animated>(swinger)->frame = 5.5f;
  run(1);
  std::size_t trails = 0;
  // The width separates the hand trails from narrower driven joints. The condition is added as 0
  // or 1.
  for (const Joint& j : scene().joints) trails += j.kind == JointKind::Driven && j.width > 53.0f;
  EXPECT_EQ(trails, 2u) << "one per hand, made once a swing";
}

// The states a tick draws: Frenzy burns on the first twin only, an Undying actor wears its halo
// and ground mark wherever it stands, and a marked actor smokes in both twins' colours in the
// same ticks.
TEST_F(Twins, FrenzyBurnsTheFirstTwinAndMarkedAndUndyingActorsShowTheirStates) {
  const engine::Entity first = twin(320, kFirstTwin, {1100.0f, 1100.0f, 0.0f});
  twin(321, kSecondTwin, {1400.0f, 1100.0f, 0.0f});
  world.resource_mut<Buffs>().by_index[320] = {95};
  world.resource_mut<Buffs>().by_index[321] = {95};  // Frenzy means nothing on the second twin
  // The twins' arrival is over before the hero gets any state, and the next frame takes up the
  // burst. After clearing, one tick shows only the lasting effects.
  run(0);
  world.resource_mut<Buffs>().by_index[512] = {91, 92, 97};
  run(0);  // the Undying burst as it comes on
  scene().sprites.clear();
  scene().rings.clear();
  run(1);
  const auto with = [&](std::string_view texture) {
    std::vector<Sprite> out;
    for (const Sprite& sp : scene().sprites)
      if (sp.texture == texture) out.push_back(sp);
    return out;
  };
  const auto flames = with("Effect/Fire01.OZJ");
  ASSERT_EQ(flames.size(), 2u) << "two flames, on the first twin only";
  for (const Sprite& f : flames) {
    EXPECT_EQ(f.life, 24);
    ASSERT_TRUE(f.sheet);
    EXPECT_EQ(f.sheet->cols, 4u);
    EXPECT_EQ(f.sheet->start, 23);
    EXPECT_EQ(f.colour, glm::vec3(1.0f, 0.32f, 0.12f));
  }
  // The hand glows must hang on bones of the first twin. The second has the same buff number and
  // must not add any.
  const auto hands = with("Effect/flareRed.OZJ");
  ASSERT_EQ(hands.size(), 2u);
  for (const Sprite& h : hands) {
    EXPECT_EQ(h.anchor.tag, Anchor::Tag::Bone);
    EXPECT_EQ(h.anchor.entity, first);
    EXPECT_FLOAT_EQ(h.size, 0.7714286f);
  }
  EXPECT_NE(hands[0].anchor.bone, hands[1].anchor.bone) << "one on each hand";

  const auto halo = with("Effect/ring_of_gradation.OZJ");
  ASSERT_EQ(halo.size(), 2u) << "two halo rings over the hero";
  for (const Sprite& r : halo) {
    EXPECT_EQ(r.anchor.tag, Anchor::Tag::Entity);
    EXPECT_EQ(r.anchor.entity, hero);
    // The sprite is anchored to the hero, so this is an offset from it, 110 up, and not a point in
    // the world.
    EXPECT_EQ(r.pos, glm::vec3(0.0f, 0.0f, 110.0f));
    EXPECT_EQ(r.life, 1);
  }
  std::vector<Sprite> glow;
  for (const Sprite& g : with("Effect/flare01.OZJ"))
    if (g.anchor.tag == Anchor::Tag::Entity && g.anchor.entity == hero) glow.push_back(g);
  ASSERT_EQ(glow.size(), 1u) << "the halo's glow (the twins' auras glow too)";
  EXPECT_FLOAT_EQ(glow[0].size, 1.4f);
  // This is the gold (1, 0.78, 0.32) at a strength of 0.2. The ground mark below has the same hue
  // at 0.3, which gives (0.3, 0.234, 0.096).
  EXPECT_EQ(glow[0].colour, glm::vec3(0.2f, 0.156f, 0.064f));
  // Each twin's aura draws this texture once per tick and the hero's mark adds one: 2 + 1 = 3.
  EXPECT_EQ(decals_of("Effect/Magic_Ground2.OZJ"), 3u) << "the hero's ground mark beside the two twins' auras";
  // The texture is shared with the auras, so the hero's mark is found by its centre.
  const auto mark = std::ranges::find_if(scene().rings, [](const effects::GroundRing& r) {
    return r.texture == "Effect/Magic_Ground2.OZJ" && r.centre.x == 1050.0f && r.centre.y == 1050.0f;
  });
  ASSERT_NE(mark, scene().rings.end()) << "under the hero";
  EXPECT_EQ(mark->size, 180.0f);
  EXPECT_EQ(mark->colour, glm::vec3(0.3f, 0.234f, 0.096f));

  scene().sprites.clear();
  // The smoke comes at random, so a long run is needed. One tick in twelve gives about 17 in 200,
  // and the bounds leave wide room around that.
  run(200);
  std::size_t red = 0, violet = 0;
  for (const Sprite& sp : with("Effect/smoke01.OZJ")) {
    if (sp.anchor.tag != Anchor::Tag::Entity || sp.anchor.entity != hero) continue;  // the twins' own smoke
    EXPECT_EQ(sp.life, 30);
    // The exact colours count each mark separately. Equal totals follow when one draw decides for
    // both marks in a tick.
    red += sp.colour == glm::vec3(0.6f, 0.096f, 0.048f) ? 1 : 0;
    violet += sp.colour == glm::vec3(0.36f, 0.132f, 0.6f) ? 1 : 0;
  }
  EXPECT_EQ(red, violet) << "both marks smoke in the same ticks";
  EXPECT_GT(red, 0u);
  EXPECT_LT(red, 50u) << "in about one tick of twelve";
}

TEST_F(Twins, ATwinFadedOutWearsNoAuraButStillLivesAndCasts) {
  const engine::Entity e = twin(308, kSecondTwin, {1200.0f, 1050.0f, 0.0f});
  // The fade is already below the limit of 0.01 and goes toward 0, so it cannot rise above the
  // limit during the test.
  world.insert(e, assets::Fade{0.005f, 0.0f, 1.0f});
  run(0);
  scene().rings.clear();
  world.resource_mut<Buffs>().by_index[512] = {94};
  // The ticks would draw the aura twice if the fade were ignored. The cast depends on the hero's
  // new state and not on whether the twin can be seen.
  run(2);
  EXPECT_EQ(decals_of("Effect/Magic_Ground2.OZJ"), 0u) << "no aura below 0.01";
  EXPECT_EQ(std::ranges::count(scene().joints, JointKind::Homing, &Joint::kind), 3) << "the Pact is cast all the same";
  EXPECT_EQ(world.get<assets::Animated>(e)->action, 7u);
}

TEST_F(Twins, TheClosestTheTwinsCameIsToldEveryFiveSecondsAsANumber) {
  twin(320, kFirstTwin, {1100.0f, 1050.0f, 0.0f});
  twin(321, kSecondTwin, {1400.0f, 1050.0f, 0.0f});
  test::LogCapture log;
  run(0);
  // No five seconds pass between the two frames, so the second must not log again.
  run(0);
  EXPECT_EQ(log.count("twins: apart"), 1) << "once in five seconds";
  // The twins stand at x = 1100 and 1400 on the same y, so the distance is 300, written without
  // decimals.
  EXPECT_EQ(log.count("twins: apart 300 at the closest"), 1);
}

TEST(TwinsRings, ARingIsDrawnOverItsLifeGrowingAndFadingThenGone) {
  Scene scene;
  // The ring grows from size 0 to 300 over a life of 22 and starts at age 0.
  std::vector<GroundRing> rings{{glm::vec3(0.0f), glm::vec3(1.0f), 0.0f, 300.0f, 22, 0}};
  std::vector<effects::GroundRing> drawn;
  for (int i = 0; i < 25; ++i) {
    // Drawing adds to the scene, so it is emptied each time. Otherwise the collected list would
    // hold the earlier drawings again.
    scene.rings.clear();
    draw_ground_rings(rings, scene);
    drawn.insert(drawn.end(), scene.rings.begin(), scene.rings.end());
  }
  // The loop makes 25 calls for a life of 22, so the last three must draw nothing.
  ASSERT_EQ(drawn.size(), 22u);
  // The size would begin at 0 and is therefore raised to at least 1. At the last drawing the ring
  // has its full size and has faded to black.
  EXPECT_GE(drawn.front().size, 1.0f) << "never smaller than 1";
  EXPECT_FLOAT_EQ(drawn.back().size, 300.0f);
  EXPECT_EQ(drawn.back().colour, glm::vec3(0.0f));
  // A ring at the end of its life is removed from the list by the drawing itself, so the caller
  // need not tidy up.
  EXPECT_TRUE(rings.empty());
}

// Only the exact text "0" turns the effects off. An unset switch, "00" and "off" all leave them
// on, so the value is compared as text and not read as a number.
TEST(TwinsMode, TheSwitch) {
  EXPECT_EQ(mode_of(nullptr), Mode::Ours);
  EXPECT_EQ(mode_of("0"), Mode::None);
  EXPECT_EQ(mode_of("1"), Mode::Ours);
  EXPECT_EQ(mode_of("00"), Mode::Ours);
  EXPECT_EQ(mode_of("off"), Mode::Ours);
}

}  // namespace
}  // namespace orv::effects::twins
