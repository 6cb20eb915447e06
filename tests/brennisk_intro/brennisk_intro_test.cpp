/*
 * Plays the scripted siege intro in a small app and checks what it sends out. Setting the event
 * state to 2 starts a five-second wait, after which the script's steps run one by one. Summons and
 * clears reach the game as forged packets that pass through the packet reader, so the rig gathers
 * the resulting network events, and the tanker shots, after every update. Leaving state 2 must
 * undo whatever has been staged so far.
 */
#include "brennisk_intro/brennisk_intro.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"
#include "siege_war/brennisk.hpp"
#include "world/terrain/terrain_map.hpp"

#include "support/map_root.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::brennisk_intro;

// Collects messages over the whole run, because the tests judge the complete sequence and not a
// single frame. The time step is fixed by the constructor, so a frame count converts directly into
// seconds.
struct Rig {
  engine::App app;
  engine::Entity camera;
  std::vector<orv::net::NetEvent> seen;          // every event the intro wrote
  std::vector<orv::effects::TankerShot> shots;

  explicit Rig(float dt) {
    orv::screen::init_screen_state(app);
    app.add_plugins(BrenniskIntroPlugin{});
    world().init_resource<orv::brennisk::Brennisk>();
    world().insert_resource(engine::TimeUpdateStrategy{dt});
    orv::world::TerrainMap terrain;
    terrain.record.map = 34;
    terrain.root = world().spawn(test_support::map_root_placement());
    world().insert_resource(std::move(terrain));
    world().spawn(orv::player::Player{}, engine::Transform::from_translation({11350.0f, 23250.0f, 0.0f}));
    camera = world().spawn(orv::player::OrbitCam{}, engine::Transform{});
    // The screen change is only requested here; the frame() call that follows lets the app act on
    // it before a test begins.
    world().resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::Playing);
    frame();
  }
  engine::World& world() { return app.world(); }
  const Intro& intro() { return world().resource<Intro>(); }
  void frame() {
    app.update();
    for (const auto& e : world().read<orv::net::NetEvent>()) seen.push_back(e);
    for (const auto& s : world().read<orv::effects::TankerShot>()) shots.push_back(s);
  }
  void state(std::uint8_t s) { world().resource_mut<orv::brennisk::Brennisk>().state = s; }
  std::vector<orv::net::InView> views() {
    std::vector<orv::net::InView> out;
    for (const auto& e : seen)
      if (const auto* v = std::get_if<orv::net::InView>(&e)) out.push_back(*v);
    return out;
  }
  std::vector<orv::net::OutOfView> gones() {
    std::vector<orv::net::OutOfView> out;
    for (const auto& e : seen)
      if (const auto* v = std::get_if<orv::net::OutOfView>(&e)) out.push_back(*v);
    return out;
  }
};

TEST(BrenniskIntro, ScriptHasItsStepsInPlace) {
  // Tests further down depend on these positions: the walk at 5 is timed, and the clears at 61 and
  // 96 end the two groups of monsters. The walk at 54 moves 28 monsters, as many as the first
  // group holds.
  const auto& s = intro_script();
  ASSERT_EQ(s.size(), 97u);
  EXPECT_TRUE(std::holds_alternative<step::Walk>(s[5]));
  EXPECT_TRUE(std::holds_alternative<step::Level>(s[35]));
  EXPECT_TRUE(std::holds_alternative<step::Clear>(s[61]));
  EXPECT_TRUE(std::holds_alternative<step::Summon>(s[88]));
  EXPECT_TRUE(std::holds_alternative<step::Camera>(s[89]));
  EXPECT_TRUE(std::holds_alternative<step::Clear>(s[96]));
  EXPECT_EQ(std::get<step::Walk>(s[54]).moves.size(), 28u);
}

TEST(BrenniskIntro, StateTwoMustLastFiveSeconds) {
  Rig r(0.7f);
  r.state(2);
  for (int i = 0; i < 7; ++i) r.frame();  // 4.9 s
  // The next frame brings the total to 5.6 s, past the limit, but the state is no longer 2. The
  // wait must therefore be dropped, with its start time cleared, rather than completed.
  r.state(3);
  r.frame();
  EXPECT_TRUE(r.seen.empty());
  EXPECT_FALSE(r.intro().running);
  EXPECT_FALSE(r.intro().since);
}

// The camera is no child of the map: the cut-scene's point must be carried into the world's frame,
// else the camera looks at nothing and the screen stays black.
TEST(BrenniskIntro, TheCameraLooksAtTheScenesPointOverTheMap) {
  Rig r(0.1f);
  r.state(2);
  while (!r.intro().running) r.frame();
  for (int i = 0; i < 20; ++i) {
    r.frame();
    const auto& map = r.world().resource<orv::world::TerrainMap>();
    // The point is stored in the map's frame, so the root's transform is passed along to compare
    // it with the camera's view. A value near 1 means that the camera points at it.
    EXPECT_GT(test_support::camera_aim(*r.world().get<engine::Transform>(r.camera),
                                       *r.world().get<engine::Transform>(map.root), r.intro().camera_point),
              0.999f)
        << "frame " << i;
  }
}

