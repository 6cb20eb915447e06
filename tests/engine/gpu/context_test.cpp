/*
 * Runs against a real Vulkan device from the GpuTest fixture: checks what the device reports,
 * creates resources of several kinds, refuses bad descriptions, and confirms that destroying
 * returns the memory. The fixture's tear-down then fails the test if validation reported
 * something.
 */
#include "gpu_test.hpp"

namespace {

using namespace gpu_test;

class GpuContext : public GpuTest {};

TEST_F(GpuContext, DeviceIsVulkan13WithValidationAndNothingReported) {
  const gpu::DeviceInfo& info = gpu::device_info(ctx());
  // Vulkan packs the major version from bit 22 and the minor from bit 12, so this is 1.3.
  EXPECT_GE(info.api_version, (1u << 22) | (3u << 12));
  EXPECT_TRUE(info.validation_active);
  EXPECT_FALSE(info.name.empty());
  EXPECT_GE(info.max_anisotropy, 1.0f);
  // Bit 0 stands for one sample per pixel.
  EXPECT_TRUE(info.color_sample_counts & 1);
  EXPECT_EQ(gpu::frames_in_flight(ctx()), 2u);

  // Resources of every kind the renderer makes, created and destroyed cleanly.
  auto vertex = gpu::create_buffer(ctx(), {1024, gpu::buffer_usage::vertex | gpu::buffer_usage::transfer_dst});
  auto uniform = gpu::create_buffer(ctx(), {256, gpu::buffer_usage::uniform, gpu::MemoryUse::upload});
  auto big = gpu::create_buffer(ctx(), {32ull << 20, gpu::buffer_usage::storage});  // own block
  auto srgb = gpu::create_image(ctx(), {300, 200, gpu::Format::rgba8_srgb, 0, 1,
                                        gpu::image_usage::sampled | gpu::image_usage::color_target});
  auto depth = gpu::create_image(ctx(), {64, 64, gpu::Format::d32_float, 1, 1,
                                         gpu::image_usage::depth_target});
  ASSERT_TRUE(vertex && uniform && big && srgb && depth);
  EXPECT_NE(uniform->mapped(), nullptr);
  // A mip count of 0 asked for the full chain: 300 halves through 150, 75, 37, 18, 9, 4 and 2 to
  // 1, which makes 9 levels.
  EXPECT_EQ(srgb->desc.mip_levels, 9u);
  const gpu::MemoryStats used = gpu::memory_stats(ctx());
  EXPECT_GE(used.used_bytes, (32ull << 20) + 1024);

  // Refused descriptions fail without touching Vulkan.
  EXPECT_FALSE(gpu::create_buffer(ctx(), {0, gpu::buffer_usage::vertex}));
  EXPECT_FALSE(gpu::create_image(ctx(), {0, 4}));
  // Three samples per pixel is not a Vulkan sample count; those are powers of two.
  EXPECT_FALSE(gpu::create_image(ctx(), {4, 4, gpu::Format::rgba8_unorm, 1, 3}));

  gpu::destroy(ctx(), *vertex);
  gpu::destroy(ctx(), *uniform);
  gpu::destroy(ctx(), *big);
  gpu::destroy(ctx(), *srgb);
  gpu::destroy(ctx(), *depth);
  EXPECT_EQ(vertex->handle, nullptr);
  // The memory figures are compared after the device is idle. The drop must exceed the big buffer
  // alone, so smaller resources have to be returned as well.
  gpu::wait_idle(ctx());
  EXPECT_LT(gpu::memory_stats(ctx()).used_bytes, used.used_bytes - (32ull << 20));
}

}  // namespace
