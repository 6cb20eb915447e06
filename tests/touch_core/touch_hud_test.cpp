/*
 * Checks the numbers and pictures the touch HUD draws: the experience line, bars, the stick's
 * knob, picture nodes and round skill icons. The icon test hands make_round_icons a reader that
 * serves PNGs from memory and notes each path, so it needs no files and can count the reads.
 */
#include "touch_core/pictures.hpp"
#include "touch_core/touch_hud.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TouchHud, ExperienceLineRunsThroughTheLevelAndNeverShowsFull) {
  // Level 10 runs from 10 * 18 * 81 = 14580 to 19000, so its middle, 16790, is 50 percent.
  const std::uint64_t start = orv::touch::level_experience(9), end = orv::touch::level_experience(10);
  EXPECT_EQ(end, 10u * 19u * 100u);
  EXPECT_FLOAT_EQ(orv::touch::experience_percent(10, start), 0.0f);
  // In unsigned numbers 0 - 14580 would wrap to a huge value, so this case must be caught before
  // subtracting.
  EXPECT_FLOAT_EQ(orv::touch::experience_percent(10, 0), 0.0f);  // below the level's start
  EXPECT_NEAR(orv::touch::experience_percent(10, (start + end) / 2), 50.0f, 0.01f);
  EXPECT_NEAR(orv::touch::experience_percent(10, end - 1), 100.0f * (end - 1 - start) / (end - start), 1e-3f);
  EXPECT_FLOAT_EQ(orv::touch::experience_percent(10, end + 500), 99.99f);
  // The steeper rule from level 256 on.
  EXPECT_EQ(orv::touch::level_experience(257), 10u * 266u * 257u * 257u + 8u * (125u * 257u - 30750u) * 4u);
}

TEST(TouchHud, BarsAndStickAndSquares) {
  EXPECT_FLOAT_EQ(orv::touch::bar_percent(30, 60), 50.0f);
  EXPECT_FLOAT_EQ(orv::touch::bar_percent(90, 60), 100.0f);
  // A maximum of 0 gives an empty bar instead of a division by zero.
  EXPECT_FLOAT_EQ(orv::touch::bar_percent(5, 0), 0.0f);
  EXPECT_EQ(orv::touch::stick_knob_offset({30, 40}, 50.0f), glm::vec2(30, 40));  // on the edge: kept
  // The pull is 100 long and the radius 50, so it is halved and keeps its direction.
  EXPECT_EQ(orv::touch::stick_knob_offset({60, 80}, 50.0f), glm::vec2(30, 40));
  EXPECT_EQ(orv::touch::stick_knob_offset({0, 0}, 50.0f), glm::vec2(0, 0));
  // The rectangle is 64 by 40, so the square's side is 40 and 12 px go from the left and the
  // right.
  EXPECT_EQ(orv::touch::centred_square({{100, 20}, {164, 60}}), (engine::ImageRect{{112, 20}, {152, 60}}));
}

TEST(TouchPictures, UnknownNamesGiveTheDefaultPicture) {
  orv::touch::TouchPictures none;
  EXPECT_EQ(orv::touch::image_by_name(none, "sword"), engine::Handle<engine::Image>{});
  const auto n = orv::touch::image_node(52.0f, 1.0f);
  // The picture is 84 wide on a button of 52, so it stands out by 16 on each side.
  EXPECT_EQ(n.left, engine::Val::px(-16.0f));
  EXPECT_EQ(n.width, engine::Val::px(84.0f));
}

}  // namespace

#include "engine/image/codec.hpp"
#include "touch_core/round_icons.hpp"

namespace {

std::vector<std::uint8_t> png_of(std::uint32_t w, std::uint32_t h) {
  engine::ImageData img = engine::make_image(w, h, engine::ImageFormat::rgba8);
  return engine::encode_png(img).bytes;
}

TEST(RoundIcons, CellsMapToTheRoundGridAndEachSheetIsReadOnce) {
  // The name is cut at its first dot, as a.b.c shows.
  EXPECT_EQ(orv::touch::round_icon_path("/hd", "newui_skill.OZJ"), std::filesystem::path("/hd/Interface/round_newui_skill.png"));
  EXPECT_EQ(orv::touch::round_icon_path("/hd", "a.b.c"), std::filesystem::path("/hd/Interface/round_a.png"));
  orv::touch::RoundIcons icons;
  engine::Assets<engine::Image> images;
  std::vector<std::filesystem::path> asked;
  const orv::touch::ReadFile read = [&](const std::filesystem::path& p) -> std::optional<std::vector<std::uint8_t>> {
    asked.push_back(p);
    if (p.filename() == "round_newui_skill.png") return png_of(4, 4);
    if (p.filename() == "round_broken.png") return std::vector<std::uint8_t>{1, 2, 3};
    // A sound PNG far wider than any sheet of round pictures: refused before its pixels are made.
    if (p.filename() == "round_wide.png") return png_of(4097, 1);
    return std::nullopt;
  };
  const auto cell = orv::touch::make_round_icons(icons, images, "newui_skill.OZJ", 420, 84, "/hd", read);
  ASSERT_TRUE(cell);
  // The offset 420, 84 falls in column 7, row 1 of a grid of 160 px cells: 7 * 160 = 1120. The
  // sheet served here is just 4 by 4, so the rectangle does not depend on the picture's size.
  EXPECT_EQ(cell->second, (engine::ImageRect{{1120, 160}, {1280, 320}}));
  EXPECT_TRUE(orv::touch::make_round_icons(icons, images, "newui_skill.OZJ", 0, 0, "/hd", read));
  // The greyed sheet is a file of its own; missing, undecodable and oversized ones give nothing,
  // for good.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(orv::touch::make_round_icons(icons, images, "newui_non_skill.OZJ", 0, 0, "/hd", read));
    EXPECT_FALSE(orv::touch::make_round_icons(icons, images, "broken.OZJ", 0, 0, "/hd", read));
    EXPECT_FALSE(orv::touch::make_round_icons(icons, images, "wide.OZJ", 0, 0, "/hd", read));
  }
  // Eleven calls name four sheets, and icons remembers each one, failures included.
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(images.size(), 1u) << "only the sound sheet's picture";
}

}  // namespace
