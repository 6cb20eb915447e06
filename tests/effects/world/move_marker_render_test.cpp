// The click-to-move marker on lavapipe: where the player clicked, the marker model and its ground
// marks light the tile, and a click elsewhere moves them there, seen from above through a map root
// turned like the game's.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/render_scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects/world/move_marker.hpp"
#include "effects_core/clock.hpp"
#include "player/records.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::effects {
namespace {

using namespace render_test;

// The view: 800 game units across 64 pixels, centred on game (350, 550); +x right, +y up.
constexpr glm::vec2 kMarkerView{350.0f, 550.0f};
constexpr float kMarkerUnitsPerPixel = 800.0f / 64.0f;

render_test::Rgba marker_pixel(const ImageData& image, float x, float y) {
  const auto px = static_cast<std::uint32_t>((x - kMarkerView.x + 400.0f) / kMarkerUnitsPerPixel);
  const auto py = static_cast<std::uint32_t>((kMarkerView.y + 400.0f - y) / kMarkerUnitsPerPixel);
  return pixel(image, px, py);
}

// One effect tick every frame, as the clock gives at 25 frames a second.
void marker_render_tick(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  clock.ticks_due = 1;
  clock.tick_count += 1;
  Scene& scene = world.resource_mut<Scene>();
  scene.current_tick = clock.tick_count;
  scene.rings.clear();
  scene.ground_lights.clear();
}

class MoveMarkerRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    files.emplace();
    // The marker model: a white square of 300 model units (180 on the ground at its 0.6 scale).
    // It plays an action of two keys, both at rest.
    fixtures::FxModel model = effects_test::model_of({effects_test::square("mark.jpg", {0, 0, 0}, 300)});
    model.actions = {{2, false, {}}};
    model.bones[0].keys = {{fixtures::FxKey{}, fixtures::FxKey{}}};
    files->model("Effect/MoveTargetPosEffect.bmd", model);
    files->texture("Effect/mark.OZJ", 255, 255, 255);
    for (const char* t : {"Effect/cursorpin01.OZJ", "Effect/cursorpin02.OZJ", "Effect/empact01.OZJ",
                          "Effect/flare01.OZJ", "Effect/Spark03.OZJ"}) {
      files->texture(t, 255, 255, 255);
    }

    app().add_plugins(assets::AssetsPlugin{});
    app().add_systems(Update, {marker_render_tick, mark_move_target, animate_effects, update_ribbons, draw_effect_batches})
        .chain();
    world().insert_resource(Clock{});
    world().insert_resource(Scene{});
    world().insert_resource(Quake{});
    world().insert_resource(player::MoveMarker{});
    effects_test::spawn_flat_map(world(), {350, 300, 0});
    world().resource_mut<world::TerrainMap>().terrain.attributes.assign(256 * 256, 0);
    effects_test::spawn_ortho_camera(world(),
                                     Transform::from_xyz(kMarkerView.x, 1000, -kMarkerView.y)
                                         .looking_at({kMarkerView.x, 0, -kMarkerView.y}, {0, 0, -1}),
                                     0.1f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }
  void click(std::int32_t x, std::int32_t y) {
    auto& m = world().resource_mut<player::MoveMarker>();
    m.shown = true;
    m.goal = {x, y};
  }
  ImageData settle() {
    ImageData image;
    for (int i = 0; i < 4; ++i) image = frame();
    return image;
  }

  std::optional<effects_test::DataFolder> files;
};

// Lit by the marker: far brighter than the dark ground.
bool marked(render_test::Rgba p) { return p.r > 200 && p.g > 150; }
bool bare(render_test::Rgba p) {
  const int dark = srgb_byte(0.1f);
  return near(p, {dark, dark, dark, 255}, 4);
}

TEST_F(MoveMarkerRender, TheMarkerShowsOnTheClickedTileAndMovesWithTheNextClick) {
  ImageData image = settle();
  ASSERT_EQ(image.width, kSize);
  EXPECT_TRUE(bare(marker_pixel(image, 550, 550))) << "nothing before a click";

  click(5, 5);  // the tile's centre is (550, 550)
  image = settle();
  EXPECT_TRUE(marked(marker_pixel(image, 550, 550)));
  EXPECT_TRUE(marked(marker_pixel(image, 580, 530)));
  EXPECT_TRUE(bare(marker_pixel(image, 150, 550)));
  EXPECT_TRUE(bare(marker_pixel(image, 550, 850)));

  click(1, 5);  // (150, 550)
  image = settle();
  EXPECT_TRUE(marked(marker_pixel(image, 150, 550)));
  EXPECT_TRUE(bare(marker_pixel(image, 550, 550))) << "the old marker went with the new click";
  EXPECT_TRUE(bare(marker_pixel(image, 350, 850)));
}

}  // namespace
}  // namespace orv::effects
