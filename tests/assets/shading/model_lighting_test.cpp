/*
 * Checks how a mesh gets its colour: one model light is picked and tinted, vertex normals shade
 * it, and shine layers and part glow have colour rules of their own. The cases fill plain input
 * structs and compare returned values, so no renderer or texture file is involved. Many use a
 * normal pointing straight down, where shading would cut the light to a fifth, so an unshaded
 * result stands out at once.
 */
#include "assets/shading/model_lighting.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace orv::assets;
using orv::LookRecipe;
using orv::LookRule;
using orv::LookSpec;
using orv::MeshAlpha;
using orv::MeshLight;
using orv::RecipeTint;
using orv::Rgb;
using orv::ShineStyle;
using orv::TextureRule;
using orv::TextureScroll;
using orv::UvKind;
using orv::UvMode;
using orv::fixed_pass;
using orv::kEveryMesh;
using orv::layer_pass;

void expect_colour(glm::vec4 got, glm::vec4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "channel " << i;
}

// Setting two sources at once shows which wins: ground light beats the look's light, that beats
// the hero's white, and terrain light is the fallback. Tint scales whichever source was picked, so
// 0.2 x 2 = 0.4 in red.
TEST(ModelLight, SourcesInOrder) {
  const Rgb terrain{0.3f, 0.3f, 0.3f};
  EXPECT_EQ(model_light({}, terrain), terrain);
  EXPECT_EQ(model_light({.hero = true}, terrain), (Rgb{1, 1, 1}));
  EXPECT_EQ(model_light({.look_light = Rgb{0.5f, 0.5f, 0.5f}, .hero = true}, terrain), (Rgb{0.5f, 0.5f, 0.5f}));
  const Rgb ground = model_light({.ground_light = Rgb{0.2f, 0.2f, 0.2f}, .look_light = Rgb{0.9f, 0.9f, 0.9f},
                                  .tint = Rgb{2, 1, 1}},
                                 terrain);
  EXPECT_FLOAT_EQ(ground[0], 0.4f);
  EXPECT_FLOAT_EQ(ground[1], 0.2f);
  EXPECT_FLOAT_EQ(model_light({.hero = true, .ability = Rgb{1, 0.5f, 0}}, terrain)[1], 0.5f);
}

