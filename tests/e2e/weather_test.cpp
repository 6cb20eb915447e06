// Rain on the real program: the generated map copied in as Ombrath Court's folder (World10), with
// a cyan raindrop and a magenta splash texture; entering it fills the air around the hero with
// drops that fall and splash on the ground, and the picture shows both.
#include "fixtures/ozt_writer.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A w x h picture of one colour whose alpha falls off from the middle (a streak, a round splash).
std::vector<std::uint8_t> soft(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool round) {
  std::vector<std::uint8_t> px;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;
      const float d = round ? std::sqrt(dx * dx + dy * dy) : std::abs(dx);
      px.insert(px.end(), {r, g, b, static_cast<std::uint8_t>(d < 0.8f ? 255 : 0)});
    }
  }
  return px;
}

// The map of World1 again as World10 (and its objects as Object10).
void copy_as_ombrath(const fs::path& data) {
  fs::create_directories(data / "World10");
  for (const auto& entry : fs::directory_iterator(data / "World1")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("EncTerrain1.")) name = "EncTerrain10." + name.substr(12);
    fs::copy_file(entry.path(), data / "World10" / name, fs::copy_options::overwrite_existing);
  }
  fs::copy(data / "Object1", data / "Object10", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  write_file(data / "World1/rain01.OZT", orv::fixtures::ozt_file(soft(8, 64, 0, 255, 255, false), 8, 64));
  write_file(data / "World1/rain02.OZT", orv::fixtures::ozt_file(soft(64, 64, 255, 0, 255, true), 64, 64));
  write_file(data / "World10/rain03.OZT", orv::fixtures::ozt_file(soft(64, 64, 255, 0, 255, true), 64, 64));
}

TEST(Weather, RainFallsAroundTheHeroAndSplashesOnTheGround) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "weather"));
  copy_as_ombrath(w.data);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.server_args = {"--spawn", "128,120,9"}}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "ambience: 400 raindrops on the ground plane (1, 20), Ombrath Court rain"));
  std::this_thread::sleep_for(1500ms);  // the first drops reach the ground after about half a second
  ASSERT_TRUE(orv::e2e::take_shot(w, "rain"));
  (void)orv::e2e::stop_world(w);

  const auto picture = orv::e2e::read_picture(w.shots / "rain.png");
  ASSERT_TRUE(picture);
  int drops = 0, splashes = 0;
  for (std::uint32_t i = 0; i < picture->width * picture->height; ++i) {
    const std::uint8_t* px = &picture->pixels[i * 4];
    if (px[0] < 90 && px[1] > 150 && px[2] > 150) ++drops;
    if (px[0] > 150 && px[1] < 90 && px[2] > 150) ++splashes;
  }
  EXPECT_GT(drops, 200) << "cyan streaks of rain";
  EXPECT_GT(splashes, 50) << "magenta splashes on the ground";
  orv::e2e::keep_picture(w.shots / "rain.png", "world-rain.png");
  fs::remove_all(w.home);
}

}  // namespace