TEST(BrenniskIntro, PlaysToTheEndThroughThePacketReaderInTheClientsOwnIds) {
  Rig r(0.1f);
  r.state(2);
  int frames = 0;
  bool walk_checked = false;
  // The cap of 2000 frames, 200 s at this step, ends the loop if the script stalls, and the
  // assertion after it then fails.
  while (!r.intro().done && frames < 2000) {
    r.frame();
    ++frames;
    // Once the counter shows 6, the walk at step 5 has set walk_time. Six tiles in 2 s makes 3
    // tiles a second, and the longest walk decides the duration.
    if (!walk_checked && r.intro().step == 6) {
      walk_checked = true;
      EXPECT_NEAR(r.intro().walk_time, 2.0f, 1e-6f) << "the farthest of the first three walks 6 tiles";
    }
  }
  ASSERT_TRUE(r.intro().done);
  EXPECT_TRUE(walk_checked);
  EXPECT_EQ(r.intro().level, 4);

  // Every forged packet reached the parser: its raw copy first, then its events.
  const auto views = r.views();
  ASSERT_EQ(views.size(), 28u + 27u);
  // The packet carries id 0x7E00 and the event shows 0xFE00, which is the same number with the top
  // bit 0x8000 set.
  EXPECT_EQ(views[0].index, 0xFE00);
  EXPECT_EQ(std::get<orv::net::MonsterLook>(views[0].kind).monster, 349);
  // Index 28 is the first monster of the second group, since the first group fills 0 to 27.
  EXPECT_EQ(views[28].index, 0xFE00) << "after a Clear the numbering starts again";
  for (const auto& v : views) EXPECT_NE(v.index & 0x8000, 0) << "never a server id";
  const auto* first_raw = std::get_if<orv::net::Raw>(&r.seen[0]);
  ASSERT_NE(first_raw, nullptr);
  EXPECT_EQ(first_raw->bytes, monster_in_view(0x7E00, 349, 114, 238));
  EXPECT_TRUE(std::holds_alternative<orv::net::InView>(r.seen[1]));

  const auto gones = r.gones();
  // One removal for each Clear in the script, and each lists exactly the monsters summoned since
  // the previous one: 28, then 27.
  ASSERT_EQ(gones.size(), 2u);
  EXPECT_EQ(gones[0].indexes.size(), 28u);
  EXPECT_EQ(gones[1].indexes.size(), 27u);
  ASSERT_EQ(r.shots.size(), 2u);
  EXPECT_EQ((std::array{r.shots[0].x, r.shots[0].y, r.shots[0].side}), (std::array<std::uint8_t, 3>{116, 82, 116}));
  EXPECT_EQ((std::array{r.shots[1].x, r.shots[1].y, r.shots[1].side}), (std::array<std::uint8_t, 3>{122, 82, 122}));

  // Done: nothing more while state 2 lasts.
  const std::size_t events = r.seen.size();
  for (int i = 0; i < 10; ++i) r.frame();
  EXPECT_EQ(r.seen.size(), events);
}

TEST(BrenniskIntro, LeavingStateTwoMidwayRemovesTheStagedAndActsNeverTouchARealActor) {
  Rig r(0.1f);
  // A real actor holding the packet id the first summon uses.
  orv::actors::Actor real;
  real.class_number = 7;
  orv::assets::Animated model;
  model.action = 2;
  const engine::Entity real_entity = r.world().spawn(real, model);
  // The staged monster 1 travels as 0x7E01 in its packet but is known as 0xFE01 afterwards. An act
  // that looked it up by the packet id would find this real actor and change its action from 2.
  r.world().init_resource<orv::actors::Actors>().by_index[0x7E01] = real_entity;
  r.state(2);
  while (r.intro().step < 30) r.frame();  // during step 30
  EXPECT_EQ(r.world().get<orv::assets::Animated>(real_entity)->action, 2u) << "step 7 acts on staged monster 1 only";
  // One frame in another state is enough: a single removal names the 13 monsters staged by step
  // 30, and the staged list is emptied.
  r.state(4);
  r.frame();
  const auto gones = r.gones();
  ASSERT_EQ(gones.size(), 1u);
  EXPECT_EQ(gones[0].indexes.size(), 13u);
  for (std::uint16_t id : gones[0].indexes) EXPECT_NE(id & 0x8000, 0);
  EXPECT_FALSE(r.intro().running);
  EXPECT_TRUE(r.intro().staged.empty());
}

}  // namespace
