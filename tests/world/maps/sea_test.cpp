// The sea of folder 25 as the world builder makes it: two wave layers and the line that says how
// the water1 layer is drawn; no sea on any other map.
#include "../world_fixture.hpp"

#include "engine/render/scene/visibility.hpp"
#include "world/components.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::world;
using namespace world_test;

TEST(Sea, FolderTwentyFiveGetsItsTwoLayersAndOtherMapsNone) {
  DataFolder data{"sea"};
  WorldLines log;
  data.write_map({.folder = 1, .objects = 0});                                      // map 0
  data.write_map({.folder = 25, .objects = 0, .model_file = "", .pictures = false});  // map 24
  WorldApp w;
  w.app.update();
  EXPECT_TRUE(w.with<Sea>().empty());
  EXPECT_EQ(log.count("Nethrine's sea"), 0u);
  EXPECT_EQ(log.count("water1 layer"), 0u);

  w.world().write(ShowMap{24});
  w.app.update();
  ASSERT_EQ(w.map().record.folder, 25u);
  const auto layers = w.with<Sea>();
  ASSERT_EQ(layers.size(), 2u);
  for (Entity e : layers) {
    EXPECT_TRUE(w.world().has<MapPart>(e));
    EXPECT_TRUE(w.world().has<engine::NoFrustumCulling>(e));
    const engine::StandardMaterial* m = w.material_of(e);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->unlit);
    if (w.world().get<Sea>(e)->layer == 0) {
      EXPECT_EQ(m->alpha_mode, engine::AlphaMode::Blend);
      EXPECT_EQ(m->base_color, engine::Color::linear_rgba(0.2f, 0.5f, 0.65f, 1.0f));
    } else {
      EXPECT_EQ(m->alpha_mode, engine::AlphaMode::Add);
    }
  }
  EXPECT_EQ(log.count("world: Nethrine's sea, 0 glazed vertices"), 1u);
  EXPECT_EQ(log.count("world: the sea's water1 layer is alpha-tested at 0.25 and sorted after everything else"), 1u);
}

}  // namespace
