// Cameras: order, render layers, viewports with their own clear, multisampling switched off at
// run time, image targets sampled by a later camera, screenshots.
#include "render_test.hpp"

#include "engine/render/scene/detail/render_world.hpp"

#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"

#include <glm/gtc/quaternion.hpp>
#include <unistd.h>

#include <filesystem>

namespace {

using namespace render_test;

// Unlit materials show their base colour without any light, so the tests can compare pixels with
// the colour they set.
StandardMaterial unlit(Color c) { return StandardMaterial{.base_color = c, .unlit = true}; }


class RenderCameras : public RenderTest {};

TEST_F(RenderCameras, SecondCameraDrawsItsOwnLayerInItsViewportOnly) {
  camera3d(Camera{.order = 0, .clear_color = ClearColorConfig::custom(colors::black)});
  // The box is the top-right quarter; it clears to green and sees the blue quad only.
  camera3d(Camera{.order = 1,
                  .viewport = Viewport{{32, 0}, {32, 32}},
                  .clear_color = ClearColorConfig::custom(Color{0, 1, 0, 1})},
           RenderLayers::layer(5));
  // The red quad is on the default layer and the blue one on layer 5, so each camera sees just one
  // of them.
  quad(0, 0, 0, 4, 4, material(unlit(Color{1, 0, 0, 1})));
  quad(0, 0, 1, 1, 1, material(unlit(Color{0, 0, 1, 1})), RenderLayers::layer(5));

  // Pixel rows count downwards, so the box covers x 32 to 63 and y 0 to 31. (32, 48) and (8, 8)
  // lie outside it, (48, 16) is its middle, and (34, 2) and (62, 30) are near opposite corners.
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 32, 48), {255, 0, 0, 255})) << "the main camera does not see layer 5";
  EXPECT_TRUE(near(pixel(img, 8, 8), {255, 0, 0, 255})) << "outside the box nothing was cleared";
  EXPECT_TRUE(near(pixel(img, 48, 16), {0, 0, 255, 255})) << "the box's centre: the layer-5 quad";
  EXPECT_TRUE(near(pixel(img, 34, 2), {0, 255, 0, 255})) << "the box around it: its own clear";
  EXPECT_TRUE(near(pixel(img, 62, 30), {0, 255, 0, 255}));
}

TEST_F(RenderCameras, InactiveCameraAndHiddenParentDrawNothing) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  // This camera comes later and clears to green, so if it ran at all the whole picture would turn
  // green.
  camera3d(Camera{.order = 1, .is_active = false, .clear_color = ClearColorConfig::custom(Color{0, 1, 0, 1})});
  // The parent has nothing to draw; it is there only to pass its hidden state on to the quad.
  const Entity parent = world().spawn(Transform{}, Visibility::Hidden);
  const Entity child = quad(0, 0, 0, 4, 4, material(unlit(Color{1, 0, 0, 1})));
  world().insert(child, ChildOf{parent});
  ImageData img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {0, 0, 0, 255})) << "hidden with its parent";
  // Read after frame(), because the computed visibility follows from the components as they stood
  // when the frame was made.
  EXPECT_FALSE(world().get<ViewVisibility>(child)->visible);
  world().insert(child, Visibility::Visible);
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {255, 0, 0, 255})) << "Visible overrides the hidden parent";
  EXPECT_TRUE(world().get<ViewVisibility>(child)->visible);
}

// Counts pixels along the edges of a turned square that are neither background nor square.
int blended_edge_pixels(const ImageData& img) {
  int partial = 0;
  for (std::uint32_t y = 0; y < img.height; ++y) {
    for (std::uint32_t x = 0; x < img.width; ++x) {
      const int r = pixel(img, x, y).r;
      // The square is white on black, so the red channel alone tells how much of a pixel is
      // covered. The margin of 8 at both ends keeps tiny rounding differences from counting as
      // blends.
      if (r > 8 && r < 247) ++partial;
    }
  }
  return partial;
}

TEST_F(RenderCameras, MultisamplingSmoothsEdgesAndCanBeSwitchedOffAtRunTime) {
  const Entity camera = camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert(camera, Msaa::Sample4);
  const Entity square = quad(0, 0, 0, 1, 1, material(unlit(colors::white)));
  // The turn of 0.5 radians, about 29 degrees, makes the edges cut through pixels. Upright edges
  // could fall exactly between pixels and show no partial coverage even with multisampling.
  world().get_mut<Transform>(square)->rotation = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
  const ImageData smooth = frame();
  // The same camera changes its setting between two frames, so whatever was prepared for four
  // samples must not be used for the second one.
  world().insert(camera, Msaa::Off);
  const ImageData hard = frame();
  EXPECT_EQ(blended_edge_pixels(hard), 0) << "single-sampled edges are all or nothing";
  // The counts are a bit mask in which the bit of value 4 stands for four samples. On a device
  // without it the smoothness check is skipped, while the single-sample checks still apply.
  if (gpu::device_info(*detail::render_world(world())->ctx).color_sample_counts & 4) {
    EXPECT_GT(blended_edge_pixels(smooth), 20) << "4x edges take partial coverage";
  }
  EXPECT_TRUE(near(pixel(hard, 32, 32), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixel(smooth, 32, 32), {255, 255, 255, 255}));
}

