// The effects plugin's schedule: when the clock and the effect systems run and in which order,
// the camera quake, and the clear-outs on leaving the world, at a map switch and after the
// showcase.
#include "effects/effects_plugin.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"
#include "showcase/showcase.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

using screen::Screen;

// Builds an app around the effects plugin with a fixed time step, so that the tests below count
// frames instead of waiting on a real clock. A tick is 0.04 s, so by default one update in the
// world brings one tick. Tests enter or leave a screen with go, plant contents with fill_scene,
// and then check what a single further update has cleared, kept or decayed.
struct PluginApp {
  engine::App app;
  explicit PluginApp(double step = 0.04) {
    app.world().insert_resource(engine::TimeUpdateStrategy{step});
    screen::init_screen_state(app);
    app.add_message<world::MapSwitched>();
    app.add_plugins(EffectsPlugin{});
  }
  engine::World& world() { return app.world(); }
  // Queues the screen and runs one frame; the change takes effect within that update, so the frame
  // already counts as one in the new screen.
  void go(Screen s) {
    screen::set_next_screen(world(), s);
    app.update();
  }
  Scene& scene() { return world().resource_mut<Scene>(); }
  // Gives each list something to lose. The batch is a real entity, so a clear-out can be checked
  // for despawning it as well as for emptying the map.
  void fill_scene() {
    Scene& s = scene();
    s.sprites.resize(3);
    s.joints.resize(2);
    s.rings.resize(1);
    s.ground_lights.resize(1);
    s.batches["Effect/a.OZJ 0"] = world().spawn(engine::Transform{});
  }
};

// What an effect system of the main set saw, frame by frame.
std::vector<std::uint32_t> g_ticks_seen;
void probe_ticks(engine::World& world) { g_ticks_seen.push_back(world.resource<Clock>().ticks_due); }

