/*
 * Gives GPU tests a fixture that owns a context, keeps the images and buffers made through its
 * helpers, and turns validation messages into test failures. SetUp starts counting log messages
 * before it creates the context, and TearDown stops after the context is gone. In between, a test
 * draws to target(), fetches the bytes with read(), and compares single pixels using pixel() and
 * near().
 */
#pragma once
// A headless context on lavapipe with validation, and small helpers to draw and read pixels.
// Any validation warning or error, including those raised while the device is torn down, fails
// the test.
#include "engine/log/log.hpp"
#include "engine/render/gpu/context.hpp"
#include "engine/render/gpu/frame.hpp"
#include "engine/render/gpu/pipeline.hpp"
#include "engine/render/gpu/resources.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gpu_test {

namespace gpu = engine::gpu;

// Signed ints let pixel() return -1 for a bad position and let near() subtract without wrapping.
struct Rgba {
  int r, g, b, a;
};

// Copied to the GPU byte for byte by vertex_buffer, so the order and size of these seven floats
// must agree with the vertex layout of the pipeline that reads them.
struct ColorVertex {
  float x, y, z;
  float r, g, b, a;
};

class GpuTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::init({.filter = "warn", .to_stderr = true});
    gpu::prefer_software_driver();
    // Added before the context exists, so messages raised during its creation are counted too. The
    // callback captures this, so it must be removed before the fixture is destroyed.
    layer_ = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target == "engine::render" && r.level >= engine::log::Level::warn &&
          std::string_view(r.message).find("vulkan:") != std::string_view::npos) {
        vulkan_messages_ += 1;
      }
    });
    layer_added_ = true;
    desc_.validation = true;
    desc_.memory_block_size = 8ull << 20;
    desc_.host_block_size = 4ull << 20;
    desc_.transient_bytes_per_frame = 1ull << 20;
    auto result = gpu::create_context(desc_);
    // A failed assertion leaves SetUp at once and GoogleTest skips the test body but still calls
    // TearDown, which is why that checks ctx_ and layer_added_.
    ASSERT_TRUE(result.context) << result.error;
    ctx_ = std::move(result.context);
    ASSERT_TRUE(gpu::device_info(*ctx_).validation_active) << "validation layers not installed";
  }

  // The order matters: the device must be idle before its resources are destroyed, and the report
  // must be read while the context still exists. The log layer is removed last, so it also counts
  // what the reset of the context reports.
  void TearDown() override {
    if (ctx_) {
      gpu::wait_idle(*ctx_);
      for (gpu::Image* image : images_) gpu::destroy(*ctx_, *image);
      for (gpu::Buffer* buffer : buffers_) gpu::destroy(*ctx_, *buffer);
      const gpu::ValidationReport report = gpu::validation_report(*ctx_);
      std::string text;
      for (const std::string& m : report.messages) text += m + "\n";
      EXPECT_EQ(report.errors + report.warnings, 0u) << text;
      ctx_.reset();
    }
    if (!layer_added_) return;
    engine::log::remove_layer(layer_);
    EXPECT_EQ(vulkan_messages_.load(), 0) << "validation reported while tearing down";
  }

  gpu::Context& ctx() { return *ctx_; }

  gpu::ContextDesc desc_;  // subclasses may set a window before SetUp

  // A colour target that can be read back; destroyed at tear-down.
  gpu::Image& target(std::uint32_t w, std::uint32_t h, gpu::Format format = gpu::Format::rgba8_unorm,
                     std::uint32_t samples = 1) {
    // Just single-sample images get transfer_src, since Vulkan copies an image to a buffer only
    // from one sample per pixel. A multisampled target therefore cannot be passed to read()
    // directly.
    auto image = gpu::create_image(
        ctx(), {w, h, format, 1, samples,
                gpu::image_usage::color_target |
                    (samples == 1 ? gpu::image_usage::transfer_src : 0u)});
    EXPECT_TRUE(image);
    // If creation failed, the expectation has recorded it and an empty Image is stored, so there
    // is still something to refer to. Each image has its own heap allocation, so returned
    // references stay valid when the vector grows.
    owned_images_.push_back(std::make_unique<gpu::Image>(image.value_or(gpu::Image{})));
    images_.push_back(owned_images_.back().get());
    return *owned_images_.back();
  }

  // Hands an image made elsewhere to the fixture. TearDown destroys the stored copy, so the caller
  // goes on with the returned reference and leaves the destroying to the fixture.
  gpu::Image& keep(gpu::Image image) {
    owned_images_.push_back(std::make_unique<gpu::Image>(image));
    images_.push_back(owned_images_.back().get());
    return *owned_images_.back();
  }

  // A device-local vertex buffer filled through the staging ring.
  template <typename T>
  gpu::Buffer& vertex_buffer(const std::vector<T>& vertices) {
    // A view of the caller's vector without a copy; its size in bytes is also the size of the
    // buffer.
    const auto bytes = std::as_bytes(std::span(vertices));
    auto buffer = gpu::create_buffer(
        ctx(), {bytes.size(), gpu::buffer_usage::vertex | gpu::buffer_usage::transfer_dst,
                gpu::MemoryUse::device});
    EXPECT_TRUE(buffer);
    owned_buffers_.push_back(std::make_unique<gpu::Buffer>(buffer.value_or(gpu::Buffer{})));
    buffers_.push_back(owned_buffers_.back().get());
    EXPECT_TRUE(gpu::upload_buffer(ctx(), *owned_buffers_.back(), 0, bytes));
    return *owned_buffers_.back();
  }

  std::vector<std::uint8_t> read(gpu::Image& image) {
    auto pixels = gpu::read_back(ctx(), image);
    EXPECT_TRUE(pixels);
    return pixels.value_or(std::vector<std::uint8_t>{});
  }

 private:
  gpu::ContextPtr ctx_;
  int layer_ = 0;
  bool layer_added_ = false;
  // Atomic, so the count stays right if messages are logged from more than one thread.
  std::atomic<int> vulkan_messages_{0};
  std::vector<std::unique_ptr<gpu::Image>> owned_images_;
  std::vector<std::unique_ptr<gpu::Buffer>> owned_buffers_;
  std::vector<gpu::Image*> images_;
  std::vector<gpu::Buffer*> buffers_;
};

