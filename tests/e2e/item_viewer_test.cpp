// The item viewer on the real client, off screen and with no server: each item is fitted to its
// cell by the meshes whose texture file is found. A mesh whose texture is missing is left out of
// the fit (here a ball far away, which would otherwise pull the item out of its cell and shrink
// it), and an armour piece drawn with its own texture when shown on its own is fitted by that
// texture even though the texture named in the model is missing.
#include "fixtures/bmd_writer.hpp"
#include "fixtures/data_file.hpp"
#include "fixtures/demo_art.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace item_viewer_e2e {

namespace art = orv::fixtures::art;

std::vector<std::uint8_t> one_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 8 * 8; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return rgba;
}

// A model of two balls of radius 20: one at the origin with the texture `near`, one 300 units off
// on every axis with the texture `far`.
std::vector<std::uint8_t> two_balls(const std::string& near, const std::string& far) {
  art::MeshMaker a(near);
  art::add_blob(a, {0, 0, 0}, {20, 20, 20}, 8, 12, 0.0f, 0);
  art::MeshMaker b(far);
  art::add_blob(b, {300, 300, 300}, {20, 20, 20}, 8, 12, 0.0f, 0);
  return orv::fixtures::bmd_file_plain(art::still_model("two balls", {a.mesh, b.mesh}));
}

bool is_black(const std::uint8_t* p) { return p[0] < 12 && p[1] < 12 && p[2] < 12; }

// Pixels that are not the viewer's black clear colour in a box of the picture.
int lit_pixels(const engine::ImageData& image, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1) {
  return orv::e2e::pixels_in_box(image, x0, x1, y0, y1, [](const std::uint8_t* p) { return !is_black(p); });
}

TEST(ItemViewer, FitsEachItemByTheMeshesWhoseTextureFileIsFound) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "item-viewer"));
  std::vector<std::string> written;
  // Item 0/0: the ball at the origin is textured, the far one names a texture that is nowhere.
  orv::fixtures::put_data_file(w.data, "Item/Sword01.bmd", two_balls("viewer_red.jpg", "viewer_gone.jpg"), written);
  orv::fixtures::put_data_file(w.data, "Item/viewer_red.OZJ", orv::fixtures::ozj_file(one_colour(230, 40, 40), 8, 8, false),
                               written);
  // Item 8/50, an armour piece that takes its own texture on mesh 0 when shown on its own: the
  // texture the model names for that mesh is missing, its own one is there.
  orv::fixtures::put_data_file(w.data, "Player/ArmorMale51.bmd", two_balls("viewer_cloth.jpg", "viewer_gone.jpg"), written);
  orv::fixtures::put_data_file(w.data, "Player/Item312_Armoritem.OZT", orv::fixtures::ozt_file(one_colour(40, 200, 60), 8, 8),
                               written);

  auto status = orv::e2e::run_client_alone(
      w, {{"ORV_VIEW_ITEM", "0-0, 8-50"}, {"ORV_SHOT", (w.shots / "items.png").string()}, {"ORV_SHOT_AT", "2"}});
  ASSERT_TRUE(status.ok()) << status.error;
  EXPECT_TRUE(status.value->success()) << "the picture ends the run: " << w.client.log;

  const auto picture = orv::e2e::read_picture(w.shots / "items.png");
  ASSERT_TRUE(picture) << "items.png was not written: " << w.client.log;
  orv::e2e::keep_picture(w.shots / "items.png", "item-viewer.png");
  ASSERT_EQ(picture->width, 640u);
  ASSERT_EQ(picture->height, 480u);
  // Two items in one column: cells of 240 x 240, the first on top; the copies over the white
  // right half. Fitted by its textured ball alone, each item fills its cell's middle (the ball's
  // radius is 0.46 of the cell) and nothing of it reaches the neighbouring cell.
  for (const auto [name, top] : {std::pair{"the sword", 0u}, std::pair{"the armour", 240u}}) {
    EXPECT_EQ(lit_pixels(*picture, 100, 140, top + 100, top + 140), 40 * 40) << name << ": the middle of its cell";
    EXPECT_GT(lit_pixels(*picture, 0, 240, top, top + 240), 30000) << name << ": the ball fills its cell";
    EXPECT_EQ(lit_pixels(*picture, 0, 240, top, top + 6), 0) << name << ": inside its cell";
  }
  // The copies stand over the white backdrop that covers the right half, whatever lights the scene.
  const auto white = [](const std::uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
  EXPECT_EQ(orv::e2e::pixels_in_box(*picture, 320, 640, 0, 6, white), 320 * 6) << "the backdrop's top";
  EXPECT_EQ(orv::e2e::pixels_in_box(*picture, 600, 640, 0, 480, white), 40 * 480) << "the backdrop's right edge";
  EXPECT_EQ(orv::e2e::pixels_in_box(*picture, 0, 200, 0, 480, white), 0) << "the left half on the black clear colour";
  EXPECT_EQ(orv::e2e::pixels_in_box(*picture, 420, 460, 100, 140, white), 0) << "the first copy in front of the backdrop";
}

}  // namespace item_viewer_e2e
