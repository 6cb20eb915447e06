// Ebrith's warp gate built from small generated models: on map 3 only, the same numbers on every
// build, a missing model skipping its parts, and nothing left after the world screen.
#include "assets/cache.hpp"
#include "effects/model_files.hpp"
#include "support/log_capture.hpp"
#include "ui/toolkit_fixture.hpp"
#include "engine/core/time.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "warps/warps.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orv::warps::Warp;

struct WarpRig : toolkit_test::Toolkit {
  effects_test::DataFolder data;
  WarpRig() : Toolkit(false) {
    // NPC/warp02.bmd is missing: parts 2 and 4 stay out.
    for (const char* file : {"NPC/warp01.bmd", "NPC/warp03.bmd"})
      data.model(file, effects_test::model_of({effects_test::square("warp.jpg", {0, 0, 0}, 40)}));
    effects_test::init_model_stores(world());
    app.add_plugins(orv::warps::WarpsPlugin{});
    orv::world::TerrainMap ebrith;
    ebrith.record.map = 3;
    world().insert_resource(std::move(ebrith));
    go(orv::screen::Screen::Playing);
  }
  void map(std::uint16_t m) {
    world().resource_mut<orv::world::TerrainMap>().record.map = m;
    frame();
    frame();
  }
  // (y offset from the gate, scale, spin, top) of every part, in y order.
  std::vector<std::tuple<float, float, float, bool>> parts() {
    std::vector<std::tuple<float, float, float, bool>> out;
    for (auto [e, warp, place] : world().query<const Warp, const engine::Transform>())
      out.emplace_back(place.translation.y - 3000.0f, warp.scale, warp.spin, warp.top);
    std::ranges::sort(out);
    return out;
  }
};

TEST(WarpGate, StandsOnEbrithOnlyWithTheSameNumbersAndGoesWithTheWorld) {
  orv::test::LogCapture log;
  WarpRig t;
  t.frame();
  const auto gate = t.parts();
  ASSERT_EQ(gate.size(), 3u) << "warp02 is missing: parts 1, 3 and the top";
  EXPECT_EQ(log.count("warps: no NPC/warp02.bmd"), 2) << "one warning for each part it would have made";
  // The generator draws its pairs only for the parts built: part 3 takes the second pair.
  const auto numbers = orv::warps::warp_part_numbers();
  EXPECT_EQ(gate[0], std::make_tuple(0.0f, numbers[0].scale, numbers[0].spin, false));
  EXPECT_EQ(gate[1], std::make_tuple(8.0f, numbers[1].scale, numbers[1].spin, false));
  EXPECT_EQ(gate[2], std::make_tuple(20.0f, 0.9f, 0.0f, true));

  t.map(0);
  EXPECT_TRUE(t.parts().empty()) << "another map: no gate";
  t.map(3);
  EXPECT_EQ(t.parts(), gate) << "built again with the same numbers";

  t.go(orv::screen::Screen::Login);
  t.frame();
  EXPECT_TRUE(t.parts().empty()) << "leaving the world takes the gate";
}

// The map resource changes every frame the ground lights move (a cast, a glowing weapon): the
// gate keeps turning. A grid edit or a new load of the map builds it afresh.
TEST(WarpGate, MovingGroundLightsLeaveTheGateStandingAndTurning) {
  WarpRig t;
  t.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  t.frame();
  const auto built = t.with<Warp>();
  ASSERT_EQ(built.size(), 3u);
  const auto angle = [&] {
    const Warp* w = t.world().get<Warp>(built[0]);
    return w ? w->angle : -1.0f;
  };
  for (int i = 0; i < 5; ++i) {
    const float before = angle();
    orv::world::add_dynamic_light(t.world().resource_mut<orv::world::TerrainMap>().dynamic, 223, 30 + i, {0.2f, 0.2f, 0.2f});
    t.frame();
    EXPECT_EQ(t.with<Warp>(), built) << "frame " << i;
    EXPECT_GT(angle(), before) << "it turns on";
  }
  auto& map = t.world().resource_mut<orv::world::TerrainMap>();
  map.terrain.attributes.assign(65536, 0);
  map.terrain.attributes[30 * 256 + 223] = 4;
  t.frame();
  t.frame();
  EXPECT_NE(t.with<Warp>(), built) << "a grid edit builds it afresh";
  const auto edited = t.with<Warp>();
  t.world().resource_mut<orv::world::TerrainMap>().root = t.world().spawn();
  t.frame();
  t.frame();
  EXPECT_NE(t.with<Warp>(), edited) << "map 3 loaded again";
  EXPECT_EQ(t.with<Warp>().size(), 3u);
}