inline Rgba pixel(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t x,
                  std::uint32_t y) {
  // Rows follow each other without padding, 4 bytes per pixel: with width 64, the pixel at x = 2,
  // y = 1 starts at (64 + 2) * 4 = 264. The check guards the end of the data, not the row, so x
  // must be below width.
  const std::size_t i = (std::size_t{y} * width + x) * 4;
  if (i + 3 >= pixels.size()) return {-1, -1, -1, -1};
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// Compares channel by channel, with the tolerance included: for a wanted 128 and tolerance 1, 127
// passes and 126 fails. The failure text carries both colours, so EXPECT_TRUE prints them.
inline testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 1) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
    return testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), want ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
  }
  return testing::AssertionSuccess();
}

// Two triangles covering x0..x1, y0..y1 in clip space (+Y up), counter-clockwise.
inline std::vector<ColorVertex> quad(float x0, float y0, float x1, float y1, float z,
                                     std::array<float, 4> c) {
  // The corners (x0, y0) and (x1, y1) are repeated in both triangles, so the six vertices are
  // drawn without an index buffer.
  return {{x0, y0, z, c[0], c[1], c[2], c[3]}, {x1, y0, z, c[0], c[1], c[2], c[3]},
          {x1, y1, z, c[0], c[1], c[2], c[3]}, {x0, y0, z, c[0], c[1], c[2], c[3]},
          {x1, y1, z, c[0], c[1], c[2], c[3]}, {x0, y1, z, c[0], c[1], c[2], c[3]}};
}

}  // namespace gpu_test
