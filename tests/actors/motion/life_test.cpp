// Deaths, corpses, weapons, shadows, NPC idles and chatter, and the unlisted-actor log, driven
// frame by frame.
#include "frame_fixture.hpp"

#include "actors/looks/character_model.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/shadow.hpp"
#include "engine/render/scene/mesh.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_files.hpp"
#include "actors/looks/triangle_model.hpp"
#include "paths/folders.hpp"
#include "hud_core/hit_texts.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"

#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::actors {
namespace {

using test::centre_of;
using test::FrameApp;

// Only queues the message: nothing changes until the next frame() reads it. The first field names
// the dead actor, and an empty one stands for the hero, as a later test uses it.
void kill(FrameApp& app, std::uint16_t index) { app.world().write(net::NetEvent{net::Killed{index, 512}}); }

// The Fell messages written since the app started, read outside any system.
struct FellLog {
  std::vector<std::uint16_t> indexes;
};
// Runs in Last, so it sees a Fell in the same frame it was written, and keeps the order of
// falling. FellLog must be initialised before the first frame, since resource_mut is used without
// a check.
void record_fell(engine::World& world) {
  for (const Fell& f : world.read<Fell>()) world.resource_mut<FellLog>().indexes.push_back(f.index);
}

// Both monsters are killed in the same frame while a held hit names each. One is released by its
// hit going, the other only by the time limit, so the two ways out are told apart.
TEST(PlayDeaths, ADeathWaitsForItsHitTextsAtMostTwoSeconds) {
  FrameApp app(0.25);
  app.world().init_resource<FellLog>();
  app.world().insert_resource(hud::Held{});
  app.app.add_systems(engine::Last, record_fell);
  const auto waiting = app.spawn(test::monster(30, 3, {10, 10}));
  const auto late = app.spawn(test::monster(31, 3, {12, 10}));
  // The deaths look for the actor's index in the `object` of these hits; the test edits the list
  // by hand to end or prolong the wait.
  app.world().resource_mut<hud::Held>().hits = {{.object = 30}, {.object = 31}};
  kill(app, 30);
  kill(app, 31);
  app.frame();
  for (auto e : {waiting, late}) {
    EXPECT_TRUE(app.actor(e).dying);
    // Negative infinity marks a death that has been told but has not taken effect. The sign is
    // checked too because isinf also accepts positive infinity.
    EXPECT_TRUE(std::isinf(app.actor(e).dead_time) && app.actor(e).dead_time < 0);
  }
  EXPECT_TRUE(app.world().resource<FellLog>().indexes.empty());

  // 30's hit text goes: its death takes effect in that frame.
  app.world().resource_mut<hud::Held>().hits = {{.object = 31}};
  app.frame();
  EXPECT_EQ(app.world().resource<FellLog>().indexes, (std::vector<std::uint16_t>{30}));
  // Action 6 and speed 8 come from the `die` entry of test::monster. The default model has four
  // actions, so only the fields are checked here, not the playing of any keys.
  EXPECT_EQ(app.model(waiting).action, 6u);
  EXPECT_FALSE(app.model(waiting).looping) << "the die action plays once";
  EXPECT_EQ(app.model(waiting).speed, 8.0f);
  // From here dead_time counts up from zero or more, which is how a falling actor differs from a
  // waiting one.
  EXPECT_GE(app.actor(waiting).dead_time, 0.0f);

  // 31 is still named, but not past two seconds.
  app.frames(6);
  // Eight frames have run, the first of which read the message, so 7 * 0.25 = 1.75 s have passed.
  // The next frame reaches 2.0 s, and the limit applies at exactly that value.
  EXPECT_EQ(app.world().resource<FellLog>().indexes.size(), 1u) << "1.75 s after its message";
  app.frame();
  EXPECT_EQ(app.world().resource<FellLog>().indexes, (std::vector<std::uint16_t>{30, 31}));
}

TEST(PlayDeaths, UnknownIndexesTheHeroAndRepeatsChangeNothing) {
  FrameApp app(0.1);
  app.world().init_resource<FellLog>();
  app.app.add_systems(engine::Last, record_fell);
  const auto e = app.spawn(test::monster(40, 3, {10, 10}));
  // The second field carries the index of the living monster on purpose: taking it for the dead
  // one would set 40 dying.
  app.world().write(net::NetEvent{net::Killed{std::nullopt, 40}});  // the hero died
  kill(app, 41);                                                  // nobody we know
  app.frame();
  EXPECT_FALSE(app.actor(e).dying);
  kill(app, 40);
  // No hit text is held for 40, so the death takes effect in the very frame that reads the
  // message.
  app.frame();
  ASSERT_TRUE(app.actor(e).dying);
  const float falling = app.actor(e).dead_time;
  EXPECT_GE(falling, 0.0f);
  kill(app, 40);  // the server says it again
  app.frame();
  // Strictly greater: the time must have moved on by a frame. A restart at zero or at negative
  // infinity would both fail here.
  EXPECT_GT(app.actor(e).dead_time, falling) << "a second message does not send the corpse back to waiting";
  EXPECT_EQ(app.world().resource<FellLog>().indexes, (std::vector<std::uint16_t>{40}));
}

// Steps of 0.125 s are exact in binary, so the sums hit 2.0 and 4.0 without rounding and the
// frames on either side of each limit can be checked. Both limits are exclusive: at exactly 2.0 s
// nothing fades, at exactly 4.0 s the corpse is still there.
TEST(SinkCorpses, OrdinaryCorpsesFadeSinkAndGoSpecialLooksBreakApart) {
  FrameApp app(0.125, test::flat_map(0, 50.0f));
  // Seven actions, so that the die action 6 exists, and a start height equal to the ground, so
  // that sinking is measured from 50.
  const auto plain = app.spawn(test::monster(50, 3, {10, 10}), {10, 10, 10, 10, 10, 10, 10},
                               centre_of({10, 10}, 50.0f));
  const auto special = app.spawn(test::monster(51, 32, {12, 10}));  // look kind 1
  kill(app, 50);
  kill(app, 51);
  app.frame();  // both fall: 0.125 s
  ASSERT_TRUE(app.world().has<assets::Fade>(special)) << "breaks apart at once";
  // Already at zero in its first frame, unlike the ordinary corpse below, which starts at 1 and
  // fades towards 0.
  EXPECT_EQ(app.world().get<assets::Fade>(special)->current, 0.0f);
  EXPECT_FALSE(app.world().has<assets::Fade>(plain));
  app.frame();  // 0.25 s
  EXPECT_TRUE(app.world().alive(special));
  app.frame();  // 0.375 s
  EXPECT_FALSE(app.world().alive(special));
  // The index must leave the registry along with the entity, or a lookup of 51 would return a dead
  // entity.
  EXPECT_FALSE(app.world().resource<Actors>().find(51));

  app.frames(13);  // 2.0 s
  EXPECT_FALSE(app.world().has<assets::Fade>(plain));
  EXPECT_NEAR(app.place(plain).translation.z, 50.0f, 1e-3f);
  app.frame();  // 2.125 s
  ASSERT_TRUE(app.world().has<assets::Fade>(plain)) << "fades from 2 s";
  EXPECT_EQ(app.world().get<assets::Fade>(plain)->current, 1.0f);
  EXPECT_EQ(app.world().get<assets::Fade>(plain)->target, 0.0f);
  app.frames(8);  // 3.125 s: nine frames of sinking at 10 a second
  // Sinking began in the same frame as the fade, so 9 * 0.125 s * 10 = 11.25 units, from 50 down
  // to 38.75.
  EXPECT_NEAR(app.place(plain).translation.z, 50.0f - 11.25f, 1e-3f);
  app.frames(7);  // 4.0 s
  EXPECT_TRUE(app.world().alive(plain));
  EXPECT_TRUE(app.world().resource<Actors>().find(50));
  app.frame();
  EXPECT_FALSE(app.world().alive(plain)) << "gone after 4 s";
  EXPECT_FALSE(app.world().resource<Actors>().find(50));
}

// Each case starts with both flags set to the opposite of the expected values, so a frame that
// leaves them alone fails.
TEST(CarryWeapons, SafeTilesAndEventMapsDecideTheBack) {
  struct Case {
    std::uint16_t map;
    bool safe;
    std::uint64_t action;
    bool on_back;
  };
  // On map 0 a safe tile puts the weapons on the back, and action 200 does so even off one. Map 7
  // with action 24 does too, while maps 11 and 53 keep them in hand although the tile is safe.
  const Case cases[] = {{0, true, 1, true},   {0, false, 1, false}, {0, false, 200, true},
                        {7, false, 24, true}, {11, true, 1, false}, {53, true, 1, false}};
  for (const Case& c : cases) {
    FrameApp app(0.1, test::flat_map(c.map));
    // Tile 20, 20 is cell 20 + 256 * 20 = 5140, whose bit 0 is set; it is the tile the player is
    // spawned on.
    if (c.safe) test::mark_safe(app.map(), {20, 20});
    Actor a = test::player(5, {20, 20});
    a.idle = {c.action, 5.0f, 0};
    a.on_safe_tile = !c.safe;  // stale: must be rebuilt
    a.weapons_on_back = !c.on_back;
    const auto e = app.spawn(a);
    app.model(e).action = c.action;
    app.frame();
    // The flag follows the tile on maps 11 and 53 as well; there only the carrying differs.
    EXPECT_EQ(app.actor(e).on_safe_tile, c.safe) << "map " << c.map << " action " << c.action;
    EXPECT_EQ(app.actor(e).weapons_on_back, c.on_back) << "map " << c.map << " action " << c.action;
  }
}


// Follows one character from an ordinary tile to a safe one and off again, checking that the model
// is rebuilt when the carrying changes, and only then.
TEST(CarryWeapons, ACharacterSteppingOntoASafeTileIsRedrawnWithHisSwordOnHisBack) {
  ::setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_actors_carry_no_data").c_str(), 1);
  FrameApp app(0.1);
  test::mark_safe(app.map(), {21, 20});
  engine::World& w = app.world();
  w.insert_resource(engine::Assets<engine::Mesh>{});
  w.insert_resource(engine::Assets<engine::StandardMaterial>{});
  w.insert_resource(engine::Assets<engine::Image>{});
  w.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
  w.insert_resource(assets::Cache{});
  assets::Cache& cache = w.resource_mut<assets::Cache>();
  auto put = [&](std::string_view path, std::size_t bones) {
    // The key is the full path below the data folder, so models are found in the cache and no game
    // data is needed. ORV_DATA has to be set before the first call, as data_dir() builds the key.
    cache.models.models[(paths::data_dir() / std::string(path)).string()] = test::triangle_model(bones);
  };
  put("Player/player.bmd", 48);
  for (const char* part : {"Helm", "Armor", "Pant", "Glove", "Boot"}) put(std::string("Player/") + part + "Class01.bmd", 1);
  put(items::item_model_file(0, 1)->path, 1);

  Actor a = test::player(70, {20, 20});
  a.body = 1;
  // The pair 1, 0 names the same item as item_model_file(0, 1) above, in the reverse order.
  a.look[kRightHand] = LookSlot{1, 0, 0, 0, 0};
  const auto e = app.spawn(a);
  // Gives the bone of the first linked part, or nothing when no part is linked, as with the bare
  // model from spawn().
  auto sword_bone = [&]() -> std::optional<std::size_t> {
    for (const assets::ModelPart& p : app.model(e).parts)
      if (p.link) return p.link->bone;
    return std::nullopt;
  };
  app.frame();
  EXPECT_FALSE(app.actor(e).weapons_on_back);
  EXPECT_EQ(sword_bone(), std::nullopt) << "nothing to redraw off a safe tile";

  app.actor(e).tile = {21, 20};
  app.frame();
  EXPECT_TRUE(app.actor(e).on_safe_tile);
  EXPECT_TRUE(app.actor(e).weapons_on_back);
  EXPECT_EQ(sword_bone(), kBackBone);
  // A copy, not a reference: the model's own list is replaced by the next redraw, and the old
  // entities are needed to check that they are gone.
  const std::vector<engine::Entity> drawn = app.model(e).entities;
  EXPECT_FALSE(drawn.empty());
  for (engine::Entity part : drawn) EXPECT_TRUE(w.alive(part));
  app.frame();
  EXPECT_EQ(app.model(e).entities, drawn) << "settled: not rebuilt again";

  app.actor(e).tile = {22, 20};
  app.frame();
  EXPECT_FALSE(app.actor(e).weapons_on_back);
  EXPECT_EQ(sword_bone(), kRightHandBone) << "back in his hand";
  // A redraw must despawn the parts it replaces, or each change of carrying would leave a second
  // set in the world.
  for (engine::Entity part : drawn) EXPECT_FALSE(w.alive(part));
  ::unsetenv("ORV_DATA");
}

// Two separate rules hide the weapon: a throw arms a count of effect ticks that starts once the
// action reaches frame 5, and action 66 hides it by frame alone.
TEST(HideWeapons, AThrowOfSkill41HidesTheWeaponFromFrame5For15Ticks) {
  FrameApp app(0.04);  // one effect tick a frame
  Actor a = test::player(60, {20, 20});
  a.idle = {65, 5.0f, 0};
  // Seventy actions, so that both 65 and 66 exist in the model.
  const auto e = app.spawn(a, std::vector<std::uint32_t>(70, 10));
  app.model(e).action = 65;
  app.world().write(net::NetEvent{net::SkillUsed{41, 60, 99}});
  app.frame();
  EXPECT_TRUE(app.world().get<WeaponHide>(e)->armed);
  EXPECT_FALSE(app.world().get<WeaponHide>(e)->hidden) << "not before frame 5";
  app.model(e).frame = 5.0f;
  int hidden_frames = 0;
  for (int i = 0; i < 20; ++i) {
    app.frame();
    // Adds the bool as 0 or 1. Twenty frames are more than the hiding lasts, so the count also
    // shows that the weapon comes back.
    hidden_frames += app.world().get<WeaponHide>(e)->hidden;
  }
  EXPECT_EQ(hidden_frames, 14) << "15 ticks from the frame it was thrown";

  // Another skill disarms it.
  app.world().write(net::NetEvent{net::AreaSkill{41, 60, 1, 1, 0}});
  app.frame();
  app.world().write(net::NetEvent{net::AreaSkill{12, 60, 1, 1, 0}});
  app.frame();
  EXPECT_FALSE(app.world().get<WeaponHide>(e)->armed);
  // Action 66 hides it while its frame is at most 4.
  app.model(e).action = 66;  // a throw plays once
  app.model(e).frame = 2.0f;
  app.model(e).looping = false;
  app.frame();
  // The weapon was disarmed just above, so this hiding comes from the action and its frame, not
  // from the tick count.
  EXPECT_TRUE(app.world().get<WeaponHide>(e)->hidden);
}

TEST(CastHold, SkillFiftyTwoHoldsItsPoseAtFrame32UntilTheNextAction) {
  FrameApp app(0.04);
  const auto e = app.spawn(test::player(61, {20, 20}), std::vector<std::uint32_t>(260, 10));
  float furthest = 0.0f;
  // The animation is advanced by hand, a quarter second before each frame, so 6 s make 24 steps.
  // The furthest frame is noted between the two calls, before the systems can change the action.
  auto play = [&](float seconds) {
    furthest = 0.0f;
    for (float t = 0.0f; t < seconds; t += 0.25f) {
      assets::advance_animation(app.model(e), 0.25f);
      furthest = std::max(furthest, app.model(e).frame);
      app.frame();
    }
  };
  app.world().write(net::NetEvent{net::SkillUsed{52, 61, 999}});
  app.frame();
  // The cast chose this action; keeping it lets the test check that the pose is still the same one
  // 6 s later.
  const std::size_t held = app.model(e).action;
  EXPECT_EQ(app.model(e).frame, 0.0f) << "the cast starts at frame 0";
  play(6.0f);
  EXPECT_EQ(app.model(e).action, held);
  EXPECT_FLOAT_EQ(app.model(e).frame, 3.2f) << "held at its cast frame";

  // The next action lets go: another cast plays through to its end.
  app.world().write(net::NetEvent{net::SkillUsed{9, 61, 999}});
  app.frame();
  EXPECT_FALSE(app.model(e).looping);
  EXPECT_EQ(app.model(e).hold_frame, 3.2f) << "set by every cast, read only while held";
  play(6.0f);
  // The furthest frame is checked rather than the current one, since the cast may be over and
  // another action playing by now.
  EXPECT_GT(furthest, 3.2f);
}

struct ShadowWrites {
  int count = 0;
};
// Counts one for each entity whose Shadow was written since this system last ran, so a rewrite of
// equal values would show up too.
void count_shadow_writes(engine::World& world) {
  for ([[maybe_unused]] auto [e] : world.query<>(engine::Changed<assets::Shadow>{})) ++world.resource_mut<ShadowWrites>().count;
}

// In the cases `visible` is checked against Shadow::enabled, `opacity` against min_alpha and
// `size` against darkness.
TEST(CastShadows, WhoCastsHowDarkAndTheHighFlyersOfMap10) {
  struct Case {
    const char* what;
    Actor actor;
    bool visible;
    float opacity;
    float size;
    bool safe = false;
  };
  Actor rider = test::player(1, {20, 20});
  rider.look[8] = LookSlot{3, 13, 0, 0, 0};
  Actor safe_rider = rider;
  // Setting the flag is not enough, as it is rebuilt from the map each frame; the case's `safe`
  // marks the tile as well.
  safe_rider.on_safe_tile = true;
  const Case cases[] = {
      {"Pothrak rider off a safe tile", rider, false, 0.5f, 0.55f},
      {"Pothrak rider on a safe tile", safe_rider, true, 0.5f, 0.55f, true},
      {"monster", test::monster(2, 3, {20, 20}), true, 0.3f, 0.55f},
      {"shadowless class", test::monster(3, 152, {20, 20}), false, 0.3f, 0.55f},
      {"trap", test::monster(4, 105, {20, 20}), false, 0.3f, 0.55f},
      {"small monster 760", test::monster(6, 760, {20, 20}), true, 0.3f, 0.25f},
      {"small monster 761", test::monster(7, 761, {20, 20}), true, 0.3f, 0.25f},
      {"monster 706", test::monster(8, 706, {20, 20}), true, 0.3f, 0.35f},
      {"monster 732", test::monster(9, 732, {20, 20}), true, 0.3f, 0.35f},
  };
  for (const Case& c : cases) {
    FrameApp app(0.1);
    if (c.safe) test::mark_safe(app.map(), {20, 20});
    const auto e = app.spawn(c.actor);
    app.world().insert(e, assets::Shadow{});
    app.frame();
    const assets::Shadow& s = *app.world().get<assets::Shadow>(e);
    EXPECT_EQ(s.enabled, c.visible) << c.what;
    EXPECT_EQ(s.min_alpha, c.opacity) << c.what;
    EXPECT_EQ(s.darkness, c.size) << c.what;
    EXPECT_FALSE(s.ground) << c.what;
    EXPECT_EQ(s.reach, 1.0f) << c.what;
  }

  FrameApp app(0.1, test::flat_map(10, 70.0f));
  Actor flyer = test::monster(5, 701, {20, 20});
  // Spawned at height 0 over ground at 70, so the value expected below can only come from the map.
  const auto e = app.spawn(flyer);
  app.world().insert(e, assets::Shadow{});
  // This entity has no Actor, yet it must get the same 0.5 and 0.55 as the player characters
  // above.
  const auto hero = app.world().spawn(assets::Shadow{}, player::Player{});
  app.frame();
  const assets::Shadow& s = *app.world().get<assets::Shadow>(e);
  ASSERT_TRUE(s.ground);
  EXPECT_NEAR(*s.ground, 70.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s.reach, 0.45f);
  EXPECT_EQ(app.world().get<assets::Shadow>(hero)->min_alpha, 0.5f);
  EXPECT_EQ(app.world().get<assets::Shadow>(hero)->darkness, 0.55f);
  EXPECT_TRUE(app.world().get<assets::Shadow>(hero)->enabled);

  // Unchanged values are not written again.
  app.world().init_resource<ShadowWrites>();
  app.app.add_systems(engine::Last, count_shadow_writes);
  app.frame();
  // The system's first run also sees writes made before it was added, so this count is a baseline
  // and need not be zero. Two more frames must add nothing.
  const int first = app.world().resource<ShadowWrites>().count;
  app.frames(2);
  EXPECT_EQ(app.world().resource<ShadowWrites>().count, first);
}

TEST(IdleNpcs, NpcsChangeIdleActionsByClassPlainMonstersDoNot) {
  // The next draw, without taking it.
  auto next_draw = [] {
    const std::uint32_t s = effects::shared_rng_state();
    const float u = effects::shared_rng_draw();
    // Puts the state back, so the frame that follows draws this same number again.
    effects::shared_rng_reset(s);
    return u;
  };
  for (std::uint32_t seed = 1; seed < 40; seed += 3) {
    FrameApp app(0.04);
    const auto npc = app.spawn(test::monster(70, 406, {20, 20}));
    const auto single = app.spawn(test::monster(71, 250, {22, 20}), {10});
    // The same class as `npc`, so only the plain_monster flag can account for the difference.
    Actor plain = test::monster(72, 406, {24, 20});
    plain.plain_monster = true;
    const auto p = app.spawn(plain);
    for (auto e : {npc, single, p}) app.model(e).frame = 10.0f;  // a lap has run
    // Must come after FrameApp is built, because its constructor resets the generator. The
    // unsigned product wraps, which is well defined, and spreads the small seeds.
    effects::shared_rng_reset(seed * 2654435761u);
    const float u = next_draw();
    app.frame();
    EXPECT_EQ(app.model(npc).action, u >= 0.8f ? 1u : 0u) << "draw " << u;
    EXPECT_EQ(app.model(npc).frame, 0.0f) << "restarted";
    EXPECT_EQ(app.model(single).action, 0u) << "a model with one action";
    EXPECT_EQ(app.model(single).frame, 0.0f);
    EXPECT_EQ(app.model(p).frame, 10.0f) << "plain monsters keep their idle";
  }
}

TEST(IdleNpcs, TheGildedArcherFacesItsPostAndSpeaksAfterItsStance) {
  FrameApp app(0.04, test::flat_map(0));
  Actor archer = test::monster(80, 236, {20, 20});
  archer.idle = {1, 7.0f, 0};
  const auto e = app.spawn(archer, std::vector<std::uint32_t>(210, 10));
  app.model(e).action = 1;
  app.frame();
  // A quarter turn about z: the quaternion holds the half angle, 45 degrees, so z and w are both
  // about 0.7071. It is set in the first frame, before any lap has ended.
  EXPECT_NEAR(app.place(e).rotation.z, std::sin(3.14159265f / 4.0f), 1e-6f);
  EXPECT_NEAR(app.place(e).rotation.w, std::cos(3.14159265f / 4.0f), 1e-6f);
  const std::uint32_t before = effects::shared_rng_state();
  app.model(e).frame = 10.0f;
  app.frame();
  EXPECT_NE(effects::shared_rng_state(), before) << "a draw picks the next action";
  EXPECT_EQ(app.model(e).frame, 0.0f);
  const std::uint64_t a = app.model(e).action;
  // The draw is not predicted here, so any of the five actions will do. The model has 210 actions
  // to cover the highest, 205.
  EXPECT_TRUE(a == 1 || a == 191 || a == 193 || a == 205 || a == 199) << a;
}

// Compares generator states rather than sounds: starting from the same seed, equal states mean
// that the frame took the expected number of draws. Any other draw in the frame would break it.
TEST(NpcChatter, OneDrawPerTickForEachCallingNpc) {
  struct Case {
    std::uint16_t map;
    std::uint16_t class_number;
    bool quiet;
    int draws;  // per tick
  };
  const Case cases[] = {{0, 241, false, 1}, {0, 253, false, 1}, {30, 253, false, 0}, {0, 241, true, 0}, {0, 3, false, 0}};
  for (const Case& c : cases) {
    effects::shared_rng_reset(99u);
    // Two ticks' worth of draws: a calling NPC takes 2 * 1 = 2, the others none, which leaves the
    // seed's own state as the expected one.
    for (int i = 0; i < 2 * c.draws; ++i) effects::shared_rng_draw();
    const std::uint32_t expected = effects::shared_rng_state();

    FrameApp app(0.08, test::flat_map(c.map));  // two ticks a frame
    Actor npc = test::monster(90, c.class_number, {20, 20});
    npc.quiet = c.quiet;
    npc.plain_monster = true;  // the idle rules draw nothing for it
    app.spawn(npc);
    // Seeded again because building FrameApp has reset the generator since the expected state was
    // worked out.
    effects::shared_rng_reset(99u);
    app.frame();
    // Guards the setup: 0.08 s must give two ticks of 0.04 s, or the expected count of draws would
    // not apply.
    EXPECT_EQ(app.world().resource<effects::Clock>().ticks_due, 2u);
    EXPECT_EQ(effects::shared_rng_state(), expected) << "class " << c.class_number << " map " << c.map;
  }
}

// One limit per index covers all kinds of message, so a swing soon after a walk by the same
// unknown actor adds no line, while another index gets its own.
TEST(LogUnlistedActors, OncePerIndexEveryTenSeconds) {
  orv::test::LogCapture log;
  FrameApp app(1.0);
  app.spawn(test::monster(100, 3, {20, 20}));
  auto walk = [&](std::uint16_t index) { app.world().write(net::NetEvent{net::Walked{index, {1, 2, 3, 4}}}); };
  walk(100);  // known
  walk(101);
  app.world().write(net::NetEvent{net::Swing{101, std::nullopt}});
  app.world().write(net::NetEvent{net::Moved{std::uint16_t{102}, std::nullopt, 5, 5}});
  app.frame();
  EXPECT_EQ(log.count("unknown id 101 walks"), 1);
  // This text is also part of the "walks" line counted above, so a total of 1 means that the swing
  // was not logged.
  EXPECT_EQ(log.count("unknown id 101"), 1) << "the swing came within 10 s";
  EXPECT_EQ(log.count("unknown id 102 is pushed"), 1);
  EXPECT_EQ(log.count("unknown id 100"), 0);
  app.frames(9);
  // Read in the eleventh frame, 10 s after the first message at 1 s a frame, which is just enough
  // for a new line.
  walk(101);
  app.frame();
  EXPECT_EQ(log.count("unknown id 101"), 2);
}

}  // namespace
}  // namespace orv::actors
