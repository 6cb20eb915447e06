// The shared model materials: one per key for the run, the right alpha mode for each recipe,
// copies per source material, pass materials and the map objects' alpha-tested variant.
#include "assets/shading/materials.hpp"

#include "assets/asset_fixture.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"

namespace {

using namespace assets_test;
using namespace orv::assets;
using orv::MeshKind;
using orv::ShineStyle;
using orv::TextureRule;
using orv::TextureSampling;
using orv::UvKind;
using orv::UvMode;
using orv::fixed_pass;
using orv::layer_pass;

// Checks how model materials are made, shared and varied. Tests write textures or add source
// materials by hand, ask for a material, and compare handles to tell a shared one from a new one
// before reading its fields. Requests made through ctx fill cache.materials under keys joined from
// recipe, sampling where it matters, and path, such as "glow:Own:" and the file. Some tests look
// those keys up directly, so a change to the key format has to be made here too.
class Materials : public AssetFiles {
 protected:
  // Puts a source material straight into the store, without a cache key, so the copying functions
  // can be tested without a texture file.
  StandardMaterialHandle add(engine::AlphaMode mode, float bias = 0.0f) {
    engine::StandardMaterial m;
    m.alpha_mode = mode;
    m.depth_bias = bias;
    return materials.add(m);
  }
  // Gives the id of the material's texture, or nullopt when it draws untextured; callers that
  // dereference the result rely on a texture being there.
  std::optional<engine::AssetId> texture_of(const StandardMaterialHandle& h) {
    const auto& t = material(h).base_color_texture;
    return t ? std::optional(t->id()) : std::nullopt;
  }
};

TEST_F(Materials, GlowMaterialsAreAdditiveUnlitTwoSidedAndKeyedBySampling) {
  write_file(data() / "Effect/spark.OZJ", ozj_file(solid(2, 2, 9, 9, 9), 2, 2));
  const fs::path spark = data() / "Effect/spark.OZJ";
  const auto own = texture_material(ctx, spark, TextureSampling::Own);
  const auto clamp = texture_material(ctx, spark, TextureSampling::LinearClamp);
  // The sampling is part of the key, so one file gives two materials here, while asking again with
  // the same sampling returns the first.
  EXPECT_NE(own, clamp);
  EXPECT_EQ(texture_material(ctx, spark, TextureSampling::Own), own);
  EXPECT_TRUE(cache.materials.contains("glow:Own:" + spark.string()));
  EXPECT_TRUE(cache.materials.contains("glow:LinearClamp:" + spark.string()));
  for (const auto& h : {own, clamp}) {
    const engine::StandardMaterial& m = material(h);
    EXPECT_EQ(m.alpha_mode, engine::AlphaMode::Add);
    EXPECT_TRUE(m.unlit);
    EXPECT_TRUE(m.double_sided);
    EXPECT_FALSE(m.cull_mode);
    EXPECT_TRUE(m.base_color_texture);
  }

  // Nowhere to be found: white, additive, unlit, no texture.
  const engine::StandardMaterial& none = material(texture_material(ctx, data() / "Effect/none.OZJ", TextureSampling::Own));
  EXPECT_FALSE(none.base_color_texture);
  EXPECT_EQ(none.base_color, engine::colors::white);
  EXPECT_EQ(none.alpha_mode, engine::AlphaMode::Add);
  EXPECT_TRUE(none.unlit);
}

TEST_F(Materials, GlowOfATextureWithAlphaDrawsItsAddBakedCopy) {
  write_file(data() / "Item/wing.OZT", ozt_file({200, 100, 50, 128, 7, 7, 7, 0}, 2, 1));
  // The file was written under Item but is asked for under Player, so the lookup has to find it in
  // another folder.
  const auto glow = texture_material(ctx, data() / "Player/wing.OZT", TextureSampling::Own);
  ASSERT_TRUE(texture_of(glow));
  const auto h = engine::Handle<engine::Image>::weak(*texture_of(glow));
  // Colour is multiplied by alpha and the alpha becomes opaque: 200 x 128 / 255 = 100.4, stored as
  // 100, and likewise 100 gives 50 and 50 gives 25.
  EXPECT_EQ(px(h, 0), (std::vector<int>{100, 50, 25, 255}));
  EXPECT_EQ(px(h, 1), (std::vector<int>{0, 0, 0, 255})) << "transparent texels add nothing";
}

TEST_F(Materials, MaskAndOpaqueRecipes) {
  write_file(data() / "Item/sword.OZT", ozt_file(solid(2, 2, 255, 0, 0, 255), 2, 2));
  const auto mask = mask_texture_material(ctx, data() / "Item/sword.OZT");
  EXPECT_EQ(material(mask).alpha_mode, engine::AlphaMode::Add);
  // Pure red turns into grey 76, about 0.3 of 255, red's usual share of brightness.
  EXPECT_EQ(px(engine::Handle<engine::Image>::weak(*texture_of(mask))), (std::vector<int>{76, 76, 76, 255}));
  const auto opaque = opaque_texture_material(ctx, data() / "Item/sword.OZT");
  EXPECT_EQ(material(opaque).alpha_mode, engine::AlphaMode::Opaque);
  EXPECT_TRUE(material(opaque).unlit);
  EXPECT_EQ(image(engine::Handle<engine::Image>::weak(*texture_of(opaque))).sampler.address_u,
            engine::ImageAddressMode::clamp_to_edge);
  EXPECT_EQ(opaque_texture_material(ctx, data() / "Item/sword.OZT"), opaque);
}

TEST_F(Materials, CopiesPerSourceMaterial) {
  // One source of each kind. The copies below are made only where the source's alpha mode calls
  // for one; otherwise the source handle itself comes back.
  const auto opaque = add(engine::AlphaMode::Opaque);
  const auto additive = add(engine::AlphaMode::Add);
  const auto blended = add(engine::AlphaMode::Blend, -5.0f);

  const auto coverage = coverage_material(ctx, opaque);
  EXPECT_NE(coverage, opaque);
  EXPECT_TRUE(is_coverage(material(coverage)));
  EXPECT_EQ(material(coverage).alpha_cutoff, 0.5f);
  EXPECT_EQ(coverage_material(ctx, opaque), coverage) << "one copy per source";
  EXPECT_EQ(coverage_material(ctx, additive), additive);
  EXPECT_EQ(coverage_material(ctx, blended), blended);

  const auto biased = depth_biased_material(ctx, additive);
  EXPECT_NE(biased, additive);
  // The copy takes the bias of -64 in place of the source's 0 and keeps its additive mode.
  EXPECT_EQ(material(biased).depth_bias, -64.0f);
  EXPECT_EQ(material(biased).alpha_mode, engine::AlphaMode::Add);

  const auto faded = faded_material(ctx, opaque);
  EXPECT_EQ(material(faded).alpha_mode, engine::AlphaMode::Blend);
  EXPECT_EQ(faded_material(ctx, opaque), faded);
  EXPECT_EQ(faded_material(ctx, additive), additive) << "already blends by alpha";

  // A weak handle to an id that was never added. Each copying function returns it unchanged and
  // adds nothing to the store.
  const StandardMaterialHandle gone = engine::Handle<engine::StandardMaterial>::weak(engine::AssetId::from_name("gone"));
  EXPECT_EQ(coverage_material(ctx, gone), gone);
  EXPECT_EQ(depth_biased_material(ctx, gone), gone);
  EXPECT_EQ(faded_material(ctx, gone), gone);
  // Three sources plus one coverage, one biased and one faded copy. A repeated request or a
  // missing source that added a material would raise this count.
  EXPECT_EQ(materials.size(), 6u);
}

TEST_F(Materials, ModelTextureMaterialsByNameAndAlpha) {
  write_file(data() / "Monster/FireBall.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  write_file(data() / "Monster/fairy2_x.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  write_file(data() / "Monster/fairy_x.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  write_file(data() / "Monster/cloak.OZT", ozt_file(solid(1, 1, 1, 1, 1, 9), 1, 1));
  write_file(data() / "Monster/cloak2.OZT", ozt_file(solid(1, 1, 1, 1, 1, 9), 1, 1));
  Lines log;
  // Loads the named texture through the shared path and returns only its alpha mode, so these
  // calls also fill the cache.
  const auto mode = [&](const char* name) {
    return material(model_texture_material(ctx, data() / "Monster" / name)).alpha_mode;
  };
  // The three OZJ files have the same pixels, so the name alone makes FireBall and fairy2_x
  // additive and leaves fairy_x opaque.
  EXPECT_EQ(mode("FireBall.OZJ"), engine::AlphaMode::Add);
  EXPECT_EQ(mode("fairy2_x.OZJ"), engine::AlphaMode::Add);
  EXPECT_EQ(mode("fairy_x.OZJ"), engine::AlphaMode::Opaque);
  // Both cloaks carry an alpha of 9 and no special name, and get the coverage mode.
  EXPECT_EQ(mode("cloak.OZT"), kCoverageMode);
  EXPECT_EQ(mode("cloak2.OZT"), kCoverageMode);
  // Once per run: a test before this one in the same process may already have written it.
  EXPECT_LE(log.count("assets: alpha-tested textures as coverage, a hard cut at 0.5"), 1u) << "once per run";
  const auto a = model_texture_material(ctx, data() / "Monster/fairy_x.OZJ");
  EXPECT_EQ(model_texture_material(ctx, data() / "Monster/fairy_x.OZJ"), a) << "shared";
  EXPECT_TRUE(material(a).unlit);
  EXPECT_FALSE(material(a).cull_mode);

  const auto missing = model_texture_material(ctx, data() / "Monster/none.OZJ");
  // Asked for a second time only for the log: the count below must stay at one message for the
  // path.
  model_texture_material(ctx, data() / "Monster/none.OZJ");
  EXPECT_FALSE(material(missing).base_color_texture);
  EXPECT_EQ(material(missing).alpha_mode, engine::AlphaMode::Opaque);
  EXPECT_EQ(log.count("missing texture " + (data() / "Monster/none.OZJ").string()), 1u);
}

TEST_F(Materials, MeshRulesPickTheirMaterial) {
  write_file(data() / "Item/blade_R.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  const fs::path blade = data() / "Item/blade_R.OZJ";
  // Equal handles show that a rule leads to the same cached material as the direct call, not to a
  // copy that looks alike.
  EXPECT_EQ(rule_material(ctx, TextureRule::Glow, blade), texture_material(ctx, blade, TextureSampling::Own));
  EXPECT_EQ(rule_material(ctx, TextureRule::Plain, blade), model_texture_material(ctx, blade));
  // This test writes no Shiny01 file; the material is still made and stored under that file's key.
  const auto shiny = mesh_kind_material(ctx, MeshKind::Shiny, blade);
  // Checked with ASSERT first because at() throws when the key is absent.
  ASSERT_TRUE(cache.materials.contains("opaque:" + (data() / "Effect/Shiny01.OZJ").string()));
  EXPECT_EQ(cache.materials.at("opaque:" + (data() / "Effect/Shiny01.OZJ").string()), shiny)
      << "the shiny effect material whatever the mesh's texture";
  EXPECT_EQ(material(shiny).alpha_mode, engine::AlphaMode::Opaque);
}

TEST_F(Materials, PassMaterials) {
  const fs::path folder = data() / "Item";
  // The passes below name axe.tga while the disk holds axe.OZT, so the model's texture name has to
  // be mapped to the stored file.
  write_file(folder / "axe.OZT", ozt_file(solid(1, 1, 255, 0, 0, 255), 1, 1));
  write_file(data() / "Effect/Shiny01.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));

  // Masked: the mesh's own texture as a grey mask, whatever the pass.
  const auto masked = pass_material(ctx, fixed_pass(UvKind::Plus9), folder, "axe.tga", true);
  // The last argument, true, wins over the pass: the same Plus9 pass gives the glow of the effect
  // texture when it is false.
  EXPECT_EQ(masked, cache.materials.at("mask:" + texture_path_for_model(folder, "axe.tga").string()));
  // A fixed pass: the glow material of its effect texture in its sampling.
  const auto level = pass_material(ctx, fixed_pass(UvKind::Plus9), folder, "axe.tga", false);
  EXPECT_EQ(level, cache.materials.at("glow:LinearClamp:" + (data() / "Effect/Shiny01.OZJ").string()));
  // Styles Color and Opaque.
  const auto color = pass_material(ctx, layer_pass({.style = ShineStyle::Color}), folder, "axe.tga", false);
  EXPECT_EQ(material(color).alpha_mode, engine::AlphaMode::Opaque);
  EXPECT_FALSE(material(color).base_color_texture) << "Color draws untextured";
  const auto own = pass_material(ctx, layer_pass({.style = ShineStyle::Opaque}), folder, "axe.tga", false);
  // This style shares the model's ordinary material, so a change to that material shows in this
  // pass too.
  EXPECT_EQ(own, model_texture_material(ctx, folder / "axe.OZT"));
  // A step pass with its depth flag: the depth-biased copy.
  UvMode step{.kind = UvKind::Scroll, .layer = {.style = ShineStyle::Added}, .depth_biased = true};
  const auto biased = pass_material(ctx, step, folder, "axe.tga", false);
  EXPECT_EQ(material(biased).depth_bias, -64.0f);
  EXPECT_EQ(material(biased).alpha_mode, engine::AlphaMode::Add);
  step.depth_biased = false;
  // Without the flag the same pass has bias 0, so the -64 belongs to the copy and the shared glow
  // material is left as it was.
  EXPECT_EQ(material(pass_material(ctx, step, folder, "axe.tga", false)).depth_bias, 0.0f);
}

TEST_F(Materials, MapObjectsCutTheirAlphaOnlyFromCoverageMaterials) {
  // The bias of -3 is there to be replaced: the alpha-tested variant made from this material ends
  // up at -100000.
  const auto coverage = add(kCoverageMode, -3.0f);
  const auto opaque = add(engine::AlphaMode::Opaque);
  const auto blended = add(engine::AlphaMode::Blend);
  Lines log;
  // The first alternative of the result holds the source handle, the second a new alpha-tested
  // material. The second comes back only for a coverage source with the first flag set and the
  // last one clear.
  EXPECT_EQ(std::get<0>(material_variant(ctx, coverage, false, false)), coverage);
  EXPECT_EQ(std::get<0>(material_variant(ctx, coverage, true, true)), coverage) << "ORV_ALPHA_CUT";
  EXPECT_EQ(std::get<0>(material_variant(ctx, opaque, true, false)), opaque);
  EXPECT_EQ(std::get<0>(material_variant(ctx, blended, true, false)), blended);

  const auto first = material_variant(ctx, coverage, true, false);
  const auto second = material_variant(ctx, coverage, true, false);
  // Stops here if the source came back, since std::get<1> throws on the other alternative.
  ASSERT_EQ(first.index(), 1u);
  EXPECT_NE(std::get<1>(first), std::get<1>(second)) << "a new material every time";
  const AlphaTestMaterial* m = alpha_tested.get(std::get<1>(first));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->base.alpha_mode, engine::AlphaMode::Blend);
  EXPECT_EQ(m->base.depth_bias, -100000.0f);
  EXPECT_EQ(m->extension.value, 0u);
  // Said once in a process, so an earlier test may have said it already.
  EXPECT_LE(log.count("assets: map objects' alpha textures are alpha-tested at 0.25 and blended, with depth written"), 1u);
}

TEST_F(Materials, DarkMaterialsAndShadowMarks) {
  const auto dark = dark_material(materials, std::nullopt, 0.55f);
  EXPECT_EQ(material(dark).base_color, (engine::Color{0, 0, 0, 0.55f}));
  EXPECT_EQ(material(dark).alpha_mode, engine::AlphaMode::Blend);
  // Works on the store without ctx, so equal arguments give a new material each time; a caller
  // that wants one shared has to keep the handle.
  EXPECT_NE(dark_material(materials, std::nullopt, 0.55f), dark) << "no cache";

  engine::Assets<OnceDarkMaterial> marks;
  const auto mark = shadow_mark_material(marks, std::nullopt);
  // get returns a pointer, so it is checked before the lines below dereference it.
  ASSERT_TRUE(marks.get(mark));
  EXPECT_EQ(marks.get(mark)->base.base_color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(marks.get(mark)->base.depth_bias, kShadowMarkBias) << "drawn before the apply mesh";
  EXPECT_TRUE(marks.get(mark)->base.unlit);
}

}  // namespace
