#pragma once
// A headless app (window 64x64) with the renderer on lavapipe and validation on, and helpers to
// place flat quads in front of an orthographic camera and read the frame's pixels. Any
// validation warning or error, including those raised while the device is torn down, fails the
// test.
#include "engine/asset/assets.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/core/app.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material_plugin.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/window/window.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace render_test {

using namespace engine;

struct Rgba {
  int r, g, b, a;
};

inline Rgba pixel(const ImageData& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * image.width + x) * 4;
  if (image.width == 0 || i + 3 >= image.pixels.size()) return {-1, -1, -1, -1};
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

inline testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 2) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
    return testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                                       << ")";
  }
  return testing::AssertionSuccess();
}

// A linear value as the sRGB target stores it.
inline int srgb_byte(float linear) { return static_cast<int>(std::lround(linear_to_srgb(linear) * 255.0f)); }

// Vertex outputs a fragment stage leaves unread are valid Vulkan; the layers' performance note
// about them is not a fault (custom fragment shaders read only what they need).
inline bool benign(std::string_view message) {
  return message.find("CoreValidation-Shader-OutputNotConsumed") != std::string_view::npos;
}

class RenderTest : public testing::Test {
 protected:
  static constexpr std::uint32_t kSize = 64;

  void SetUp() override {
    log::init({.filter = "warn", .to_stderr = true});
    layer_ = log::add_layer([this](const log::Record& r) {
      const std::string_view m(r.message);
      if (r.target == "engine::render" && r.level >= log::Level::warn && m.find("vulkan:") != m.npos &&
          !benign(m)) {
        vulkan_messages_ += 1;
      }
    });
    app_ = std::make_unique<App>();
    app_->add_plugins(TransformPlugin{});
    WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = kSize;
    window.primary_window.resolution.physical_height = kSize;
    app_->add_plugins(std::move(window));
    app_->add_plugins(RenderPlugin{.validation = true, .prefer_software = true});
    ASSERT_TRUE(world().has_resource<RenderDiagnostics>()) << "no Vulkan device";
  }

  void TearDown() override {
    if (app_ && world().has_resource<RenderDiagnostics>()) {
      const RenderDiagnostics& d = world().resource<RenderDiagnostics>();
      std::string text;
      for (const std::string& m : d.validation_messages) {
        if (!benign(m)) text += m + "\n";
      }
      EXPECT_EQ(d.validation_errors, 0u) << text;
      EXPECT_TRUE(text.empty()) << text;
    }
    app_.reset();
    log::remove_layer(layer_);
    EXPECT_EQ(vulkan_messages_.load(), 0) << "validation reported";
  }

  World& world() { return app_->world(); }
  App& app() { return *app_; }

  // An orthographic 3D camera at z = 10 looking down -Z; the square -1..1 fills the target.
  Entity camera3d(Camera camera = {}, RenderLayers layers = {}) {
    OrthographicProjection o;
    o.near = 0.0f;
    o.far = 100.0f;
    o.scaling_mode = {ScalingMode::Kind::Fixed, 2.0f, 2.0f};
    return world().spawn(Camera3d{}, std::move(camera), Projection::from(o), Msaa::Off, layers,
                         Transform::from_xyz(0, 0, 10));
  }

  Handle<Mesh> rect(float w, float h) { return world().resource_mut<Assets<Mesh>>().add(rectangle_mesh(w, h)); }

  template <class M>
  Handle<M> material(M m) {
    return world().resource_mut<Assets<M>>().add(std::move(m));
  }

  // A w x h rectangle centred at (x, y, z), facing the camera.
  template <class M>
  Entity quad(float x, float y, float z, float w, float h, Handle<M> m, RenderLayers layers = {}) {
    return world().spawn(Mesh3d{rect(w, h)}, MeshMaterial3d<M>{std::move(m)}, Transform::from_xyz(x, y, z), layers);
  }

  // Runs one frame and returns the primary window's pixels.
  ImageData frame(RenderTarget target = RenderTarget::primary_window()) { return capture_frame(*app_, std::move(target)); }

  // Pixel centre of column/row i of the 64-pixel target in the camera's -1..1 square.
  static float at(int i) { return -1.0f + (static_cast<float>(i) + 0.5f) * 2.0f / kSize; }

  std::unique_ptr<App> app_;

 private:
  int layer_ = 0;
  std::atomic<int> vulkan_messages_{0};
};

}  // namespace render_test
