// Ebrith's warp gate built from small generated models: on map 3 only, the same numbers on every
// build, a missing model skipping its parts, and nothing left after the world screen.
#include "assets/cache.hpp"
#include "effects/model_files.hpp"
#include "ui/toolkit_fixture.hpp"
#include "warps/warps.hpp"
#include "world/terrain_map.hpp"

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
    world().init_resource<engine::Assets<engine::Mesh>>();
    world().init_resource<engine::Assets<engine::StandardMaterial>>();
    world().init_resource<engine::Assets<engine::Image>>();
    world().init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
    world().init_resource<orv::assets::Cache>();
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
  WarpRig t;
  t.frame();
  const auto gate = t.parts();
  ASSERT_EQ(gate.size(), 3u) << "warp02 is missing: parts 1, 3 and the top";
  const auto numbers = orv::warps::warp_part_numbers();
  EXPECT_EQ(gate[0], std::make_tuple(0.0f, numbers[0].scale, numbers[0].spin, false));
  EXPECT_EQ(gate[1], std::make_tuple(8.0f, numbers[2].scale, numbers[2].spin, false));
  EXPECT_EQ(gate[2], std::make_tuple(20.0f, 0.9f, 0.0f, true));

  t.map(0);
  EXPECT_TRUE(t.parts().empty()) << "another map: no gate";
  t.map(3);
  EXPECT_EQ(t.parts(), gate) << "built again with the same numbers";

  t.go(orv::screen::Screen::Login);
  t.frame();
  EXPECT_TRUE(t.parts().empty()) << "leaving the world takes the gate";
}

}  // namespace
