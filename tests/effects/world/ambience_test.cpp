// The map ambience: emitters from the map's object file, the near test, butterflies, the per-type
// effects of the Vhoskar maps, cloud banks kept alive while the hero stays near.
#include "effects/world/ambience.hpp"

#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "fixtures/terrain_writer.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "orv/terrain/terrain_objects.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace orv::effects {
namespace {

terrain::TerrainObject object(std::int16_t type, glm::vec3 at, float scale = 1.0f, glm::vec3 angles = glm::vec3(0.0f)) {
  terrain::TerrainObject o;
  o.kind = type;
  o.position = at;
  o.rotation = angles;
  o.scale = scale;
  return o;
}

AmbienceEmitter emitter(std::uint16_t type, glm::vec3 at, float scale = 1.0f) {
  AmbienceEmitter e;
  e.type = type;
  e.position = at;
  e.anchor = at;
  e.scale = scale;
  return e;
}

std::size_t count_textured(const Scene& scene, std::string_view texture) {
  return static_cast<std::size_t>(
      std::ranges::count_if(scene.sprites, [&](const Sprite& s) { return s.texture == texture; }));
}

// A world with the effects scene and the state of one emitter pass, driven tick by tick.
struct Pass {
  engine::World world;
  AmbienceState state;

  explicit Pass(std::uint32_t folder, std::vector<AmbienceEmitter> emitters = {}) {
    world.insert_resource(Scene{});
    shared_rng_reset();
    state.folder = folder;
    state.emitters = std::move(emitters);
  }
  Scene& scene() { return world.resource_mut<Scene>(); }
  void tick(std::uint32_t f, glm::vec2 hero = glm::vec2(0.0f), std::uint8_t flag = 0) {
    FxContext ctx = fx_context(world, nullptr);
    run_ambience_tick(ctx, state, f, hero, flag);
    world.flush();
  }
  std::vector<Fx> butterflies() {
    std::vector<Fx> out;
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == FxKind::Firefly) out.push_back(fx);
    }
    return out;
  }
};

TEST(AmbienceEmitters, KeepsTheEffectTypesOfTheFolderInFileOrder) {
  std::vector<terrain::TerrainObject> records;
  for (std::int16_t t : {1, 3, 8, 11, 32, 44, 45, 47, 53, 55, 65, 74, 2, -1}) records.push_back(object(t, {}));
  struct Case {
    std::uint32_t folder;
    std::vector<std::uint16_t> types;
  };
  const Case cases[] = {
      {32, {1, 3, 44, 45, 53}},
      {39, {8, 53, 55, 65}},
      {40, {1, 11, 32, 47, 53, 74}},
      {33, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> got;
    for (const AmbienceEmitter& e : ambience_emitters(records, c.folder, glm::mat4(1.0f))) got.push_back(e.type);
    EXPECT_EQ(got, c.types) << "folder " << c.folder;
  }
}

TEST(AmbienceEmitters, AnchorIsTheAnchorBoneCarriedThroughTheObjectAndBadRecordsAreLeftOut) {
  const glm::mat4 bone = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 5.0f));
  const std::vector<terrain::TerrainObject> records{
      object(8, {1000.0f, 2000.0f, 300.0f}, 2.0f, {0.0f, 0.0f, 90.0f}),
      object(8, {NAN, 0.0f, 0.0f}),
      object(8, {0.0f, 0.0f, 0.0f}, INFINITY),
  };
  std::size_t refused = 0;
  const auto emitters = ambience_emitters(records, 39, bone, &refused);
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(refused, 2u);
  // Turned a quarter about z and doubled: bone offset (10, 0, 5) becomes (0, 20, 10).
  EXPECT_NEAR(emitters[0].anchor.x, 1000.0f, 1e-3f);
  EXPECT_NEAR(emitters[0].anchor.y, 2020.0f, 1e-3f);
  EXPECT_NEAR(emitters[0].anchor.z, 310.0f, 1e-3f);
  EXPECT_FALSE(emitters[0].bank_built);
  EXPECT_EQ(emitters[0].last_near, 0u);

  // Without an anchor model every anchor is the object's position.
  const auto plain = ambience_emitters(records, 39, glm::mat4(1.0f));
  EXPECT_EQ(plain[0].anchor, records[0].position);
}