TEST(EffectSchedule, TheClockRunsOnlyInTheWorldOrAPlayingShowcaseAndBeforeEveryEffectSystem) {
  // The list is global because the probe is a plain function, so samples from an earlier run in
  // the same process must go first.
  g_ticks_seen.clear();
  engine::App app;
  app.world().insert_resource(engine::TimeUpdateStrategy{0.02});  // half a tick a frame
  screen::init_screen_state(app);
  // Registered before the plugin, and still after the clock: it sees this frame's ticks.
  app.add_systems(engine::Update, probe_ticks).in_set(EffectSystems::Main);
  app.add_plugins(EffectsPlugin{});
  for (int i = 0; i < 4; ++i) app.update();
  EXPECT_EQ(app.world().resource<Clock>().tick_count, 0u) << "the front runs no effects";
  EXPECT_TRUE(g_ticks_seen.empty());

  screen::set_next_screen(app.world(), Screen::World);
  for (int i = 0; i < 8; ++i) app.update();
  // Each frame adds 0.02 s, so every second one completes a tick. A probe running before the clock
  // would lag a frame and see 0, 0, 1, 0, 1 and so on; time banked during the four front frames
  // would push the count past 4.
  EXPECT_EQ(g_ticks_seen, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(app.world().resource<Clock>().tick_count, 4u);
}

TEST(EffectSchedule, AShowcaseCountsAsTheWorldOnlyWhileItPlaysOverAMap) {
  engine::World world;
  EXPECT_FALSE(world_or_showcase(world));
  showcase::Showcase show;
  show.active = true;
  world.insert_resource(show);
  EXPECT_FALSE(world_or_showcase(world)) << "no map loaded";
  world.insert_resource(world::TerrainMap{});
  EXPECT_TRUE(world_or_showcase(world));
  world.resource_mut<showcase::Showcase>().active = false;
  EXPECT_FALSE(world_or_showcase(world));
  // The showcase is inactive by now, so the screen state alone has to give true.
  world.insert_resource(engine::State<Screen>{Screen::World});
  EXPECT_TRUE(world_or_showcase(world));
}

// At a quarter of a tick a frame, the test can look at the scene between ticks as well as after
// one.
TEST(EffectSchedule, ATickEmptiesThePerTickListsAndStampsTheScene) {
  PluginApp a(0.01);
  a.go(Screen::World);
  a.fill_scene();
  a.app.update();  // 0.02 s: no tick yet, the lists stay
  EXPECT_EQ(a.scene().rings.size(), 1u);
  a.app.update();
  a.app.update();
  a.app.update();  // 0.04 s
  EXPECT_TRUE(a.scene().rings.empty());
  EXPECT_TRUE(a.scene().ground_lights.empty());
  EXPECT_EQ(a.scene().sprites.size(), 3u) << "the clock leaves the sprites to their update";
  EXPECT_EQ(a.scene().current_tick, a.world().resource<Clock>().tick_count);
}

TEST(CameraQuake, DecaysToAFifthPerTickWhateverTheFrameRate) {
  struct Case {
    std::vector<float> frames;
    float angle;
  };
  // The factor is 0.2 to the power of dt / 0.04. Four half ticks give 10 * 0.447^4 = 0.4, the same
  // as two whole ones, whereas a linear cut to 0.6 per half tick would leave about 1.3. A frame of
  // zero length changes nothing.
  const Case cases[] = {{{0.04f}, 2.0f}, {{0.04f, 0.04f}, 0.4f}, {{0.02f, 0.02f, 0.02f, 0.02f}, 0.4f}, {{0.0f}, 10.0f}};
  for (const Case& c : cases) {
    Quake q{10.0f};
    for (float dt : c.frames) decay_quake(q, dt);
    EXPECT_NEAR(q.angle, c.angle, 1e-4f);
  }
}

TEST(CameraQuake, PitchesTheOneHeroCameraAndDecaysWithoutOne) {
  PluginApp a;
  a.go(Screen::World);
  a.world().resource_mut<Quake>().angle = 10.0f;
  a.app.update();
  EXPECT_NEAR(a.world().resource<Quake>().angle, 2.0f, 1e-4f) << "no camera: the quake still decays";

  const engine::Entity cam = a.world().spawn(engine::Transform{}, player::OrbitCam{});
  a.world().resource_mut<Quake>().angle = 10.0f;
  a.app.update();
  const glm::quat r = a.world().get<engine::Transform>(cam)->rotation;
  // The full 10 degrees show, not 2, so the camera is turned before the same frame's decay.
  EXPECT_NEAR(glm::degrees(glm::angle(r)), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::axis(r).x, 1.0f, 1e-4f);

  a.world().spawn(engine::Transform{}, player::OrbitCam{});  // two cameras: neither is turned
  // Back to identity (w comes first), or the turn from the previous frame would hide whether this
  // one added another.
  a.world().get_mut<engine::Transform>(cam)->rotation = glm::quat(1, 0, 0, 0);
  a.world().resource_mut<Quake>().angle = 10.0f;
  a.app.update();
  EXPECT_EQ(a.world().get<engine::Transform>(cam)->rotation, glm::quat(1, 0, 0, 0));
}

TEST(EffectClearOut, LeavingTheWorldClearsOnceAndTheClockKeepsItsCount) {
  PluginApp a;
  a.go(Screen::World);
  a.app.update();
  a.fill_scene();
  // Taken now because the clear-out empties the map, leaving no way to look the entity up
  // afterwards.
  const engine::Entity batch = a.scene().batches.begin()->second;
  Fx fx;
  fx.life = 100;
  const engine::Entity effect = a.world().spawn(fx, engine::Transform{});
  const engine::Entity model = a.world().spawn(FxModel{}, engine::Transform{});
  const std::uint32_t ticks = a.world().resource<Clock>().tick_count;
  // With a count of zero, the closing comparison would pass even if the clock had been reset.
  ASSERT_GT(ticks, 0u);

  a.go(Screen::Select);
  EXPECT_FALSE(a.world().alive(effect));
  EXPECT_FALSE(a.world().alive(model));
  EXPECT_FALSE(a.world().alive(batch));
  EXPECT_TRUE(a.scene().sprites.empty());
  EXPECT_TRUE(a.scene().joints.empty());
  EXPECT_TRUE(a.scene().batches.empty());
  EXPECT_EQ(a.world().resource<Clock>().ticks_due, 0u) << "no ticks are due while the clock stands";

  a.fill_scene();
  a.app.update();
  EXPECT_EQ(a.scene().sprites.size(), 3u) << "the clear-out ran only on leaving";
  a.go(Screen::World);
  // At least, not equal: the frame that returns to the world may add a tick of its own.
  EXPECT_GE(a.world().resource<Clock>().tick_count, ticks);
}

TEST(EffectClearOut, AMapSwitchClearsButTheHeroKeepsItsStateBytes) {
  PluginApp a;
  a.go(Screen::World);
  a.fill_scene();
  Buffs& buffs = a.world().resource_mut<Buffs>();
  // Two owners with a buff each: entry 512 must outlive the switch, entry 7 must not.
  buffs.by_index = {{512, {55}}, {7, {56}}};
  // The screen stays on the world, so only this message can cause the clear-out.
  a.world().write(world::MapSwitched{});
  a.app.update();
  EXPECT_TRUE(a.scene().sprites.empty());
  EXPECT_TRUE(a.world().resource<Buffs>().has(512, 55));
  EXPECT_FALSE(a.world().resource<Buffs>().by_index.contains(7));
  a.fill_scene();
  a.app.update();
  EXPECT_EQ(a.scene().sprites.size(), 3u) << "one switch, one clear-out";
}

// The app never enters the world and no map switch is sent, so neither can be what empties the
// scene; the showcase must end and the clear-out follow within the one update.
TEST(EffectClearOut, TheEndOfTheShowcaseClears) {
  PluginApp a;
  a.fill_scene();
  showcase::Showcase show;
  show.active = true;  // untimed and not held: over at once
  a.world().insert_resource(show);
  a.app.update();
  EXPECT_TRUE(a.scene().sprites.empty());
}

}  // namespace
}  // namespace orv::effects