TEST(WarpGate, SpinsTiltedAndPulsesInColour) {
  using orv::warps::warp_angle;
  using orv::warps::warp_colour;
  EXPECT_NEAR(warp_angle(0.0f, 0.0f, 0.04f), 4.0f, 1e-4f) << "speed 0: 4 degrees per 1/25 s";
  EXPECT_NEAR(warp_angle(350.0f, 6.0f, 0.04f), 0.0f, 1e-3f);
  float a = 0.0f;
  for (int i = 0; i < 100000; ++i) a = warp_angle(a, 7.3f, 0.1f);
  EXPECT_TRUE(a >= 0.0f && a < 360.0f) << a;
  const glm::vec3 full = warp_colour({1.0f, 1.0f, 1.0f}, 1428);  // sin(0.0011 * 1428) is about 1
  EXPECT_EQ(full.r, 1.0f) << "a base of 1 stays at 1";
  const glm::vec3 at0 = warp_colour({0.5f, 0.2f, 0.0f}, 0);
  EXPECT_NEAR(at0.r, 0.51f, 1e-6f);
  EXPECT_NEAR(at0.b, 0.01f, 1e-6f);

  WarpRig t;
  t.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  t.frame();
  t.frame();
  // A day of play: the pulse follows the clock's milliseconds still.
  t.world().resource_mut<engine::Time>().max_delta_secs = 1e6;
  t.world().insert_resource(engine::TimeUpdateStrategy{86400.0089});
  t.frame();
  t.world().insert_resource(engine::TimeUpdateStrategy{0.04});
  t.frame();
  std::size_t pulsed = 0;
  for (auto [e, warp, place] : t.world().query<const Warp, const engine::Transform>()) {
    EXPECT_EQ(place.scale, glm::vec3(warp.scale));
    // Tilted: the part's up axis leans 10 degrees off the map's.
    const glm::vec3 up = place.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(up.z, std::cos(glm::radians(10.0f)), 1e-3f);
    const auto& materials = t.world().resource<engine::Assets<engine::StandardMaterial>>();
    for (engine::Entity mesh : warp.meshes) {
      const auto& h = t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(mesh)->material;
      const glm::vec3 want = warp_colour(warp.light, static_cast<std::uint64_t>(t.world().resource<engine::Time>().elapsed_secs_f64 * 1000.0));
      const engine::Color c = materials.get(h)->base_color;
      EXPECT_NEAR(c.r, want.r, 1e-4f);
      EXPECT_NEAR(c.g, want.g, 1e-4f);
      ++pulsed;
    }
  }
  EXPECT_GT(pulsed, 0u) << "the parts' materials pulse";

  // Steady portals keep their materials as they are; their turn and size are still written.
  const engine::Color held = engine::Color::linear_rgba(0.25f, 0.5f, 0.75f, 1.0f);
  for (auto [e, warp, place] : t.world().query<Warp, engine::Transform>()) {
    warp.steady = true;
    place.rotation = glm::quat(1, 0, 0, 0);
    place.scale = glm::vec3(1.0f);
    for (engine::Entity mesh : warp.meshes) {
      const auto& h = t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(mesh)->material;
      t.world().resource_mut<engine::Assets<engine::StandardMaterial>>().get_mut(h)->base_color = held;
    }
  }
  t.frame();
  for (auto [e, warp, place] : t.world().query<const Warp, const engine::Transform>()) {
    EXPECT_EQ(place.scale, glm::vec3(warp.scale));
    EXPECT_NEAR((place.rotation * glm::vec3(0.0f, 0.0f, 1.0f)).z, std::cos(glm::radians(10.0f)), 1e-3f);
    for (engine::Entity mesh : warp.meshes) {
      const auto& h = t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(mesh)->material;
      EXPECT_EQ(t.world().resource<engine::Assets<engine::StandardMaterial>>().get(h)->base_color, held) << "a steady portal's colour";
    }
  }
}

}  // namespace
