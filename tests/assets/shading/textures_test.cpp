// Game textures as images: the read-once cache, the interface art's 3x rule with its
// high-resolution copies, where a model mesh's texture file is found, the derived variants and
// the pixel transforms.
#include "assets/shading/textures.hpp"

#include "assets/asset_fixture.hpp"

namespace {

using namespace assets_test;
using namespace orv::assets;
using orv::LookSpec;
using orv::TextureOverride;
using orv::TextureSampling;

// gtest builds a new fixture object for each test. The exact counts of images and cache entries
// below rely on starting with none.
class Textures : public AssetFiles {};

// The cache key is the path plus the nearest flag, so one file can have two entries with different
// samplers. A failed load takes an entry too.
TEST_F(Textures, EveryOutcomeIsRememberedAndNearestIsItsOwnEntry) {
  write_file(data() / "Object1/tree.OZJ", ozj_file(solid(4, 2, 10, 20, 30), 4, 2));
  const fs::path tree = data() / "Object1/tree.OZJ";

  auto linear = load_texture(ctx, tree, false);
  ASSERT_TRUE(linear);
  EXPECT_EQ(linear->width, 4u);
  EXPECT_EQ(linear->height, 2u);
  EXPECT_FALSE(linear->alpha);
  const engine::Image& img = image(linear->image);
  EXPECT_EQ(img.format, engine::TextureFormat::rgba8_unorm);
  EXPECT_FALSE(img.keep_pixels) << "render side only";
  EXPECT_EQ(img.sampler, game_sampler(false));
  EXPECT_EQ(img.sampler.address_u, engine::ImageAddressMode::repeat);
  EXPECT_EQ(img.sampler.address_w, engine::ImageAddressMode::clamp_to_edge);

  auto nearest = load_texture(ctx, tree, true);
  ASSERT_TRUE(nearest);
  EXPECT_NE(nearest->image, linear->image) << "two entries, two images";
  EXPECT_EQ(image(nearest->image).sampler.min_filter, engine::ImageFilter::nearest);
  // The nearest flag changes the filter for shrinking; enlarging stays linear.
  EXPECT_EQ(image(nearest->image).sampler.mag_filter, engine::ImageFilter::linear);
  EXPECT_EQ(load_texture(ctx, tree, false)->image, linear->image) << "cached";

  // A missing file is tried once: once remembered, a file appearing later is not read.
  const fs::path later = data() / "Object2/later.OZT";
  EXPECT_FALSE(load_texture(ctx, later, false));
  write_file(later, ozt_file(solid(1, 1, 1, 2, 3, 4), 1, 1));
  // The file exists by now, so an empty result shows that the answer came from the cache and not
  // from disk.
  EXPECT_FALSE(load_texture(ctx, later, false));
  EXPECT_EQ(images.size(), 2u);
  // Three entries are the linear tree, the nearest tree and the remembered miss. The miss has no
  // image, hence two images above.
  EXPECT_EQ(cache.textures.size(), 3u);
}

// A 10 x 10 original accepts a copy of exactly 30 x 30. Originals are green and copies red, so one
// pixel tells which of the two was used.
TEST_F(Textures, InterfaceArtTakesAnHdCopyOfThreeTimesTheSize) {
  write_file(data() / "Interface/good.OZJ", ozj_file(solid(10, 10, 0, 200, 0), 10, 10));
  write_file(data() / "Interface/wrong.OZJ", ozj_file(solid(10, 10, 0, 200, 0), 10, 10));
  write_file(data() / "Interface/broken.OZJ", ozj_file(solid(10, 10, 0, 200, 0), 10, 10));
  write_file(hd() / "Interface/good.png", png_file(solid(30, 30, 200, 0, 0), 30, 30));
  write_file(hd() / "Interface/wrong.png", png_file(solid(31, 30, 200, 0, 0), 31, 30));
  write_file(hd() / "Interface/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  // This jpg has the right size and would decode, so a green result for "broken" shows that the
  // search stopped at the bad png.
  write_file(hd() / "Interface/broken.jpg", jpeg_file(solid(30, 30, 200, 0, 0), 30, 30));
  Lines log;

  auto good = load_texture(ctx, data() / "Interface/good.OZJ", false);
  ASSERT_TRUE(good);
  // The reported width stays 10 while the stored image is 30 wide, so code that needs the size of
  // the art must not take it from the image.
  EXPECT_EQ(good->width, 10u) << "the size as read";
  EXPECT_EQ(image(good->image).width(), 30u);
  EXPECT_EQ(px(good->image, 450), (std::vector<int>{200, 0, 0, 255})) << "the hd pixels";
  EXPECT_EQ(log.count("assets: hd " + (hd() / "Interface/good.png").string()), 1u);

  // Wrong size: warned and enlarged; an undecodable png ends the search, the jpg is not used.
  for (const char* name : {"wrong", "broken"}) {
    auto t = load_texture(ctx, data() / "Interface" / (std::string(name) + ".OZJ"), false);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(t->width, 10u);
    EXPECT_EQ(image(t->image).width(), 30u) << name;
    EXPECT_EQ(image(t->image).height(), 30u) << name;
    // 465 = 15 x 30 + 15, a pixel in the middle of the enlarged image.
    EXPECT_EQ(px(t->image, 465), (std::vector<int>{0, 200, 0, 255})) << name << ": the texture as read, enlarged";
  }
  EXPECT_EQ(log.count("assets: " + (hd() / "Interface/wrong.png").string() + " is (31, 30), not 30x30; using the original"),
            1u);
  // The search text also matches the jpg's name, so this shows as well that no hd line was logged
  // for it.
  EXPECT_EQ(log.count("broken"), 0u) << "a copy that does not decode is skipped silently";
}

TEST_F(Textures, TheThreeTimesRuleNeedsAnExactFolderNameAndNoNearest) {
  write_file(data() / "interface/low.OZJ", ozj_file(solid(4, 4, 9, 9, 9), 4, 4));
  write_file(data() / "Logo/mark.OZJ", ozj_file(solid(4, 4, 9, 9, 9), 4, 4));
  // Lower-case "interface" does not count as the Interface folder, so the image stays 4 wide.
  EXPECT_EQ(image(load_texture(ctx, data() / "interface/low.OZJ", false)->image).width(), 4u);
  // Loading the nearest form first must not fix the size of the linear one: the two are separate
  // entries, 4 and 12 pixels wide.
  EXPECT_EQ(image(load_texture(ctx, data() / "Logo/mark.OZJ", true)->image).width(), 4u);
  auto logo = load_texture(ctx, data() / "Logo/mark.OZJ", false);
  EXPECT_EQ(image(logo->image).width(), 12u);
  // 77 = 6 x 12 + 5, well inside the image, where blending equal neighbours must not shift the
  // value through rounding.
  EXPECT_EQ(px(logo->image, 77), (std::vector<int>{9, 9, 9, 255})) << "an even colour stays even";
}

TEST_F(Textures, VariantsInvertOrFoldTheColoursAndKeepAlpha) {
  write_file(data() / "Effect/a.OZT", ozt_file({10, 200, 255, 7, 0, 128, 255, 9}, 2, 1));
  auto inv = load_texture_variant_inv(ctx, data() / "Effect/a.OZT");
  auto scr = load_texture_variant_scr(ctx, data() / "Effect/a.OZT");
  ASSERT_TRUE(inv && scr);
  // Each colour channel becomes 255 minus itself: 10, 200 and 255 turn into 245, 55 and 0. Alpha 7
  // stays.
  EXPECT_EQ(px(inv->image, 0), (std::vector<int>{245, 55, 0, 7}));
  // Folding sends both ends, 0 and 255, to 0 and the middle value 128 to 63.
  EXPECT_EQ(px(scr->image, 1), (std::vector<int>{0, 63, 0, 9}));
  // The alpha bytes are kept, yet the variant does not report itself as having alpha.
  EXPECT_FALSE(inv->alpha);
  // The key is the source path with its extension swapped for inv or scr, so the variants cannot
  // overwrite each other. A missing source is remembered under the same kind of key, as the last
  // check shows.
  EXPECT_TRUE(cache.textures.contains(TextureKey{(data() / "Effect/a.inv").string(), false}));
  EXPECT_TRUE(cache.textures.contains(TextureKey{(data() / "Effect/a.scr").string(), false}));
  EXPECT_FALSE(load_texture_variant_inv(ctx, data() / "Effect/none.OZT"));
  EXPECT_TRUE(cache.textures.contains(TextureKey{(data() / "Effect/none.inv").string(), false}));
}

TEST_F(Textures, HdPicturesComeOnlyFromTheHdFolderClamped) {
  write_file(hd() / "Login/sky.png", png_file(solid(5, 3, 1, 2, 3), 5, 3));
  Lines log;
  auto sky = load_hd_picture(ctx, "Login/sky.png");
  ASSERT_TRUE(sky);
  // An hd picture keeps its own size of 5 x 3, as the 3x rule does not apply to it.
  EXPECT_EQ(sky->width, 5u);
  EXPECT_TRUE(sky->alpha);
  EXPECT_EQ(image(sky->image).sampler.address_u, engine::ImageAddressMode::clamp_to_edge);
  EXPECT_EQ(log.count("assets: hd "), 1u);
  EXPECT_FALSE(load_hd_picture(ctx, "Login/none.png"));
  EXPECT_EQ(load_hd_picture(ctx, "Login/sky.png")->image, sky->image);
}

// The Monster folder holds neither file, so the search has to go on. both.OZJ lies in two folders
// with different colours, and getting the 2s shows that Item is tried before Effect.
TEST_F(Textures, ModelTexturesAreLookedForInSixFoldersInOrder) {
  write_file(data() / "Effect/only_effect.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  write_file(data() / "Item/both.OZJ", ozj_file(solid(1, 1, 2, 2, 2), 1, 1));
  write_file(data() / "Effect/both.OZJ", ozj_file(solid(1, 1, 3, 3, 3), 1, 1));
  auto effect = load_model_texture(ctx, data() / "Monster/only_effect.OZJ");
  ASSERT_TRUE(effect);
  EXPECT_EQ(px(effect->image), (std::vector<int>{1, 1, 1, 255}));
  EXPECT_EQ(image(effect->image).sampler.min_filter, engine::ImageFilter::nearest);
  EXPECT_EQ(px(load_model_texture(ctx, data() / "Monster/both.OZJ")->image), (std::vector<int>{2, 2, 2, 255}));
  EXPECT_FALSE(load_model_texture(ctx, data() / "Monster/nowhere.OZJ"));
  // An empty path names no file and gives no texture.
  EXPECT_FALSE(load_model_texture(ctx, fs::path()));
}

TEST_F(Textures, AMeshsTextureFileIsFoundWhereItsMaterialLooksForIt) {
  write_file(data() / "Item/Deep/blade.OZJ", ozj_file(solid(1, 1, 5, 5, 5), 1, 1));
  write_file(data() / "Effect/glint.OZT", ozt_file(solid(1, 1, 6, 6, 6), 1, 1));
  write_file(data() / "Player/own.OZT", ozt_file(solid(1, 1, 7, 7, 7), 1, 1));
  const fs::path folder = data() / "Item/Deep";
  constexpr TextureOverride kOwn[] = {{1, "Player/own.OZT"}};
  LookSpec own;
  own.texture_overrides = kOwn;
  // look is a reference, so the two specs must live as long as the table. Both are locals declared
  // before the loop.
  struct Case {
    const LookSpec& look;
    std::size_t mesh;
    const char* name;
    bool found;
  };
  const LookSpec plain;
  for (const Case& c : {Case{plain, 0, "blade.jpg", true},   // in the model's folder, OZJ for a jpg name
                        Case{plain, 0, "Blade.JPG", true},   // letter case ignored
                        Case{plain, 0, "blade.tga", false},  // a tga name is an OZT file
                        Case{plain, 0, "glint.tga", true},   // in one of the model folders
                        Case{plain, 0, "gone.jpg", false},   // nowhere
                        Case{plain, 0, "", false},           // no name
                        Case{own, 1, "gone.jpg", true},      // the look's own texture for the mesh
                        Case{own, 0, "gone.jpg", false}}) {  // ... for that mesh alone
    EXPECT_EQ(find_texture_file(ctx, c.look, folder, c.mesh, c.name), c.found) << c.name << " on mesh " << c.mesh;
  }
  // An override is resolved against the data folder, while the mesh's own name is looked up from
  // the model's folder.
  EXPECT_EQ(mesh_texture_path(own, folder, 1, "gone.jpg"), data() / "Player/own.OZT");
  // Folders inside the name are dropped for both kinds of slash, and tga becomes OZT. The path is
  // formed even though no such file was written.
  EXPECT_EQ(mesh_texture_path(own, folder, 0, "x/y\\gone.tga"), folder / "gone.OZT");
}

TEST_F(Textures, BakedAlphaAddsNothingWhereTransparentOrMakesAGreyMask) {
  // Four pixels: one half transparent, one opaque red, one opaque white, and one grey with alpha
  // 0.
  write_file(data() / "Item/w.OZT",
             ozt_file({200, 100, 50, 128, 255, 0, 0, 255, 255, 255, 255, 255, 90, 90, 90, 0}, 4, 1));
  auto add = baked_alpha_texture(ctx, data() / "Monster/w.OZT", AlphaBake::Add);
  auto mask = baked_alpha_texture(ctx, data() / "Monster/w.OZT", AlphaBake::Mask);
  ASSERT_TRUE(add && mask);
  // Add multiplies colour by alpha and makes the result opaque: 200 x 128 / 255 = 100.4, stored as
  // 100.
  EXPECT_EQ(px(add->image, 0), (std::vector<int>{100, 50, 25, 255}));
  EXPECT_EQ(px(add->image, 3), (std::vector<int>{0, 0, 0, 255}));
  // Red has a weight of 0.299 in the grey value: 255 x 0.299 = 76.2, stored as 76.
  EXPECT_EQ(px(mask->image, 1), (std::vector<int>{76, 76, 76, 255}));
  EXPECT_EQ(px(mask->image, 2), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(px(mask->image, 3), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_FALSE(add->alpha);
  EXPECT_TRUE(cache.textures.contains(TextureKey{(data() / "Item/w.add").string(), true})) << "keyed by the found path";
  // The first request named Monster and found the file in Item. Naming Item directly gives the
  // same image, so both requests share one entry.
  EXPECT_EQ(baked_alpha_texture(ctx, data() / "Item/w.OZT", AlphaBake::Add)->image, add->image);
  EXPECT_FALSE(baked_alpha_texture(ctx, data() / "Item/gone.OZT", AlphaBake::Mask));
}

TEST_F(Textures, SampledTexturesClampACopyEvenAfterTheSourceLeftTheCpu) {
  write_file(data() / "Interface/bar.OZJ", ozj_file(solid(2, 2, 5, 6, 7), 2, 2));
  const fs::path bar = data() / "Interface/bar.OZJ";
  auto plain = load_texture(ctx, bar, false);
  // An ordinary load already repeats and filters linearly, so these two modes hand back its image
  // and make no copy.
  EXPECT_EQ(sampled_texture(ctx, bar, TextureSampling::LinearRepeat)->image, plain->image);
  EXPECT_EQ(sampled_texture(ctx, bar, TextureSampling::Own)->image, plain->image);

  // The renderer has uploaded the source and dropped its pixels.
  images.get_mut_untracked(plain->image.id())->data.pixels.clear();
  // The source image has no pixels left to copy, so the clamped one must get them some other way
  // or it would come out empty.
  auto clamped = sampled_texture(ctx, bar, TextureSampling::LinearClamp);
  ASSERT_TRUE(clamped);
  EXPECT_NE(clamped->image, plain->image);
  EXPECT_EQ(clamped->width, 2u);
  const engine::Image& c = image(clamped->image);
  EXPECT_EQ(c.width(), 6u) << "the same pixels as the source, 3x for interface art";
  EXPECT_EQ(c.sampler.address_u, engine::ImageAddressMode::clamp_to_edge);
  EXPECT_EQ(c.sampler.address_v, engine::ImageAddressMode::clamp_to_edge);
  EXPECT_EQ(c.sampler.min_filter, engine::ImageFilter::linear);
  // The sampler belongs to the image, so clamping needs a second image. That one is cached too,
  // and asking again does not make a third.
  EXPECT_EQ(sampled_texture(ctx, bar, TextureSampling::LinearClamp)->image, clamped->image);

  // NearestClamp loads without the hd rule: 2 x 2, all nearest.
  auto sharp = sampled_texture(ctx, bar, TextureSampling::NearestClamp);
  ASSERT_TRUE(sharp);
  EXPECT_EQ(image(sharp->image).width(), 2u);
  // Enlarging is nearest here as well, unlike load_texture with the nearest flag, which keeps it
  // linear.
  EXPECT_EQ(image(sharp->image).sampler.mag_filter, engine::ImageFilter::nearest);
  EXPECT_FALSE(sampled_texture(ctx, data() / "Interface/none.OZJ", TextureSampling::LinearClamp));
}

TEST_F(Textures, CausticsAndInterfaceFiles) {
  write_file(data() / "Object8/wt07.OZJ", ozj_file(solid(1, 1, 1, 1, 1), 1, 1));
  write_file(data() / "Interface/Skill_Brand.OZT", ozt_file(solid(1, 1, 1, 1, 1), 1, 1));
  // Number 7 leads to wt07.OZJ, padded to two digits. There is no file for 8, so that load gives
  // nothing.
  EXPECT_TRUE(load_caustics_texture(ctx, 7));
  EXPECT_FALSE(load_caustics_texture(ctx, 8));
  EXPECT_TRUE(interface_file_exists("skill_brand.ozt")) << "letter case does not matter";
  EXPECT_FALSE(interface_file_exists("other.OZT"));
}

TEST(PixelTransforms, OnePixelOutPerWholePixelIn) {
  // Three RGBA pixels and one stray byte. The 9 at the end is not a whole pixel and must be
  // dropped, so the output is 12 bytes long. Alphas 63 and 64 lie on either side of the threshold.
  const std::vector<std::uint8_t> src{1, 2, 3, 63, 1, 2, 3, 64, 0, 128, 255, 10, 9};
  std::vector<std::uint8_t> out;
  pixel_alpha_threshold(src, out);
  // Alpha below 64 becomes 0, while 64 keeps its value and is not raised to 255. Colours are left
  // alone even where alpha is cleared.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3, 0, 1, 2, 3, 64, 0, 128, 255, 0}));
  out.clear();
  pixel_invert(src, out);
  // Offset 8 is the start of the third pixel. Comparing up to end() also checks the length, since
  // a thirteenth byte would make the vectors differ.
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 8, out.end()), (std::vector<std::uint8_t>{255, 127, 0, 10}));
  out.clear();
  pixel_screen_band(src, out);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 8, out.end()), (std::vector<std::uint8_t>{0, 63, 0, 10}));
}

}  // namespace