TEST(AmbiencePass, NearIsUnder1500UnitsInThePlaneWhateverTheHeight) {
  // Type 8 flashes every near tick, so each sprite counts one near emitter.
  Pass pass(39, {emitter(8, {1500.0f, 0.0f, 0.0f}), emitter(8, {0.0f, 1499.9f, 9000.0f}),
                 emitter(8, {-1060.0f, -1060.0f, 0.0f})});
  pass.tick(7);
  EXPECT_EQ(pass.state.emitters[0].last_near, 0u);
  EXPECT_EQ(pass.state.emitters[1].last_near, 7u);
  EXPECT_EQ(pass.state.emitters[2].last_near, 7u);
  EXPECT_EQ(count_textured(pass.scene(), "Effect/Thunder01.OZJ"), 2u);
}

TEST(AmbiencePass, AtMost64ButterfliesAndTheFirstFlowersGoFirst) {
  std::vector<AmbienceEmitter> flowers;
  for (int i = 0; i < 70; ++i) {
    const std::uint16_t type = i % 3 == 0 ? 1 : i % 3 == 1 ? 44 : 45;
    flowers.push_back(emitter(type, {static_cast<float>(i), 0.0f, 0.0f}, 2.0f));
  }
  Pass pass(32, flowers);

  pass.tick(101);  // not a flower tick
  EXPECT_TRUE(pass.butterflies().empty());
  pass.tick(102);
  std::vector<Fx> out = pass.butterflies();
  ASSERT_EQ(out.size(), 64u);
  EXPECT_EQ(pass.state.butterfly_ticks.size(), 64u);
  std::ranges::sort(out, {}, [](const Fx& fx) { return fx.pos.x; });
  EXPECT_EQ(out.back().pos.x, 63.0f);
  for (const Fx& fx : out) {
    const auto i = static_cast<int>(fx.pos.x);
    EXPECT_EQ(fx.part.sub(), i % 3);
    EXPECT_EQ(fx.life, 250);
    EXPECT_LE(fx.part.u8(2), 1);
    EXPECT_FLOAT_EQ(fx.part.f32(12), 10.0f);  // 5 x scale
    EXPECT_FLOAT_EQ(fx.part.f32(28), 1.0f);   // the rotation's w
  }

  pass.tick(204);  // all 64 still counted: no flower sends one
  EXPECT_EQ(pass.butterflies().size(), 64u);
  pass.tick(306);  // 204 ticks on: still counted
  EXPECT_EQ(pass.butterflies().size(), 64u);
  pass.tick(408);  // 306 ticks after the first ones: 64 free places again
  EXPECT_EQ(pass.butterflies().size(), 128u);
  EXPECT_EQ(pass.state.butterfly_ticks.size(), 64u);
}

TEST(AmbiencePass, CloudBanksStayWhileNearAndAreBuiltAgainAfterBeingAway) {
  Pass pass(40, {emitter(46, {0.0f, 0.0f, 100.0f}), emitter(11, {100.0f, 0.0f, 100.0f}, 0.5f)});
  pass.tick(1);
  Scene& scene = pass.scene();
  ASSERT_EQ(scene.sprites.size(), 30u);
  for (std::size_t i = 0; i < 20; ++i) {
    const Sprite& s = scene.sprites[i];
    EXPECT_EQ(s.spare, 0u);
    EXPECT_EQ(s.spin, 0.0f);
    EXPECT_EQ(s.blend, 1);
    EXPECT_EQ(s.life, 50);
    EXPECT_GE(s.pos.z, 120.0f);
    EXPECT_LT(s.pos.z, 140.0f);
  }
  for (std::size_t i = 20; i < 30; ++i) {
    const float spin = scene.sprites[i].spin;
    EXPECT_EQ(scene.sprites[i].spare, 1u);
    EXPECT_EQ(spin > 0.0f, i % 2 == 0) << i;  // forward, backward, forward ...
    EXPECT_GE(std::fabs(spin), 0.4f - 1e-6f);  // (floor(30u) / 100 + 0.5) x 0.8
  }

  // While near: built once, and held at life 50; a sprite naming an emitter beyond the list is not.
  for (Sprite& s : scene.sprites) s.life = 3;
  Sprite stray = scene.sprites[0];
  stray.spare = 2;
  scene.sprites.push_back(stray);
  pass.tick(2);
  ASSERT_EQ(scene.sprites.size(), 31u);
  EXPECT_TRUE(std::ranges::all_of(scene.sprites.begin(), scene.sprites.end() - 1,
                                  [](const Sprite& s) { return s.life == 50; }));
  EXPECT_EQ(scene.sprites.back().life, 3);

  // Away 50 ticks and back: the banks still stand; away 51: built again.
  const glm::vec2 far(5000.0f, 0.0f);
  pass.tick(52, far);
  EXPECT_TRUE(pass.state.emitters[0].bank_built);
  pass.tick(53, far);
  EXPECT_FALSE(pass.state.emitters[0].bank_built);
  scene.sprites.clear();
  pass.tick(54);
  EXPECT_EQ(scene.sprites.size(), 30u);
}

