// The Ombrath Court rain: statue drip points from the object file and the statue model, which
// statues are near enough to drip, where people drip from, and the Frost Matron's blue light.
#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/world/court_rain.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "fixtures/terrain_writer.hpp"
#include "orv/bytes/chain_cipher.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace orv::effects {
namespace {

// Bone k stands alone at (k, 2k, 50 + k).
std::vector<glm::mat4> court_bones(std::size_t n) {
  std::vector<glm::mat4> out;
  for (std::size_t k = 0; k < n; ++k) {
    const float f = static_cast<float>(k);
    out.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(f, 2.0f * f, 50.0f + f)));
  }
  return out;
}

bmd::SharedBmd court_person_model(std::size_t n) {
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::size_t k = 0; k < n; ++k) {
    const float f = static_cast<float>(k);
    bmd::BmdBone bone;
    bone.keys = {{glm::vec3(f, 2.0f * f, 50.0f + f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}};
    model->bones.emplace_back(bone);
  }
  model->actions.push_back({1, false, 0});
  return model;
}

terrain::TerrainObject court_object(std::int16_t type, glm::vec3 at, glm::vec3 angles, float scale) {
  terrain::TerrainObject o;
  o.kind = type;
  o.position = at;
  o.rotation = angles;
  o.scale = scale;
  return o;
}

TEST(CourtRain, StatuePointsAreBones23And31CarriedThroughEachStatue) {
  const std::vector<terrain::TerrainObject> objects{
      court_object(2, {1000.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 90.0f}, 2.0f),
      court_object(3, {0.0f, 0.0f, 0.0f}, {}, 1.0f),
      court_object(2, {NAN, 0.0f, 0.0f}, {}, 1.0f),
      court_object(2, {0.0f, 0.0f, 0.0f}, {}, 1.0f),
  };
  std::size_t refused = 0;
  const auto points = court_statue_points(objects, court_bones(32), &refused);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(refused, 1u);
  // Bone 23 at (23, 46, 73), doubled and turned a quarter about z: (-92, 46, 146).
  EXPECT_NEAR(points[0].first.x, 1000.0f - 92.0f, 1e-3f);
  EXPECT_NEAR(points[0].first.y, 46.0f, 1e-3f);
  EXPECT_NEAR(points[0].first.z, 156.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(points[1].second, glm::vec3(31.0f, 62.0f, 81.0f)), 0.0f, 1e-3f);
  EXPECT_TRUE(court_statue_points(objects, court_bones(31)).empty());
}

struct CourtWorld {
  effects_test::DataFolder data;
  engine::World world;
  engine::Entity hero;

  CourtWorld() {
    world.insert_resource(Scene{});
    world.insert_resource(Clock{});
    world.insert_resource(assets::Cache{});
    shared_rng_reset();
    hero = world.spawn(engine::Transform{}, player::Player{});
  }
  void statues(const std::vector<fixtures::FxObject>& list) {
    fixtures::FxModel statue = effects_test::model_of({effects_test::square("a.jpg", glm::vec3(0.0f), 1.0f)});
    statue.bones.clear();
    for (int k = 0; k < 32; ++k) {
      fixtures::FxBone b;
      b.keys = {{fixtures::FxKey{glm::vec3(0.0f, 0.0f, k == 23 ? 200.0f : 20.0f), glm::vec3(0.0f)}}};
      statue.bones.push_back(b);
    }
    data.model("Object10/Object03.bmd", statue);
    data.write("World10/EncTerrain10.obj",
               fixtures::terrain_object_file(list, 2, *bmd::chain_cipher_from_settings()));
  }
  void folder(std::uint32_t n) {
    world::TerrainMap map;
    map.record.folder = n;
    world.insert_resource(std::move(map));
  }
  void frame(std::uint32_t ticks) {
    Clock& clock = world.resource_mut<Clock>();
    clock.ticks_due = ticks;
    clock.tick_count += ticks;
    world.run_system(rain_in_ombrath_court);
  }
  std::vector<glm::vec3> drops() {
    std::vector<glm::vec3> out;
    for (const Sprite& s : world.resource<Scene>().sprites) {
      EXPECT_EQ(s.texture, "World10/rain03.OZT");
      out.push_back(s.pos);
    }
    return out;
  }
};

