// The actors' movement systems driven frame by frame on a flat test map.
#include "frame_fixture.hpp"

#include "assets/models/model_inputs.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::actors {
namespace {

using test::centre_of;
using test::FrameApp;

// Only the map plane counts here, so terrain height, rider lift or hover cannot distort a speed or
// glide check.
float ground_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a) - glm::vec2(b)); }

// Each case runs a single 0.1 s frame and expects a tenth of the speed as ground covered. With
// tiles 100 units apart, the monster speeds are step times: 100 / 0.6 s gives 166.67 straight and
// 141.42 / 0.6 s gives 235.70 diagonally. Slowed, a straight step takes 0.9 s (111.11) but a
// diagonal one 1.2 s (117.85), so slowing is not one common factor.
TEST(MoveActors, WalkingSpeedsByKindPaceAndBuff) {
  struct Case {
    const char* what;
    bool player;
    bool diagonal;
    bool slowed;
    bool safe;
    float per_second;
    std::uint64_t action;  // the action played while moving
  };
  const Case cases[] = {
      {"step-timed monster, straight", false, false, false, false, 166.67f, 2},
      {"step-timed monster, diagonal", false, true, false, false, 235.70f, 2},
      {"slowed step-timed monster, straight", false, false, true, false, 111.11f, 2},
      {"slowed step-timed monster, diagonal", false, true, true, false, 117.85f, 2},
      {"player on a safe tile walks", true, false, false, true, 300.0f, 15},
      {"slowed player on a safe tile", true, false, true, true, 150.0f, 15},
      {"player with wings off safe ground runs", true, false, false, false, 375.0f, 25},
  };
  for (const Case& c : cases) {
    FrameApp app(0.1);
    const Tile from{20, 20};
    const Tile to = c.diagonal ? Tile{21, 21} : Tile{21, 20};
    // Both ends of the first step are marked, so the walking pace does not depend on which of the
    // two tiles is consulted during the frame.
    if (c.safe) {
      test::mark_safe(app.map(), from);
      test::mark_safe(app.map(), to);
    }
    Actor a = c.player ? test::player(7, from) : test::monster(7, 3, from);
    if (c.player) {
      // The wings are worn in the safe-tile cases too, so the drop from 375 to 300 comes from the
      // ground and not from the equipment.
      a.look[7] = LookSlot{1, 12, 0, 0, 0};  // wings
      a.on_safe_tile = c.safe;
    }
    // The far second waypoint keeps the path from running out. The fastest case covers 37.5 units
    // in the frame, well short of the first tile centre, so the actor is measured on a straight
    // leg while still walking.
    a.path = {to, Tile{30, 30}};
    const auto e = app.spawn(a);
    // Buffs are stored by network index, so the key has to match the 7 given to the spawned actor.
    if (c.slowed) app.world().resource_mut<effects::Buffs>().by_index[7] = {3, 56};
    app.frame();
    EXPECT_NEAR(ground_distance(app.place(e).translation, centre_of(from)), c.per_second * 0.1f, 0.05f) << c.what;
    EXPECT_EQ(app.model(e).action, c.action) << c.what;
    EXPECT_TRUE(app.model(e).looping) << c.what;
  }
}