TEST(AmbiencePass, ObjectBoltsOfType74WaitForAnEvenEventByte) {
  struct Case {
    std::uint16_t type;
    std::uint8_t flag;
    bool bolts;
  };
  const Case cases[] = {{74, 1, false}, {74, 3, false}, {74, 0, true}, {74, 2, true}, {47, 1, true}};
  for (const Case& c : cases) {
    Pass pass(40, {emitter(c.type, {100.0f, 200.0f, 50.0f}, 2.0f)});
    for (std::uint32_t f = 1; f <= 60; ++f) pass.tick(f, glm::vec2(0.0f), c.flag);
    const auto& joints = pass.scene().joints;
    EXPECT_EQ(!joints.empty(), c.bolts) << c.type << " flag " << int(c.flag);
    for (const Joint& j : joints) {
      EXPECT_EQ(j.kind, JointKind::Flicker);
      EXPECT_EQ(j.max_points, 30u);
      EXPECT_EQ(j.width, 30.0f);
      EXPECT_EQ(j.head, glm::vec3(100.0f, 200.0f, 50.0f));
      // The end lies 29 steps of W / 1.3 along +y; jitter floor(W / 8) on every axis.
      EXPECT_NEAR(j.params[1], 200.0f + 29.0f * 30.0f / 1.3f, 1e-2f);
      EXPECT_EQ(j.params[6], 3.0f);
      EXPECT_EQ(j.params[9], 0.0f);
    }
  }
}

TEST(AmbiencePass, TulvarachWaterFallsAndSmokeRises) {
  // A waterfall turned a quarter about x falls along its own -z, which is the world's +y.
  AmbienceEmitter fall = emitter(3, {0.0f, 0.0f, 0.0f}, 2.0f);
  fall.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  Pass pass(32, {fall, emitter(53, {100.0f, 0.0f, 50.0f}, 2.0f)});
  for (std::uint32_t f = 1; f <= 60; ++f) pass.tick(f);
  std::size_t falls = 0, smokes = 0;
  for (const Sprite& s : pass.scene().sprites) {
    EXPECT_EQ(s.life, 60);
    if (s.texture == "Effect/waterFall3.OZJ") {
      ++falls;
      EXPECT_NEAR(s.velocity.y, 1.0f, 1e-5f);
      EXPECT_NEAR(s.velocity.z, 0.0f, 1e-5f);
      EXPECT_NEAR(s.drift.y, 0.05f, 1e-6f);
      EXPECT_EQ(s.dim, 0.97f);
      EXPECT_GE(s.size, 15.0f * 2.0f * 0.02f - 1e-5f);
      EXPECT_LE(s.size, 24.0f * 2.0f * 0.02f + 1e-5f);
      EXPECT_EQ(s.pos.y, 0.0f) << "sideways and up from the object, never along y";
    } else {
      ASSERT_EQ(s.texture, "Effect/smoke01.OZJ");
      ++smokes;
      EXPECT_EQ(s.pos, glm::vec3(100.0f, 0.0f, 50.0f));
      EXPECT_GE(s.rise, 6.0f - 1e-5f);
      EXPECT_LE(s.rise, 9.1f + 1e-5f);
      EXPECT_EQ(s.rise_accel, -0.1f);
      EXPECT_EQ(s.colour, glm::vec3(1.08f, 0.6f, 0.6f));
      EXPECT_EQ(s.fade_out, 60.0f);
    }
  }
  // Each tries every tick and shows about one tick in three.
  EXPECT_GT(falls, 5u);
  EXPECT_LT(falls, 40u);
  EXPECT_GT(smokes, 5u);
  EXPECT_LT(smokes, 40u);
}