// Whether a drop fell from `point` (each axis jittered by at most 5).
bool court_dropped_from(glm::vec3 drop, glm::vec3 point) {
  const glm::vec3 d = glm::abs(drop - point);
  return d.x <= 5.0f && d.y <= 5.0f && d.z <= 5.0f;
}

TEST(CourtRain, OnlyStatuesNearTheHeroDripAndOnlyOnTheCourtMap) {
  CourtWorld w;
  // Upper points at (1499, 0, 200) and (0, 1500, 200); lower points 20 up.
  w.statues({{2, {1499.0f, 0.0f, 0.0f}, {}, 1.0f}, {2, {0.0f, 1500.0f, 0.0f}, {}, 1.0f}});
  w.folder(9);
  w.frame(5);
  EXPECT_TRUE(w.drops().empty());

  w.folder(10);
  w.frame(0);
  EXPECT_TRUE(w.drops().empty());  // the list is built, no tick yet
  for (int n = 0; n < 8; ++n) w.frame(5);
  std::size_t upper = 0;
  std::size_t lower = 0;
  for (const glm::vec3 d : w.drops()) {
    ASSERT_FALSE(court_dropped_from(d, {0.0f, 1500.0f, 200.0f}) || court_dropped_from(d, {0.0f, 1500.0f, 20.0f}));
    if (court_dropped_from(d, {1499.0f, 0.0f, 200.0f})) ++upper;
    if (court_dropped_from(d, {1499.0f, 0.0f, 20.0f})) ++lower;
  }
  EXPECT_EQ(upper + lower, w.drops().size());
  // One sure drop and one of four chances each tick at the upper point, one of four at the lower.
  EXPECT_GE(upper, 40u);
  EXPECT_LT(upper, 80u);
  EXPECT_GT(lower, 0u);
  EXPECT_LT(lower, 40u);
}

TEST(CourtRain, PeopleDripFromTheirBonesAndTheFrostMatronIsLitOnce) {
  CourtWorld w;  // no statue model or object file: people still drip
  w.folder(10);
  w.world.insert(w.hero, assets::Animated{.model = court_person_model(30)});

  actors::Actor monster;
  monster.kind = actors::ActorKind::Monster;
  monster.class_number = 25;
  monster.look[0].state = actors::kNoLook;
  const engine::Entity matron = w.world.spawn(monster, engine::Transform::from_translation({900.0f, 0.0f, 0.0f}),
                                              assets::Animated{.model = court_person_model(40)});
  actors::Actor player_look;
  player_look.kind = actors::ActorKind::Player;
  player_look.class_number = 25;
  const engine::Entity faded = w.world.spawn(player_look, engine::Transform::from_translation({-900.0f, 0.0f, 0.0f}),
                                             assets::Animated{.model = court_person_model(40)},
                                             assets::Fade{0.005f, 0.0f, 1.0f});

  for (int n = 0; n < 8; ++n) w.frame(5);
  // Bone 26 of the hero: (26, 52, 76) moved by (-15, 0, 0); bone 35 is missing: the hero's feet.
  std::size_t at_bone = 0;
  std::size_t at_feet = 0;
  for (const glm::vec3 d : w.drops()) {
    if (court_dropped_from(d, {11.0f, 52.0f, 76.0f})) ++at_bone;
    else if (court_dropped_from(d, {0.0f, 0.0f, 0.0f})) ++at_feet;
    else ADD_FAILURE() << "a drop away from the hero";
  }
  EXPECT_GT(at_bone, 0u);
  EXPECT_GT(at_feet, 0u);

  // The monster of class 25 is lit blue; the player-look actor of class 25 is not.
  const auto* light = w.world.get<assets::GroundLight>(matron);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->colour, (Rgb{0.0f, 0.3f, 1.0f}));
  EXPECT_FALSE(w.world.has<assets::GroundLight>(faded));
}

}  // namespace
}  // namespace orv::effects
