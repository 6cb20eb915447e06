// The monster and class viewer on the real client, off screen and with no server: the figures
// stand on the viewer's clear colour in the off-screen image, the timed pictures are written under
// their numbered names, and the run ends by itself.
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace figure_viewer_e2e {

namespace fs = std::filesystem;

bool is_green(const std::uint8_t* p) { return p[0] < 40 && p[1] > 215 && p[2] < 40; }

// Pixels that are not the clear colour in a box of the picture.
int figure_pixels(const engine::ImageData& image, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
  return orv::e2e::pixels_in_box(image, x0, x1, y0, y1, [](const std::uint8_t* p) { return !is_green(p); });
}

TEST(FigureViewer, MonstersAndAClassFigureStandOnTheClearColourInTheOffscreenPictures) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "figure-viewer"));
  // Monster 7 has no model in the fixtures: it is skipped and its neighbours keep their places.
  auto status = orv::e2e::run_client_alone(w, {{"ORV_VIEW_MONSTER", "0, 7 ,1"},
                                               {"ORV_VIEW_GAP", "200"},
                                               {"ORV_VIEW_CLASS", "1"},
                                               {"ORV_VIEW_CHROMA", "0, 1, 0"},
                                               {"ORV_SHOT", (w.shots / "view.jpg").string()},
                                               {"ORV_SHOT_AT", "2"},
                                               {"ORV_SHOTS", "2"}});
  ASSERT_TRUE(status.ok()) << status.error;
  EXPECT_TRUE(status.value->success()) << "the pictures end the run: " << w.client.log;
  EXPECT_NE(w.client.log.find("ORV_VIEW_MONSTER: can't read Monster/Monster06.bmd"), std::string::npos) << w.client.log;
  EXPECT_FALSE(fs::exists(w.shots / "view.jpg"));

  for (const char* name : {"view-1.png", "view-2.png"}) {
    const auto picture = orv::e2e::read_picture(w.shots / name);
    ASSERT_TRUE(picture) << name << " was not written: " << w.client.log;
    orv::e2e::keep_picture(w.shots / name, std::string("figure-") + name);
    ASSERT_EQ(picture->width, 640u);
    ASSERT_EQ(picture->height, 480u);
    // The game's own cameras are off: the corners show the viewer's clear colour.
    EXPECT_TRUE(is_green(&picture->pixels[0]));
    EXPECT_TRUE(is_green(&picture->pixels[(std::size_t(479) * 640 + 639) * 4]));
    // The row is centred on the view: one beast on each side of the class figure (the camera
    // looks along the diagonal).
    EXPECT_GT(figure_pixels(*picture, 225, 280, 140, 210), 300) << name << ": the first beast";
    EXPECT_GT(figure_pixels(*picture, 305, 335, 165, 228), 300) << name << ": the class figure";
    EXPECT_GT(figure_pixels(*picture, 375, 425, 245, 300), 300) << name << ": the second beast";
    EXPECT_EQ(figure_pixels(*picture, 0, 200, 0, 400), 0) << name << ": nothing but the viewer's scene";
    EXPECT_EQ(figure_pixels(*picture, 440, 640, 0, 400), 0) << name << ": nothing but the viewer's scene";
  }
}

}  // namespace figure_viewer_e2e