TEST(AmbiencePass, VhoskarShapesByType) {
  // Spray: type 10 from height 410 whatever the object's own, type 52 from the object's height.
  {
    Pass pass(39, {emitter(10, {0.0f, 0.0f, 1000.0f}), emitter(52, {100.0f, 0.0f, 1000.0f})});
    for (std::uint32_t f = 1; f <= 80; ++f) pass.tick(f);
    int tens = 0, fifties = 0;
    for (const Sprite& s : pass.scene().sprites) {
      ASSERT_EQ(s.texture, "Effect/waterFall3.OZJ");
      const float base = s.pos.x < 50.0f ? 410.0f : 1000.0f;
      (s.pos.x < 50.0f ? tens : fifties) += 1;
      EXPECT_GE(s.pos.z, base - 9.0f);
      EXPECT_LE(s.pos.z, base + 8.0f);
    }
    EXPECT_GT(tens, 0);
    EXPECT_GT(fifties, 0);
  }
  // Clouds drift about 500 units: life min(500 / (v sqrt 2), 500), fading after 300 units.
  {
    Pass pass(40, {emitter(48, {0.0f, 0.0f, 0.0f})});
    for (std::uint32_t f = 1; f <= 400; ++f) pass.tick(f);
    bool capped = false, short_lived = false;
    for (const Sprite& s : pass.scene().sprites) {
      const float v = s.velocity.x;
      const float full = 500.0f / (v * std::sqrt(2.0f));
      const float life = std::min(full, 500.0f);
      EXPECT_EQ(s.life, static_cast<std::int32_t>(life));
      EXPECT_NEAR(s.fade_out, std::max(life - 300.0f / (v * std::sqrt(2.0f)), 1.0f), 1e-3f);
      EXPECT_EQ(s.fade_in, 15);
      capped |= s.life == 500;
      short_lived |= s.life < 300;
    }
    EXPECT_TRUE(capped);
    EXPECT_TRUE(short_lived);
  }
  // The seeking beam of a tiny object: width 1 at least, jitter 512 degrees.
  {
    Pass pass(40, {emitter(54, {0.0f, 0.0f, 0.0f}, 0.05f)});
    for (std::uint32_t f = 1; f <= 30; ++f) pass.tick(f);
    ASSERT_FALSE(pass.scene().joints.empty());
    const Joint& j = pass.scene().joints.front();
    EXPECT_EQ(j.kind, JointKind::SeekFlicker);
    EXPECT_EQ(j.width, 1.0f);
    EXPECT_EQ(j.params[3], 26.0f);
    EXPECT_EQ(j.params[4], 512.0f);
    EXPECT_EQ(j.speed, 3.0f);
    EXPECT_EQ(j.direction, glm::vec3(0.0f, -1.0f, 0.0f));
  }
}

// The system through the game data: the object file and the anchor model are read when the map
// folder changes, the hero is the one Player, and every due tick runs the pass.
struct AmbienceWorld {
  effects_test::DataFolder data;
  engine::World world;
  engine::Entity hero;

  AmbienceWorld() {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{});
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    shared_rng_reset();
    hero = world.spawn(engine::Transform::from_translation({0.0f, 0.0f, 0.0f}), player::Player{});
  }
  void map_folder(std::uint32_t folder, engine::Entity root = engine::Entity::null()) {
    world::TerrainMap map;
    map.root = root;
    map.terrain.heights.assign(65536, 0.0f);
    map.record.folder = folder;
    world.insert_resource(std::move(map));
  }
  void objects(std::uint32_t folder, const std::vector<fixtures::FxObject>& list) {
    data.write(ambience_object_file(folder), fixtures::terrain_object_file(list, 2, *bmd::chain_cipher_from_settings()));
  }
  void frame(std::uint32_t ticks) {
    Clock& clock = world.resource_mut<Clock>();
    clock.ticks_due = ticks;
    clock.tick_count += ticks;
    world.run_system(run_map_ambience);
  }
  std::size_t thunder() { return count_textured(world.resource<Scene>(), "Effect/Thunder01.OZJ"); }
};

