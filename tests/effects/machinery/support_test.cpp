// Whether a game file is at hand: a model with every texture it names, or a texture.
#include "effects/machinery/support.hpp"

#include "fixtures/ozt_writer.hpp"
#include "effects/model_files.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using effects_test::model_of;
using effects_test::square;

class AssetAvailable : public ::testing::Test {
 protected:
  effects_test::DataFolder data;
  effects_test::Stores stores;
};

TEST_F(AssetAvailable, AModelIsThereOnlyWithEveryTextureAndAMissingOneDoesNotStopTheOthers) {
  data.texture("Skill/a.OZJ", 200, 0, 0);
  // A ".tga" name in a Skill model, present only in the Effect folder: found on the sixth try.
  data.write("Effect/c.OZT", fixtures::ozt_file(effects_test::solid_rgba(4, 4, 0, 0, 200), 4, 4));
  data.model("Skill/two.bmd", model_of({square("a.jpg", {}, 10), square("gone.jpg", {}, 10)}));
  data.model("Skill/three.bmd",
             model_of({square("a.jpg", {}, 10), square("gone.jpg", {}, 10), square("c.tga", {}, 10)}));
  data.model("Skill/whole.bmd", model_of({square("a.jpg", {}, 10), square("c.tga", {}, 10)}));

  EXPECT_FALSE(asset_available(stores.assets, "Skill/two.bmd"));
  const std::size_t before = stores.images.size();
  EXPECT_FALSE(asset_available(stores.assets, "Skill/three.bmd"));
  EXPECT_GT(stores.images.size(), before) << "the texture after the missing one was still loaded";
  EXPECT_TRUE(asset_available(stores.assets, "Skill/WHOLE.BMD")) << "read as a model in any letter case";
  EXPECT_FALSE(asset_available(stores.assets, "Skill/none.bmd"));
}

TEST_F(AssetAvailable, OtherPathsAreTextures) {
  data.texture("Effect/flare01.OZJ", 255, 255, 255);
  EXPECT_TRUE(asset_available(stores.assets, "Effect/flare01.OZJ"));
  EXPECT_FALSE(asset_available(stores.assets, "Effect/flare02.OZJ"));
  EXPECT_FALSE(asset_available(stores.assets, ""));
  EXPECT_TRUE(asset_available(stores.assets, "Effect/../Effect/flare01.OZJ")) << "the path is read as it is joined";
}

}  // namespace
}  // namespace orv::effects