TEST(ModelLight, HeroTileAndLogLine) {
  // A tile is 100 units wide and the quotient is cut toward zero: -50 / 100 = -0.5 gives 0, where
  // rounding down would give -1.
  EXPECT_EQ(hero_tile(150.0f, -50.0f), (std::pair<std::int32_t, std::int32_t>{1, 0}));
  // Casting NaN or an out-of-range float to an integer is undefined in C++, so these need an
  // answer of their own: NaN gives 0 and huge values stop at the int32 limits.
  EXPECT_EQ(hero_tile(NAN, 1e12f).first, 0);
  EXPECT_EQ(hero_tile(NAN, 1e12f).second, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(hero_tile(-1e12f, 0).first, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(hero_light_line({0.5f, 0.25f, 1.0f}, {3, 4}, 0.126f),
            "assets: hero light 0.50 0.25 1.00 at [3, 4], ground 0.13");
}

std::vector<glm::vec4> colours(const LookSpec& spec, std::size_t mesh, const MeshColourInputs& in,
                               std::vector<glm::vec3> normals) {
  std::vector<glm::vec4> out;
  mesh_vertex_colours(spec, mesh, in, normals, out);
  return out;
}

TEST(MeshColours, PlainShadingUnderTheFixedLight) {
  const MeshColourInputs in{.model_light = {0.5f, 0.5f, 0.5f}};
  const auto c = colours({}, 0, in, {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}});
  expect_colour(c[0], {1, 1, 1, 1});             // l = 2.0, capped
  expect_colour(c[1], {0.1f, 0.1f, 0.1f, 1});    // l floored at 0.2
  expect_colour(c[2], {0.72f, 0.72f, 0.72f, 1});  // l = 1.44

  LookSpec dimmed;
  dimmed.rule = LookRule{};
  dimmed.glow_level = 8;
  // 0.5 light x 0.8 dimming at level 8 x 2.0 shading = 0.8.
  expect_colour(colours(dimmed, 0, in, {{0, 0, 1}})[0], {0.8f, 0.8f, 0.8f, 1});
  LookSpec flat = dimmed;
  flat.flat = true;
  expect_colour(colours(flat, 0, in, {{0, 0, -1}})[0], {0.4f, 0.4f, 0.4f, 1});  // unshaded: B x T
  expect_colour(colours({}, 0, {.model_light = {0.5f, 0.5f, 0.5f}, .part_linked = true}, {{0, 0, -1}})[0],
                {0.5f, 0.5f, 0.5f, 1});
  LookSpec scrolled;
  scrolled.scroll = TextureScroll{0, 0, 0};
  // The scroll names mesh 0, so that mesh loses its shading, while mesh 1 with the same look and
  // normal keeps it and falls to 0.1.
  expect_colour(colours(scrolled, 0, in, {{0, 0, -1}})[0], {0.5f, 0.5f, 0.5f, 1});
  expect_colour(colours(scrolled, 1, in, {{0, 0, -1}})[0], {0.1f, 0.1f, 0.1f, 1});
}

TEST(MeshColours, RecipeTintAndAlpha) {
  static constexpr MeshAlpha half[] = {{kEveryMesh, 0.5f}};
  static const LookRecipe tinted{.tint = {RecipeTint::Kind::Colour, 1.0f, {0.2f, 0.4f, 0.6f}}, .mesh_alpha = half};
  LookSpec spec;
  spec.rule = LookRule{};
  spec.glow_level = 9;  // dimming would be 0.9, but a colour tint turns it off
  spec.recipe = &tinted;
  const MeshColourInputs shiny{.rule = TextureRule::Shiny, .model_light = {0.1f, 0.1f, 0.1f}, .fade = 0.8f};
  // The colour tint replaces the model light of 0.1, and Shiny skips shading. Alpha is mesh alpha
  // 0.5 x fade 0.8 = 0.4.
  expect_colour(colours(spec, 0, shiny, {{0, 0, -1}})[0], {0.2f, 0.4f, 0.6f, 0.4f});
  MeshColourInputs plain = shiny;
  plain.rule = TextureRule::Plain;
  // Plain brings shading back: 0.2 x 0.2 = 0.04 in red. With dimming left on it would be 0.036.
  expect_colour(colours(spec, 0, plain, {{0, 0, -1}})[0], {0.04f, 0.08f, 0.12f, 0.4f});

  static const LookRecipe factor{.tint = {RecipeTint::Kind::Factor, 0.5f, {1, 1, 1}}};
  LookSpec scaled;
  scaled.recipe = &factor;
  // A factor tint scales the model light instead of replacing it: 0.8 x 0.5 = 0.4.
  expect_colour(colours(scaled, 0, {.rule = TextureRule::Shiny, .model_light = {0.8f, 0.8f, 0.8f}}, {{0, 0, 1}})[0],
                {0.4f, 0.4f, 0.4f, 1});
}

TEST(MeshColours, GlowFadeAndFullBright) {
  const MeshColourInputs glow{.rule = TextureRule::Glow, .model_light = {0.5f, 0.25f, 2.0f}};
  expect_colour(colours({}, 0, glow, {{0, 0, -1}})[0], {0.5f, 0.25f, 1.0f, 1.0f});

  MeshColourInputs faded = glow;
  faded.fade = 0.005f;
  // A fade this small counts as zero: 0.5 x 0.005 = 0.0025 would miss the 1e-5 tolerance.
  expect_colour(colours({}, 0, faded, {{0, 0, 1}})[0], {0, 0, 0, 1});  // glow goes black, stays opaque
  faded.rule = TextureRule::Plain;
  EXPECT_EQ(colours({}, 0, faded, {{0, 0, 1}})[0].a, 0.0f);

  MeshColourInputs bright = glow;
  bright.full_bright = true;
  bright.fade = 0.4f;
  // Full bright overrides the model light and the glow rule, so the fade goes into alpha instead
  // of darkening the colour.
  expect_colour(colours({}, 0, bright, {{0, 0, -1}})[0], {1, 1, 1, 0.4f});

  static constexpr MeshLight own[] = {{2, {0.0f, 1.0f, 0.0f}}};
  LookSpec lit;
  lit.mesh_entries = own;
  expect_colour(colours(lit, 2, {.rule = TextureRule::Glow, .model_light = {0.01f, 0.01f, 0.01f}}, {{0, 0, 1}})[0],
                {0, 1, 0, 1});
}

TEST(MeshColours, ActionGlow) {
  LookSpec spec;
  spec.action_glow = true;
  MeshColourInputs in{.rule = TextureRule::Glow, .model_light = {1, 1, 1}, .action = 3};
  // Pairs of frame and expected brightness, which rises as frame / 1.5 (0.75 gives 0.5) and then
  // holds at 1.
  const std::pair<float, float> frames[] = {{0.0f, 0.0f}, {0.75f, 0.5f}, {1.5f, 1.0f}, {9.0f, 1.0f}};
  for (auto [frame, k] : frames) {
    in.frame = frame;
    EXPECT_NEAR(colours(spec, 0, in, {{0, 0, 1}})[0].r, k, 1e-5f) << frame;
  }
  // The frame is still 9, which gave full brightness for action 3, so the black result is due to
  // the action.
  in.action = 1;
  EXPECT_EQ(colours(spec, 0, in, {{0, 0, 1}})[0].r, 0.0f);
}

TEST(LayerColours, StylesAndFade) {
  const LookSpec spec;
  const Rgb light{0.5f, 0.5f, 0.5f};
  const UvMode opaque = layer_pass({.style = ShineStyle::Opaque, .colour = {1, 0, 1}});
  const UvMode added = layer_pass({.style = ShineStyle::Added, .colour = {1, 0, 1}});
  // Opaque puts the fade in alpha and leaves the colour at 1 x 0.5. Added keeps alpha at 1 and
  // fades the colour: 1 x 0.5 x 0.5 = 0.25.
  expect_colour(look_layer_colour(opaque, spec, light, 0, 0.3f, true), {0.5f, 0, 0.5f, 0.3f});
  expect_colour(look_layer_colour(added, spec, light, 0, 0.5f, true), {0.25f, 0, 0.25f, 1});
  expect_colour(look_layer_colour(added, spec, light, 0, 0.005f, true), {0, 0, 0, 1});
  expect_colour(look_layer_colour(opaque, spec, light, 0, 0.005f, true), {0.5f, 0, 0.5f, 0});

  const UvMode gild = layer_pass({.style = ShineStyle::Gild, .colour = {1, 0.8f, 0.35f}});
  // The last argument switches Gild on. When off it gives black, and when on its colour ignores
  // the light of 0.5.
  expect_colour(look_layer_colour(gild, spec, light, 0, 1, false), {0, 0, 0, 1});
  expect_colour(look_layer_colour(gild, spec, light, 0, 1, true), {1, 0.8f, 0.35f, 1});
  expect_colour(look_layer_colour(layer_pass({.style = ShineStyle::Chrome, .colour = {3, 3, 3}}), spec, light, 0, 1, true),
                {1, 1, 1, 1});
  UvMode step{.kind = UvKind::Still, .layer = {.style = ShineStyle::Opaque, .colour = {1, 1, 1}}};
  expect_colour(look_layer_colour(step, spec, light, 0, 0.6f, true), {0.5f, 0.5f, 0.5f, 0.6f});
  // 0.5 light x 0.9 x 0.5 fade = 0.225, faded through the colour as for Added.
  expect_colour(look_layer_colour(fixed_pass(UvKind::Plus11), spec, light, 0, 0.5f, false),
                {0.225f, 0.225f, 0.225f, 1});  // kinds 6 to 12 carry no style
}

TEST(GoldLog, ReportsEachChangeOnce) {
  // Empty means nothing has been reported, so even a first false is a change. The call also stores
  // the new state here, which silences the repeat.
  std::optional<bool> last;
  EXPECT_TRUE(gold_state_changed(last, false));
  EXPECT_FALSE(gold_state_changed(last, false));
  EXPECT_TRUE(gold_state_changed(last, true));
  EXPECT_FALSE(gold_state_changed(last, true));
  EXPECT_EQ(gold_state_line(false), "assets: enhanced gold over the Kelvaroth held back (vanilla)");
  EXPECT_EQ(gold_state_line(true), "assets: enhanced gold over the Kelvaroth drawn");
}

}  // namespace