TEST(MapAmbience, ReadsTheObjectFileAndTheAnchorModelAndRunsEveryDueTick) {
  AmbienceWorld w;
  // Five bones in a chain; bone 4 ends 40 units up.
  fixtures::FxModel anchor = effects_test::model_of({effects_test::square("a.jpg", glm::vec3(0.0f), 1.0f)});
  anchor.bones.clear();
  for (int i = 0; i < 5; ++i) {
    fixtures::FxBone b;
    b.parent = static_cast<std::int16_t>(i - 1);
    b.keys = {{fixtures::FxKey{glm::vec3(0.0f, 0.0f, i == 0 ? 0.0f : 10.0f), glm::vec3(0.0f)}}};
    anchor.bones.push_back(b);
  }
  w.data.model("Object39/Object09.bmd", anchor);
  w.objects(39, {{8, {300.0f, 0.0f, 100.0f}, {}, 1.0f}, {8, {3000.0f, 0.0f, 0.0f}, {}, 1.0f}, {2, {}, {}, 1.0f}});
  w.map_folder(39);

  w.frame(5);
  EXPECT_EQ(w.thunder(), 5u);  // one near emitter, five ticks
  const Sprite& flash = w.world.resource<Scene>().sprites.front();
  EXPECT_NEAR(flash.pos.x, 300.0f, 1e-3f);
  EXPECT_NEAR(flash.pos.z, 140.0f, 1e-3f);

  w.frame(0);
  EXPECT_EQ(w.thunder(), 5u);

  // A second hero: nothing runs.
  const engine::Entity other = w.world.spawn(engine::Transform{}, player::Player{});
  w.frame(1);
  EXPECT_EQ(w.thunder(), 5u);
  w.world.despawn(other);

  // Another map empties the emitters; coming back reads the file again.
  w.map_folder(7);
  w.frame(1);
  EXPECT_EQ(w.thunder(), 5u);
  w.map_folder(39);
  w.frame(1);
  EXPECT_EQ(w.thunder(), 6u);
}

TEST(MapAmbience, AMapBuiltAgainOnTheSameFolderBuildsItsCloudBanksAgain) {
  AmbienceWorld w;
  w.objects(40, {{46, {0.0f, 0.0f, 0.0f}, {}, 1.0f}});
  const engine::Entity first = w.world.spawn();
  w.map_folder(40, first);
  w.frame(1);
  EXPECT_EQ(w.world.resource<Scene>().sprites.size(), 20u);

  // The clear-out empties the records; the same map stays: the bank counts as standing.
  w.world.resource_mut<Scene>().sprites.clear();
  w.frame(1);
  EXPECT_TRUE(w.world.resource<Scene>().sprites.empty());

  // The map is built again (same folder, new root): the bank is built again at once.
  w.map_folder(40, w.world.spawn());
  w.frame(1);
  EXPECT_EQ(w.world.resource<Scene>().sprites.size(), 20u);
}

TEST(MapAmbience, MissingOrBrokenFilesGiveAMapWithoutAmbience) {
  AmbienceWorld w;
  w.map_folder(40);  // no object file at all
  w.frame(5);
  EXPECT_TRUE(w.world.resource<Scene>().sprites.empty());

  // A truncated file and no anchor model on folder 39: no emitters, no crash.
  std::vector<std::uint8_t> bytes =
      fixtures::terrain_object_file(std::vector<fixtures::FxObject>{{8, {}, {}, 1.0f}}, 2, *bmd::chain_cipher_from_settings());
  bytes.resize(bytes.size() - 3);
  w.data.write(ambience_object_file(39), bytes);
  w.map_folder(39);
  w.frame(5);
  EXPECT_TRUE(w.world.resource<Scene>().sprites.empty());

  // The event resource's byte reaches the pass.
  w.world.insert_resource(vhoskar::VhoskarState{1});
  w.objects(40, {{74, {0.0f, 0.0f, 0.0f}, {}, 1.0f}});
  w.map_folder(40);
  for (int i = 0; i < 20; ++i) w.frame(5);
  EXPECT_TRUE(w.world.resource<Scene>().joints.empty());
}

}  // namespace
}  // namespace orv::effects
