// A level-up on lavapipe through the real renderer: the hero gains a level, and the pillar of
// flares rising around it shows over the ground beside and above the hero, seen from the side.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "audio_core/sfx.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/events/level_ups.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/render_scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/state.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "siege_war/spirit_scan.hpp"

#include <cmath>
#include <optional>


namespace orv::effects {
namespace {

using namespace render_test;

// 64 pixels cover 800 game units, seen from the game's -y: game +x is right, game z is up, the
// view spans heights -250 to 550.
constexpr float kLevelUnitsPerPixel = 800.0f / 64.0f;

render_test::Rgba at_side(const ImageData& image, float x, float z) {
  const auto px = static_cast<std::uint32_t>((x + 400.0f) / kLevelUnitsPerPixel);
  const auto py = static_cast<std::uint32_t>((550.0f - z) / kLevelUnitsPerPixel);
  return pixel(image, px, py);
}

// One effect tick in every frame, as a steady 25 frames a second would give.
void one_tick_a_frame(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  clock.ticks_due = 1;
  clock.tick_count += 1;
  world.resource_mut<Scene>().current_tick = clock.tick_count;
}

class LevelUpRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    files.emplace();
    for (const char* name : {"Effect/Flare.OZJ", "Effect/flare01.OZJ"}) files->white_texture(name, 8);
    shared_rng_reset();

    app().add_plugins(assets::AssetsPlugin{});
    app().add_message<net::NetEvent>();
    app().add_message<audio::Sfx>();
    app().add_message<audio::SfxAt>();
    app().add_message<siege_war::SpiritScan>();
    app().add_systems(Update, {one_tick_a_frame, level_up_bursts, update_ribbons, draw_effect_batches}).chain();
    world().insert_resource(engine::State<screen::Screen>{screen::Screen::World});
    world().insert_resource(Clock{.carry = 0.0f, .ticks_due = 0, .tick_count = 100});
    world().insert_resource(Scene{});
    effects_test::spawn_flat_map(world());
    effects_test::spawn_ortho_camera(world(), Transform::from_xyz(0, 150, 1000).looking_at({0, 150, 0}, {0, 1, 0}), 0.1f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }

  // Pixels brighter than the cleared background in the box around the hero (game x -120..120,
  // heights 0..400) and outside it.
  std::pair<int, int> lit_pixels(const ImageData& image) {
    const int dark = srgb_byte(0.1f);
    int inside = 0, outside = 0;
    for (float x = -390.0f; x < 390.0f; x += kLevelUnitsPerPixel) {
      for (float z = -240.0f; z < 540.0f; z += kLevelUnitsPerPixel) {
        const auto p = at_side(image, x, z);
        if (p.r < dark + 40 || p.g < dark + 40 || p.b < dark + 40) continue;
        const bool near_hero = std::abs(x) <= 120.0f && z >= -20.0f && z <= 400.0f;
        (near_hero ? inside : outside) += 1;
      }
    }
    return {inside, outside};
  }

  std::optional<effects_test::DataFolder> files;
};

TEST_F(LevelUpRender, TheFlarePillarRisesAroundTheHero) {
  world().write(net::NetEvent{net::EnteredWorld{.level = 10}});
  ImageData image = frame();
  image = frame();
  EXPECT_EQ(lit_pixels(image), std::make_pair(0, 0)) << "nothing before the level-up";

  world().write(net::NetEvent{net::LevelUp{11, 5}});
  for (int i = 0; i < 12; ++i) image = frame();
  const auto [inside, outside] = lit_pixels(image);
  EXPECT_GT(inside, 40) << "the flares around the hero";
  EXPECT_EQ(outside, 0) << "and nowhere else";
  EXPECT_GT(world().resource<Scene>().joints.size(), 0u);
}

}  // namespace
}  // namespace orv::effects
