// The tinted fire strip of the fire systems.
#include "assets/asset_fixture.hpp"
#include "effects/draw/tinted_effect_image.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

// A four-pixel strip stands in for the fire texture, so the test can check which quarter is shown
// and how it is tinted.
class TintedImage : public assets_test::AssetFiles {};

TEST_F(TintedImage, ShowsOneQuarterOfTheStripTintedWarm) {
  assets_test::write_file(data() / "Effect/Fire.OZJ", assets_test::ozj_file(assets_test::solid(4, 1, 9, 9, 9), 4, 1));
  const auto m = load_tinted_effect_image(ctx, "Effect/Fire.OZJ", 0.5f, 2);
  ASSERT_TRUE(m);
  const engine::StandardMaterial& got = material(*m);
  // Red equals the 0.5 passed in, while green is 0.6 and blue 0.4 of it.
  EXPECT_FLOAT_EQ(got.base_color.r, 0.5f);
  EXPECT_FLOAT_EQ(got.base_color.g, 0.3f);
  EXPECT_FLOAT_EQ(got.base_color.b, 0.2f);
  // Quarter 2, counted from 0, starts at 2 * 0.25 = 0.5 of the width.
  EXPECT_EQ(got.uv_transform, engine::UvTransform::from_scale_translation({0.25f, 1.0f}, {0.5f, 0.0f}));
  EXPECT_FALSE(load_tinted_effect_image(ctx, "Effect/Missing.OZJ", 1.0f, 0));
}

}  // namespace
}  // namespace orv::effects