// A speed of 375 is also what a winged player runs at, so the test pairs that speed with the
// action number to show that a monster keeps its walking action, 2, however fast it moves.
TEST(MoveActors, AMonsterNeverRunsAndFacesItsWay) {
  FrameApp app(0.1);
  Actor a = test::monster(9, 11, {20, 20});  // class 11 walks at 375
  a.owner = "Boss";                          // a summon: not step-timed
  a.path = {{20, 21}};
  const auto e = app.spawn(a);
  app.frame();
  // 375 units a second over 0.1 s is 37.5 units. Step timing would have given 16.67, so this also
  // proves that having an owner switches the actor to its class speed.
  EXPECT_NEAR(ground_distance(app.place(e).translation, centre_of({20, 20})), 37.5f, 0.01f);
  EXPECT_EQ(app.model(e).action, 2u) << "walk, not run";
  // Heading +y: atan2(1, 0) + 90 degrees about the vertical.
  const glm::vec3 facing = app.place(e).rotation * glm::vec3(1, 0, 0);
  // 90 degrees of heading plus 90 is a half turn, which takes the model's +x axis to -x.
  EXPECT_NEAR(facing.x, -1.0f, 1e-4f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
}

// The pace of 2 doubles the step-timed 166.67 to 333.33 units a second, or 83.3 a frame. The 200
// units are used up during the third frame, and the remaining three show that the actor stays put
// and that the walk's counters stay cleared.
TEST(MoveActors, AWalkEndsStandingOnTheLastTileWithItsPaceReset) {
  FrameApp app(0.25, test::flat_map(0, 40.0f));
  Actor a = test::monster(5, 3, {10, 10});
  a.path = {{11, 10}, {12, 10}};
  a.pace = 2.0f;
  const auto e = app.spawn(a, {10, 10, 10, 10}, centre_of({10, 10}, 40.0f));
  app.frames(6);  // 200 units at 333 a second, then standing
  const Actor& after = app.actor(e);
  EXPECT_EQ(after.tile, (Tile{12, 10}));
  EXPECT_TRUE(after.path.empty());
  EXPECT_EQ(after.pace, 1.0f);
  EXPECT_EQ(after.tiles_walked, 0u);
  EXPECT_EQ(after.walk_time, 0.0f);
  // The comparison is exact on purpose: the walk has to end on the tile centre itself, not
  // wherever the summed frame steps happen to land.
  EXPECT_EQ(glm::vec2(app.place(e).translation), glm::vec2(centre_of({12, 10})));
  EXPECT_NEAR(app.place(e).translation.z, 40.0f, 1e-4f);
  EXPECT_EQ(app.model(e).action, 0u) << "standing";
  EXPECT_EQ(app.model(e).speed, 5.0f);
}

TEST(MoveActors, AGlideEasesThenSnapsToTheTileCentre) {
  FrameApp app(0.04);
  Actor a = test::monster(5, 3, {12, 10});
  a.glide = 0.6f;
  const glm::vec3 from = centre_of({10, 10});
  const auto e = app.spawn(a, {10, 10, 10, 10}, from);
  app.frames(14);
  const float covered = ground_distance(app.place(e).translation, from) / 200.0f;
  EXPECT_NEAR(covered, 1.0f - std::pow(0.8f, 14.0f), 1e-3f);
  EXPECT_EQ(app.model(e).action, 2u) << "a gliding monster walks";
  // Sixteen frames make 0.64 s, past the 0.6 s glide, so the leftover distance must be gone and
  // the position exactly equal to the centre.
  app.frames(2);
  EXPECT_EQ(app.place(e).translation, centre_of({12, 10}));
}

// The lift is added to the terrain height of 12: 30 on map 0, 90 on maps 8 and 10, and nothing on
// a safe tile even though the mount is still in its look slot.
TEST(MoveActors, LiftOfPothrakRidersAndPlacedActors) {
  struct Case {
    std::uint16_t map;
    bool safe;
    float height;
  };
  for (const Case& c : {Case{0, false, 30.0f}, Case{8, false, 90.0f}, Case{10, false, 90.0f}, Case{0, true, 0.0f}}) {
    FrameApp app(0.04, test::flat_map(c.map, 12.0f));
    Actor a = test::player(3, {40, 40});
    a.look[8] = LookSlot{3, 13, 0, 0, 0};  // Pothrak
    a.on_safe_tile = c.safe;
    const auto e = app.spawn(a);
    app.frame();
    EXPECT_FLOAT_EQ(app.place(e).translation.z, 12.0f + c.height) << "map " << c.map << " safe " << c.safe;
  }

  FrameApp app(0.04, test::flat_map(0, 12.0f));
  Actor placed = test::monster(4, 367, {40, 40});
  // The first two values shift the actor from its tile centre: 4050 + 30 = 4080 and 4050 - 20 =
  // 4030. The third is its turn in degrees. The height stays at the terrain's 12, so the -60 must
  // not show up in the translation.
  placed.placement = Placement{30.0f, -20.0f, 90.0f, 0, -60.0f};
  const auto e = app.spawn(placed);
  app.frame();
  EXPECT_EQ(glm::vec2(app.place(e).translation), glm::vec2(4080.0f, 4030.0f));
  EXPECT_FLOAT_EQ(app.place(e).translation.z, 12.0f);
  const glm::vec3 turned = app.place(e).rotation * glm::vec3(1, 0, 0);
  EXPECT_NEAR(turned.y, 1.0f, 1e-5f) << "turned 90 degrees";
}

TEST(MoveActors, GesturesAndOneShotActionsEndAtTheRightTime) {
  FrameApp app(0.04);
  // A held gesture stays while the actor stands.
  Actor posing = test::player(3, {40, 40});
  posing.acting = 1;
  posing.gesture = 3;
  const auto p = app.spawn(posing);
  // The model is put into the gesture's action by hand, so the frame has to leave a running
  // gesture alone rather than start one.
  app.model(p).action = 3;
  app.frame();
  EXPECT_EQ(app.actor(p).acting, 1u);
  EXPECT_EQ(app.model(p).action, 3u);
  // ... and ends once it walks.
  app.actor(p).path = {{41, 40}};
  app.frame();
  EXPECT_EQ(app.actor(p).acting, 0u);
  EXPECT_EQ(app.model(p).action, 15u);

  // A one-shot action of a standing actor plays to its last frame first.
  Actor swinging = test::monster(4, 3, {50, 50});
  const auto s = app.spawn(swinging);
  app.model(s).action = 1;
  // Not looping is what marks the action as one to be finished. A looping action would give no
  // last frame to wait for.
  app.model(s).looping = false;
  app.model(s).frame = 3.0f;
  app.frame();
  EXPECT_EQ(app.model(s).action, 1u) << "frame 3 of 10: still swinging";
  // With 10 frames in the action, 9 is the last index, so this is the earliest point at which
  // standing may take over.
  app.model(s).frame = 9.0f;
  app.frame();
  EXPECT_EQ(app.model(s).action, 0u) << "at its last frame it stands";
  EXPECT_TRUE(app.model(s).looping);
  // The change to standing is blended from the swing, and the check for a blend has to be fatal
  // because the next line dereferences it.
  ASSERT_TRUE(app.model(s).blend);
  EXPECT_EQ(app.model(s).blend->from_action, 1u);
}

// A player who swings or casts while its walk is still tiles long stops at the walk's end by a
// short glide, not by a jump.
TEST(MoveActors, PlayersWhoSwingOrCastMidWalkGlideToTheWalksEnd) {
  const net::NetEvent swing{net::Raw{{0xC1, 9, 0x18, 0, 7, 2, 120, 0, 0}}};
  const net::NetEvent cast{net::SkillUsed{9, 7, 999}};
  for (const net::NetEvent& stop : {swing, cast}) {
    FrameApp app(0.04);
    const auto e = app.spawn(test::player(7, {10, 10}));
    // The walk goes in as a network event, so the path is built by the same route as in play. It
    // spans six tiles, 600 units.
    app.world().write(net::NetEvent{net::Walked{7, {10, 10, 16, 10}}});
    app.frames(10);  // 0.4 s at 300 units a second: 1.2 tiles along
    const glm::vec3 end = centre_of({16, 10});
    // Roughly 480 units remain here. Without a gap this large the later checks could not tell a
    // glide from a jump.
    ASSERT_GT(ground_distance(app.place(e).translation, end), 400.0f);
    app.world().write(stop);
    app.frame();
    EXPECT_EQ(app.actor(e).tile, (Tile{16, 10}));
    EXPECT_TRUE(app.actor(e).path.empty());
    // The logical tile moves to the end at once while the drawn position follows. One easing step
    // leaves about four fifths of the gap, near 384 units, whereas a jump would leave none.
    EXPECT_GT(ground_distance(app.place(e).translation, end), 300.0f) << "one frame of the glide";
    // Together with the frame above this is 16 frames, 0.64 s. Easing alone would still be about
    // 13 units short, so exact equality needs the final snap.
    app.frames(15);
    EXPECT_EQ(app.place(e).translation, end) << "the glide ends on the tile centre";
  }
}

// A living monster of this kind would cover about 50 units in these 0.3 s, so an unchanged
// position shows that the pending path is ignored.
TEST(MoveActors, ADyingActorIsLeftAlone) {
  FrameApp app(0.1);
  Actor a = test::monster(4, 3, {50, 50});
  a.dying = true;
  a.path = {{51, 50}};
  const auto e = app.spawn(a);
  app.frames(3);
  EXPECT_EQ(app.place(e).translation, centre_of({50, 50}));
}

TEST(HoverFlyers, LiftLeanAndWingsWhileAliveNoneOnceDying) {
  FrameApp app(0.1, test::flat_map(10));
  Actor a = test::monster(700, 700, {50, 50});
  const auto e = app.spawn(a);
  Flying flying;
  // The previous position starts at the spawn point, so the first frame sees no displacement and
  // the flyer counts as standing still.
  flying.previous_x = centre_of({50, 50}).x;
  flying.previous_y = centre_of({50, 50}).y;
  flying.time_offset = 2.0f;
  app.world().insert(e, flying);
  // A scale other than 1 makes the division visible: the 20-unit bob is halved in the root matrix
  // while the base of 110 is not.
  app.place(e).scale = glm::vec3(2.0f);
  app.frame();
  const assets::RootOverride& over = app.model(e).root_override;
  ASSERT_TRUE(over.on);
  // The clock is read after the frame, so it holds the same elapsed time that the hover wave was
  // computed from.
  const float t = app.world().resource<engine::Time>().elapsed_secs + 2.0f;
  EXPECT_NEAR(over.matrix[3].y, 110.0f + 20.0f * std::sin(1.6f * t) / 2.0f, 1e-3f);
  ASSERT_EQ(over.bones.size(), 4u);
  EXPECT_EQ(over.bones[2].bone, 4u);
  const float wing = glm::degrees(glm::angle(over.bones[2].rotation));
  // glm::angle returns only the size of a turn, not its direction, hence the absolute value. The
  // wing swings between 69 and 81 degrees.
  EXPECT_NEAR(wing, std::abs(75.0f + 6.0f * std::sin(1.3f * 2.0f + 2.4f * t)), 1e-2f);
  EXPECT_NEAR(over.phase, 0.045f, 1e-5f) << "standing still: 0.45 a second";

  // Flying fast: moving eases toward 1 at three times the frame time.
  app.actor(e).path = {{51, 50}, {52, 50}, {53, 50}};
  app.frame();
  // Starting from 0, one frame adds (1 - 0) * 3 * 0.1 = 0.3.
  EXPECT_NEAR(app.world().get<Flying>(e)->moving, 0.3f, 1e-5f);

  // Dying has to undo the whole override. A leftover matrix or bone turn would keep the body in
  // its flying pose.
  app.actor(e).dying = true;
  app.frame();
  EXPECT_FALSE(app.model(e).root_override.on);
  EXPECT_TRUE(app.model(e).root_override.bones.empty());
  EXPECT_EQ(app.model(e).root_override.matrix, glm::mat4(1.0f));
}

TEST(FollowSkins, TheSkinFollowsItsOwnerAndGoesWithIt) {
  FrameApp app(0.04);
  Actor owner = test::player(21, {60, 60});
  owner.path = {{61, 60}};
  const auto o = app.spawn(owner);
  assets::Animated skin_model;
  skin_model.model = test::model_with_actions({10, 10, 10, 10});
  // The skin starts with a default transform far from its owner, so any match after the frame must
  // have been copied across.
  const auto skin = app.world().spawn(SkinOf{o, "Player/player.bmd", 0, 0.0f, 7}, std::move(skin_model),
                                      engine::Transform{});
  app.frame();
  const engine::Transform& place = *app.world().get<engine::Transform>(skin);
  EXPECT_EQ(place.translation, app.place(o).translation);
  EXPECT_EQ(place.rotation, app.place(o).rotation);
  EXPECT_EQ(place.scale, glm::vec3(0.8f)) << "class 7's skin";
  const assets::Animated& m = *app.world().get<assets::Animated>(skin);
  EXPECT_EQ(m.action, 17u) << "the owner walks: the player model's walking pose";
  EXPECT_FLOAT_EQ(m.speed, 9.5f);

  // The owner stops; its one-shot swing begins again: the skin restarts its attack.
  app.actor(o).path.clear();
  // Clearing the path in mid-step leaves the owner between tiles, so it is put on its tile centre
  // to stand there without a walk or glide.
  app.place(o).translation = centre_of(app.actor(o).tile);
  app.frame();
  app.model(o).action = 3;
  app.model(o).looping = false;
  app.model(o).frame = 6.0f;
  app.frame();
  EXPECT_EQ(app.world().get<assets::Animated>(skin)->action, 39u);
  app.world().get_mut<assets::Animated>(skin)->frame = 5.0f;
  // The owner's frame falls from 6 to 1 within the same action. Going backwards is the only sign
  // of a restart, and it must rewind the skin from 5 to 0.
  app.model(o).frame = 1.0f;  // started over
  app.frame();
  EXPECT_EQ(app.world().get<assets::Animated>(skin)->frame, 0.0f);

  app.world().despawn(o);
  app.frames(2);
  EXPECT_FALSE(app.world().alive(skin));
}

// A 0.04 s frame is one tick. The rise per tick starts at 20 and drops by 6 each time: 20, 14, 8,
// 2, -4, -10, -16, which sums to the listed heights. The 5 is the terrain and the 30 a fixed
// offset above it.
TEST(BounceBalls, RisesFallsAndBouncesAtFortyPerCent) {
  FrameApp app(0.04, test::flat_map(0, 5.0f));
  Ball ball;
  ball.vz = 20.0f;
  ball.vx = 10.0f;
  const auto e = app.world().spawn(ball, engine::Transform::from_translation(centre_of({30, 30})));
  const float expected[] = {20.0f, 34.0f, 42.0f, 44.0f, 40.0f, 30.0f, 14.0f};
  for (float h : expected) {
    app.frame();
    EXPECT_NEAR(app.world().get<engine::Transform>(e)->translation.z, 5.0f + 30.0f + h, 1e-3f);
  }
  app.frame();  // 14 - 22 is below the ground: back up at 40 % of the fall
  const Ball& after = *app.world().get<Ball>(e);
  EXPECT_EQ(after.height, 0.0f);
  // The fall of 22 is applied first and then grows by 6 to 28, so the bounce starts from 28 and
  // gives 11.2, not 8.8.
  EXPECT_NEAR(after.vz, 0.4f * 28.0f, 1e-3f) << "it hit the ground at 28 a tick";
  // The expected 41.61 is the sum of eight terms, one for each tick run: 10, 8, 6.4 and so on,
  // each 0.8 of the one before.
  EXPECT_NEAR(after.a1, 10.0f * (1 - std::pow(0.8f, 8.0f)) / 0.2f, 1e-3f);
  EXPECT_EQ(glm::vec2(app.world().get<engine::Transform>(e)->translation), glm::vec2(centre_of({30, 30})));
}

// The shared generator's state serves as a tick counter: a tick makes one draw, plus two more when
// the first falls below 1/32, so equal states from one seed mean equal work.
TEST(TurnHeads, AtMostFiveTicksAFrameAndEasedAngles) {
  // Count the draws five and twelve ticks would take, from the same start.
  auto draws_for = [](int ticks) {
    effects::shared_rng_reset(1234567u);
    for (int t = 0; t < ticks; ++t)
      if (effects::shared_rng_draw() < 1.0f / 32.0f) {
        effects::shared_rng_draw();
        effects::shared_rng_draw();
      }
    return effects::shared_rng_state();
  };
  const std::uint32_t after_five = draws_for(5);
  // If both tick counts ended in the same state, the comparison below would prove nothing.
  ASSERT_NE(after_five, draws_for(12));

  // Half a second holds twelve whole 0.04 s ticks, well over the limit of five.
  FrameApp app(0.5);
  Actor a = test::player(3, {40, 40});
  const auto e = app.spawn(a);
  app.world().insert(e, assets::HeadTurn{20, 0.0f, 0.0f, 10.0f, 20.0f});
  effects::shared_rng_reset(1234567u);
  app.frame();
  EXPECT_EQ(effects::shared_rng_state(), after_five) << "five ticks of a half-second frame, the rest dropped";

  // Without a look, a figure that is doing something looks ahead; the angles ease by a fifth.
  FrameApp tick(0.04);
  Actor npc = test::monster(4, 250, {40, 40});
  npc.idle = {2, 5.0f, 0};
  const auto n = tick.spawn(npc);
  tick.model(n).action = 2;
  // The targets start equal to the current angles, so the head moves only if the targets are reset
  // to 0. One tick then takes off a fifth: 10 becomes 8 and -30 becomes -24.
  tick.world().insert(n, assets::HeadTurn{20, 10.0f, -30.0f, 10.0f, -30.0f});
  effects::shared_rng_reset(1234567u);  // its first draw is not below 1/32
  tick.frame();
  const assets::HeadTurn& head = *tick.world().get<assets::HeadTurn>(n);
  EXPECT_FLOAT_EQ(head.angle_x, 8.0f);
  EXPECT_FLOAT_EQ(head.angle_z, -24.0f);
}

}  // namespace
}  // namespace orv::actors
