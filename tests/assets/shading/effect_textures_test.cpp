// Effect sprite materials, flare shades, icons, terrain tile slots and durability icons.
#include "assets/shading/effect_textures.hpp"

#include "assets/asset_fixture.hpp"

namespace {

using namespace assets_test;
using namespace orv::assets;

// Writes tiny solid-colour textures under the fixture's data folder, calls the loaders on them and
// checks the materials, handles or slots that come back. Files have to be written before the call
// that reads them. Several tests leave a file out on purpose to pin down what its absence gives:
// an empty list, an empty result or a default image handle.
class EffectTextures : public AssetFiles {};

TEST_F(EffectTextures, FlareShadesAreElevenGreysSharingOneImage) {
  write_file(data() / "Effect/flare01.OZJ", ozj_file(solid(2, 2, 9, 9, 9), 2, 2));
  // Both bounds are included, so 0 to 10 gives eleven shades; shade 3 has red 0.3.
  const auto shades = flare_shade_materials(ctx, 0, 10);
  ASSERT_EQ(shades.size(), 11u);
  for (int i = 0; i <= 10; ++i) {
    const engine::StandardMaterial& m = material(shades[i]);
    EXPECT_FLOAT_EQ(m.base_color.r, i / 10.0f);
    EXPECT_FLOAT_EQ(m.base_color.a, 1.0f);
    EXPECT_EQ(m.alpha_mode, engine::AlphaMode::Add);
    EXPECT_TRUE(m.unlit);
    EXPECT_FALSE(m.cull_mode);
    EXPECT_FALSE(m.double_sided);
    EXPECT_EQ(m.base_color_texture, material(shades[0]).base_color_texture);
  }
  // A first shade above the last gives an empty list even though the flare file exists.
  EXPECT_TRUE(flare_shade_materials(ctx, 3, 2).empty());
  // Equal arguments still give two different handles, so this loader does not share its images.
  EXPECT_NE(*load_effect_image(ctx, "Effect/flare01.OZJ", {1, 1, 1}), *load_effect_image(ctx, "Effect/flare01.OZJ", {1, 1, 1}));
}

TEST_F(EffectTextures, MissingFlareGivesNoShades) { EXPECT_TRUE(flare_shade_materials(ctx, 0, 10).empty()); }

TEST_F(EffectTextures, IconsAreTheSkillIconsCellsOfTheirSheet) {
  write_file(data() / "Interface/newui_skill.OZJ", ozj_file(solid(4, 4, 1, 1, 1), 4, 4));
  // The sheet on disk is only 4 x 4 pixels, yet the cell runs from 240 to 300: it follows from the
  // skill number, not from the image size.
  auto icon = load_icon_texture(ctx, data() / "Interface", 5, 0);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->second.sheet, "newui_skill.OZJ");
  EXPECT_EQ(icon->second.min_x, 240.0f) << "skill 5 is the fifth cell of the first row, 60 pixels a cell";
  EXPECT_EQ(icon->second.max_x, 300.0f);
  EXPECT_EQ(icon->second.max_y, 84.0f);
  EXPECT_FALSE(load_icon_texture(ctx, data() / "Interface", 5, 2)) << "kind 2 has no icon";
  EXPECT_FALSE(load_icon_texture(ctx, data() / "Interface", 5, 1)) << "the greyed sheet is not there";
  EXPECT_FALSE(load_icon_texture(ctx, data() / "Interface", 70, 0)) << "skill 70 is on the second sheet";
}

TEST_F(EffectTextures, TerrainTileSlots) {
  const fs::path map = data() / "World3";
  const fs::path fallback = data() / "World1";
  // The red value marks which file a slot was loaded from, 1 to 5 in the order written here.
  write_file(map / "a.OZJ", ozj_file(solid(1, 1, 1, 0, 0), 1, 1));
  write_file(fallback / "a.OZJ", ozj_file(solid(1, 1, 2, 0, 0), 1, 1));
  write_file(fallback / "c.OZJ", ozj_file(solid(1, 1, 3, 0, 0), 1, 1));
  write_file(map / "ExtTile01.OZJ", ozj_file(solid(1, 1, 4, 0, 0), 1, 1));
  write_file(map / "ExtTile16.OZJ", ozj_file(solid(1, 1, 5, 0, 0), 1, 1));
  const std::vector<std::string> names{"a", "", "c"};
  const auto slots = terrain_tile_textures(ctx, names, map, fallback, 0, 32);
  ASSERT_EQ(slots.size(), 32u);
  EXPECT_EQ(px(slots[0]->image)[0], 1) << "the map's own tile";
  // An empty name still fills its slot, with a default image handle and a width of 64, unlike a
  // slot with no tile, which is empty.
  ASSERT_TRUE(slots[1]);
  EXPECT_EQ(slots[1]->image, engine::Handle<engine::Image>{});
  EXPECT_EQ(slots[1]->width, 64u);
  EXPECT_EQ(px(slots[2]->image)[0], 3) << "from the fallback folder";
  for (int s = 3; s <= 13; ++s) EXPECT_FALSE(slots[s]) << s;
  // ExtTile number n lands in slot 13 + n: 01 in slot 14 and 16 in slot 29.
  EXPECT_EQ(px(slots[14]->image)[0], 4);
  EXPECT_EQ(px(slots[29]->image)[0], 5);
  for (int s = 15; s <= 28; ++s) EXPECT_FALSE(slots[s]) << s;
  EXPECT_FALSE(slots[30]);
  EXPECT_FALSE(slots[31]);

  // The map folder being the fallback folder: always the fallback's file.
  const auto same = terrain_tile_textures(ctx, names, fallback, fallback, 0, 1);
  EXPECT_EQ(px(same[0]->image)[0], 2);
}

TEST_F(EffectTextures, DurabilityIconsFallBackToTheDefaultImage) {
  write_file(data() / "Interface/newui_durable_ring.OZT", ozt_file(solid(1, 1, 1, 1, 1), 1, 1));
  const std::vector<std::string> parts{"ring", "wing"};
  const auto icons = durability_icon_textures(ctx, data() / "Interface", parts);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].first, "ring");
  EXPECT_TRUE(images.contains(icons[0].second));
  // A part without a file keeps its entry, so the result stays in step with the parts list.
  EXPECT_EQ(icons[1].second, engine::Handle<engine::Image>{});
}

TEST_F(EffectTextures, ModelFolderAndEffectFiles) {
  write_file(data() / "Effect/x.OZT", ozt_file(solid(2, 1, 1, 2, 3, 4), 2, 1));
  // Neither this call nor read_effect_texture is given ctx or data(), yet both resolve below the
  // fixture's data folder.
  EXPECT_EQ(model_folder("Monster/Monster01.bmd"), data() / "Monster");
  auto x = read_effect_texture("x.OZT");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->width, 2u);
}

}  // namespace