TEST(PartGlowColours, AddsEachLayerTimesStrengthCappedAtOneAndKeepsAlpha) {
  static constexpr std::array<GlowLayer, 2> kLayers{GlowLayer{0, {0.5f, 0.25f, 0.0f}}, GlowLayer{0, {0.5f, 0.0f, 0.0f}}};
  std::vector<glm::vec4> colours{{0.2f, 0.2f, 0.2f, 0.5f}};
  // Colours are changed in place and carry over between calls, so the sums further down rely on
  // the first two calls changing nothing.
  add_part_glow(PartGlow{false, 1.0f, kLayers}, colours);
  EXPECT_EQ(colours[0], glm::vec4(0.2f, 0.2f, 0.2f, 0.5f));  // off: untouched
  add_part_glow(PartGlow{true, 0.0f, kLayers}, colours);
  EXPECT_EQ(colours[0], glm::vec4(0.2f, 0.2f, 0.2f, 0.5f));  // no strength: untouched
  add_part_glow(PartGlow{true, 1.0f, kLayers}, colours);
  EXPECT_FLOAT_EQ(colours[0].r, 1.0f);  // 0.2 + 0.5 + 0.5, capped
  EXPECT_FLOAT_EQ(colours[0].g, 0.45f);
  EXPECT_FLOAT_EQ(colours[0].b, 0.2f);
  EXPECT_FLOAT_EQ(colours[0].a, 0.5f);

  // A colour of its own, without layers, at half strength.
  colours = {{0.2f, 0.2f, 0.2f, 1.0f}};
  add_part_glow(PartGlow{true, 0.5f, {}, glm::vec3(0.4f, 0.0f, 1.0f)}, colours);
  // Red is 0.2 + 0.4 x 0.5 = 0.4 and blue 0.2 + 1.0 x 0.5 = 0.7.
  EXPECT_FLOAT_EQ(colours[0].r, 0.4f);
  EXPECT_FLOAT_EQ(colours[0].g, 0.2f);
  EXPECT_FLOAT_EQ(colours[0].b, 0.7f);
}