TEST_F(RenderCameras, ImageTargetDrawnFirstIsSampledByALaterCamera) {
  // The 3D scene at half size into an image, shown by the window camera on a textured quad (the
  // scaled-3D path): the image's pixels reach the window.
  Handle<Image> target =
      world().resource_mut<Assets<Image>>().add(render_target_image(32, 32, TextureFormat::rgba8_srgb));
  // Order 0 draws before the window camera's order 1, so the image is finished when it is sampled.
  // Layer 1 keeps the red quad out of the window camera's direct view: red in the window can come
  // only through the image.
  camera3d(Camera{.order = 0, .target = RenderTarget::to_image(target, 0.5f),
                  .clear_color = ClearColorConfig::custom(Color{0, 0, 1, 1})},
           RenderLayers::layer(1));
  // Centred at -0.5 and one unit wide, the quad reaches from -1 to 0, which is the left half of
  // the view.
  quad(-0.5f, 0, 0, 1, 4, material(unlit(Color{1, 0, 0, 1})), RenderLayers::layer(1));
  camera3d(Camera{.order = 1, .clear_color = ClearColorConfig::custom(colors::black)});
  StandardMaterial shown = unlit(colors::white);
  // The material's white base colour leaves the texture's colours unchanged.
  shown.base_color_texture = target;
  quad(0, 0, 0, 2, 2, material(shown));

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 8, 32), {255, 0, 0, 255})) << "left half: the red quad drawn into the image";
  EXPECT_TRUE(near(pixel(img, 56, 32), {0, 0, 255, 255})) << "right half: the image's clear colour";
  const ComputedCamera* c = nullptr;
  // The pointer refers into the world's component storage, so it is used before anything is added
  // or the next frame is drawn.
  for (auto [e, cam, computed] : world().query<const Camera, const ComputedCamera>()) {
    if (!cam.target.is_window()) c = &computed;
  }
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->target_size, glm::uvec2(32, 32));
  EXPECT_FLOAT_EQ(c->target_scale_factor, 0.5f);
  // The logical size is the pixel size divided by the scale factor: 32 / 0.5 = 64 in each
  // direction.
  EXPECT_EQ(c->logical_viewport_size(), glm::vec2(64, 64));

  // Reading the image itself gives its own 32 pixels, not the window's size. Pixel (4, 16) here is
  // the place seen at (8, 32) in the window.
  const ImageData direct = frame(RenderTarget::to_image(target));
  ASSERT_EQ(direct.width, 32u);
  EXPECT_TRUE(near(pixel(direct, 4, 16), {255, 0, 0, 255})) << "an image target reads back too";
}

TEST_F(RenderCameras, WindowWithoutCamerasShowsTheClearColourAndSavesAsPngOrJpeg) {
  // With no camera spawned, this resource is the only source of the colour.
  world().insert_resource(ClearColor{Color{0, 1, 0, 1}});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 0, 0), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 63, 63), {0, 255, 0, 255}));

  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("render-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"shot.png", "shot.jpg"}) {
    const std::string path = (dir / name).string();
    ASSERT_TRUE(save_screenshot(img, path));
    auto bytes = os::read_file(path, 1 << 20);
    ASSERT_TRUE(bytes.ok());
    DecodeResult back = decode_image(*bytes);
    ASSERT_TRUE(back) << back.error;
    // The type is recognised from the bytes, which proves that the file's ending chose the encoder
    // and not merely the name.
    EXPECT_EQ(sniff_image(*bytes), std::string_view(name).ends_with(".png") ? ImageFileType::png : ImageFileType::jpeg);
    // JPEG is lossy, so the decoded colour may be slightly off; the last argument allows for that.
    EXPECT_TRUE(near(pixel(*back.image, 32, 32), {0, 255, 0, 255}, 4)) << name;
  }
  // An image without pixels is reported as a failure by the return value.
  EXPECT_FALSE(save_screenshot(ImageData{}, (dir / "empty.png").string())) << "nothing to encode";
  std::filesystem::remove_all(dir);
}

}  // namespace
