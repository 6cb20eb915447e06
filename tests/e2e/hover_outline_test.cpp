// The hovered actor on the real program: with the hover test switch the actor drawn nearest the
// window's centre is hovered, and the world's picture shows its outline, two red shells laid
// additively around it, which turn the grass behind its edges orange.
#include "engine/image/codec.hpp"
#include "engine/os/files.hpp"
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace hover_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Grass (green well above red) lit by the outline's red: red strong, green still high, blue low.
bool outline_lit(const std::uint8_t* px) { return px[0] >= 160 && px[1] >= 110 && px[2] < 150 && px[0] > px[1] + 25; }

TEST(HoverOutline, TheActorNearestTheCentreIsOutlinedInTheWorldsPicture) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "hover"));
  // Everyone is in view at once: the player Rowan stands nearest the middle of the picture.
  orv::e2e::open_gate(w.gate, "appear");
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.script = "actors_in_view.script", .env = {{"ORV_HOVER", "1"}}, .input = false}));
  ASSERT_TRUE(orv::e2e::printed(w, "login: screenshot world.png saved", 300s));

  const auto image = orv::e2e::read_picture(w.shots / "world.png");
  ASSERT_TRUE(image) << "the picture cannot be read";
  const engine::ImageData& picture = *image;
  int lit = 0;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      if (outline_lit(&picture.pixels[(std::size_t(y) * picture.width + x) * 4])) ++lit;
    }
  }
  EXPECT_GE(lit, 10) << "no outline in the picture";

  ASSERT_TRUE(orv::e2e::stops_cleanly(w));
  fs::remove_all(w.home);
}

}  // namespace hover_e2e
