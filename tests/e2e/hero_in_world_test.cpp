// The hero in the world, on the real program: after entering the generated map with the demo's
// character models, the world's picture shows the hero standing where the camera looks, dressed
// in its class's red tunic.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HeroInWorld, TheHeroStandsWhereTheCameraLooksInItsClothes) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::start_world(w, "hero", {.input = false, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot world.png saved", 300s));
  (void)w.child->kill();
  (void)w.child->wait();

  const auto image = orv::e2e::read_picture(w.shots / "world.png");
  ASSERT_TRUE(image) << "the picture cannot be read";
  const engine::ImageData& picture = *image;
  ASSERT_EQ(picture.width, 640u);
  // The class-1 tunic is a red (lit, red above 1.6 times green and blue) that neither the generated
  // ground nor its objects have; count it in the middle of the picture, where the camera looks.
  int red = 0;
  for (std::uint32_t y = picture.height / 4; y < picture.height * 3 / 4; ++y) {
    for (std::uint32_t x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
      const std::uint8_t* px = &picture.pixels[(y * picture.width + x) * 4];
      if (px[0] > 50 && px[0] * 10 > px[1] * 16 && px[0] * 10 > px[2] * 16) ++red;
    }
  }
  EXPECT_GT(red, 40) << "the hero's tunic is not in the picture";
  orv::e2e::keep_picture(w.shots / "world.png", "world-hero.png");
  fs::remove_all(w.home);
}

}  // namespace
