// The fire families on lavapipe, seen from the side through a map root turned like the game's: a
// brazier burns under its glow, a torch throws embers and a pyre blazes; the flames light the dark
// above each spot and leave the sky between them dark. ORV_E2E_SHOTS keeps the picture.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "effects/model_files.hpp"
#include "effects/render_scene.hpp"
#include "engine/core/time.hpp"
#include "engine/image/codec.hpp"
#include "fire/fire_plugin.hpp"
#include "fixtures/ozj_writer.hpp"
#include "world/objects/fire_markers.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orv::fire {
namespace {

using namespace render_test;

// A soft round spot of the colour, clear at the rim.
std::vector<std::uint8_t> spot_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  constexpr std::uint32_t kSide = 16;
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / 8.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 8.0f - 1.0f;
      const float k = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(r * k), static_cast<std::uint8_t>(g * k),
                               static_cast<std::uint8_t>(b * k), static_cast<std::uint8_t>(255 * k)});
    }
  }
  return fixtures::ozj_file(rgba, kSide, kSide, false);
}

// 800 game units across 64 pixels, centred on game (0, z = 250), game +x right and +z up.
render_test::Rgba fire_pixel(const ImageData& image, float x, float z) {
  const auto px = static_cast<std::uint32_t>((x + 400.0f) / 12.5f);
  const auto py = static_cast<std::uint32_t>((650.0f - z) / 12.5f);
  return pixel(image, px, py);
}

int warmth(render_test::Rgba p) { return p.r + p.g / 2; }

class FireRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    files.emplace();
    for (const char* t : {"Effect/firehik01.OZJ", "Effect/firehik02.OZJ", "Effect/firehik03.OZJ", "Effect/fantaF.OZJ"}) {
      files->write(t, spot_texture(255, 140, 40));
    }
    files->write("Effect/flare01.OZJ", spot_texture(255, 255, 255));
    files->write("Effect/Fire01.OZJ", spot_texture(255, 170, 60));
    app().add_plugins(assets::AssetsPlugin{});
    app().add_plugins(FirePlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.04});
    const engine::Entity root = effects_test::spawn_flat_map(world(), {0, -600, 0});
    auto at = [&](auto spot, glm::vec3 p) {
      world().spawn(engine::Transform::from_translation(p), engine::Visibility::Inherited, std::move(spot),
                    engine::ChildOf{root});
    };
    at(Brazier{1.0f, false}, {0.0f, 0.0f, 100.0f});
    at(Torch{{0.0f, 0.0f, 0.0f}, false}, {-250.0f, 0.0f, 150.0f});
    at(Pyre{1.0f, 1.5f, false}, {250.0f, 0.0f, 100.0f});
    // From the side: the engine's (x, y, z) is the game's (x, z, -y).
    effects_test::spawn_ortho_camera(world(), Transform::from_xyz(0, 250, 2000).looking_at({0, 250, 0}, {0, 1, 0}), 0.02f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }
  std::optional<effects_test::DataFolder> files;
};

TEST_F(FireRender, FlamesRiseOverTheBrazierTheTorchAndThePyre) {
  ImageData image;
  for (int i = 0; i < 40; ++i) image = frame();
  ASSERT_EQ(image.width, kSize);
  if (const char* keep = std::getenv("ORV_E2E_SHOTS")) {
    if (const auto png = engine::encode_png(image)) {
      std::ofstream out(std::filesystem::path(keep) / "fire-spots.png", std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.bytes.data()), static_cast<std::streamsize>(png.bytes.size()));
    }
  }
  const int dark = warmth(fire_pixel(image, -120.0f, 600.0f));
  EXPECT_GT(warmth(fire_pixel(image, 0.0f, 130.0f)), dark + 60) << "the brazier's glow and flames";
  EXPECT_GT(warmth(fire_pixel(image, 250.0f, 140.0f)), dark + 60) << "the pyre's blazes";
  int ember = 0;
  for (float z = 130.0f; z < 260.0f; z += 12.5f) ember = std::max(ember, warmth(fire_pixel(image, -250.0f, z)));
  EXPECT_GT(ember, dark + 30) << "the torch's embers";
}

}  // namespace
}  // namespace orv::fire
