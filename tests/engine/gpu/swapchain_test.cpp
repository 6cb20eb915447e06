/*
 * Presents frames to a real SDL window and checks that the swapchain follows a change of size. The
 * fixture makes the window first and passes it on through desc_ before the base SetUp runs;
 * teardown goes the other way round. Each frame clears the swapchain image that begin_frame hands
 * out.
 */
#include "gpu_test.hpp"

#include "engine/render/gpu/commands.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>

#include <cstdlib>

// SDL's video start-up leaves a D-Bus connection buffer behind on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using namespace gpu_test;

// Needs a display (Xvfb will do); skipped without one.
class GpuWindow : public GpuTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video: " << SDL_GetError();
    window_ = SDL_CreateWindow("gpu test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 96,
                               64, SDL_WINDOW_VULKAN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    desc_.window = window_;
    desc_.window_size = {96, 64};
    GpuTest::SetUp();
  }
  void TearDown() override {
    GpuTest::TearDown();
    // TearDown also runs after a skip or failure in SetUp, when there may be no window. The base
    // goes first because a Vulkan surface must not outlive its window.
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  SDL_Window* window_ = nullptr;
};

TEST_F(GpuWindow, PresentsFramesAndRemakesTheSwapchainOnResize) {
  // An ASSERT in here leaves the lambda, not the test.
  auto draw_frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      auto f = gpu::begin_frame(ctx());
      ASSERT_TRUE(f);
      ASSERT_NE(f->target, nullptr);
      gpu::RenderingDesc pass;
      pass.colors = {{.image = f->target, .clear = {0.2f, 0.4f, 0.6f, 1.0f}}};
      gpu::cmd_begin_rendering(f->commands, pass);
      gpu::cmd_end_rendering(f->commands);
      ASSERT_TRUE(gpu::end_frame(ctx()));
    }
  };
  draw_frames(4);
  EXPECT_EQ(gpu::swapchain_extent(ctx()), (gpu::Extent2D{96, 64}));

  SDL_SetWindowSize(window_, 128, 80);
  SDL_PumpEvents();
  int w = 0, h = 0;
  // A window manager may refuse 128x80, and pixels may differ from window units, so the real size
  // is asked for.
  SDL_Vulkan_GetDrawableSize(window_, &w, &h);
  gpu::resize_swapchain(ctx(), {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)});
  draw_frames(4);
  EXPECT_EQ(gpu::swapchain_extent(ctx()),
            (gpu::Extent2D{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}));
}

}  // namespace
