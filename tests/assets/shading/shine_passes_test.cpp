/*
 * Checks the extra shine drawn over a model: which passes a look yields and in what order, which
 * meshes a pass may cover, which texture and sampling it uses, and how colour and strength move
 * with time. build_shine_passes turns a LookSpec into UvMode entries, and the pass functions take
 * one such entry, most of them together with the look. Time is an argument in milliseconds, so
 * curves are read at chosen instants without a clock. A look without a rule is a case of its own:
 * it gets no level passes and no dimming, and falls back to default colours.
 */
#include "assets/shading/shine_passes.hpp"
#include "monsters/monster_look.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv::assets;
using orv::ColourMode;
using orv::ItemKind;
using orv::LookRecipe;
using orv::LookRule;
using orv::LookSpec;
using orv::MeshChoice;
using orv::MeshColour;
using orv::RecipeTint;
using orv::Rgb;
using orv::ShineLayer;
using orv::ShineStyle;
using orv::TextureSampling;
using orv::UvKind;
using orv::UvMode;
using orv::Wave;
using orv::fixed_pass;
using orv::kEveryMesh;
using orv::layer_pass;
using orv::shine_style_name;

constexpr float kPi = 3.14159265f;

void expect_rgb(const Rgb& got, const Rgb& want, float tol = 1e-5f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
}

// Keeps the kinds in order so that lists compare with ==. Two Layer entries look alike here, so
// the order among the layers themselves is not checked.
std::vector<UvKind> kinds(const std::vector<UvMode>& passes) {
  std::vector<UvKind> out;
  for (const UvMode& p : passes) out.push_back(p.kind);
  return out;
}

// The order is layers, level passes, then Excellent or Ancient, and the recipe's passes last.
// Excellent wins when both glows are set, which is why the first list has no Ancient although the
// look asks for it.
TEST(BuildShinePasses, Order) {
  constexpr ShineLayer layers[] = {{.style = ShineStyle::Metal}, {.style = ShineStyle::Shell, .scale = 1.2f}};
  constexpr UvMode recipe_passes[] = {UvMode{.kind = UvKind::Still}};
  static const LookRecipe recipe{.passes = recipe_passes};
  LookSpec spec;
  spec.rule = LookRule{};
  spec.layers = layers;
  spec.recipe = &recipe;
  spec.glow_level = 11;
  spec.excellent_glow = true;
  spec.ancient = true;
  using K = UvKind;
  EXPECT_EQ(kinds(build_shine_passes(spec)),
            (std::vector<K>{K::Layer, K::Layer, K::Plus11, K::Plus9, K::Plus7, K::Excellent, K::Still}));
  spec.excellent_glow = false;
  // Level 16 yields no level pass, so with the excellent glow off, Ancient follows directly after
  // the layers.
  spec.glow_level = 16;
  EXPECT_EQ(kinds(build_shine_passes(spec)), (std::vector<K>{K::Layer, K::Layer, K::Ancient, K::Still}));
  spec.glow_level = 13;
  spec.rule.reset();  // no rule, no level or glow passes
  EXPECT_EQ(kinds(build_shine_passes(spec)), (std::vector<K>{K::Layer, K::Layer, K::Still}));
  // Plus7 comes before Plus9 at level 10 but after it at 11 and 15, so the list is not built by
  // appending one pass per step reached. Level 6 is the last value before the first pass appears.
  const std::pair<std::uint8_t, std::vector<K>> levels[] = {
      {6, {}}, {7, {K::Plus7}}, {10, {K::Plus7, K::Plus9}}, {15, {K::Plus13, K::Plus9, K::Plus7}}};
  for (const auto& [level, want] : levels) {
    LookSpec s;
    s.rule = LookRule{};
    s.glow_level = level;
    EXPECT_EQ(kinds(build_shine_passes(s)), want) << int(level);
  }
  // A mesh colour replaces the whole list: the layers, the recipe, level 15 and the excellent glow
  // are all still set, yet none of them yields a pass.
  spec.mesh_colour = MeshColour{2, {1, 0, 0}};
  spec.rule = LookRule{};
  spec.glow_level = 15;
  spec.excellent_glow = true;
  EXPECT_EQ(kinds(build_shine_passes(spec)), (std::vector<K>{K::MeshColour}));
}

TEST(PassApplies, Layers) {
  const LookSpec plain;
  const UvMode flat = layer_pass({.style = ShineStyle::Flat});
  // The extension is matched without regard to letter case, so BODY.TGA is refused as a tga while
  // a jpg passes.
  EXPECT_FALSE(pass_applies(flat, plain, 0, "BODY.TGA", false));
  EXPECT_TRUE(pass_applies(flat, plain, 0, "body.jpg", false));
  LookSpec glowing;
  glowing.only_mesh = kEveryMesh;
  // The same jpg that passed above is refused once only_mesh is kEveryMesh.
  EXPECT_FALSE(pass_applies(flat, glowing, 3, "body.jpg", false));

  const UvMode chrome_on_1 = layer_pass({.style = ShineStyle::Chrome, .mesh = 1});
  EXPECT_TRUE(pass_applies(chrome_on_1, plain, 1, "body.jpg", false));
  EXPECT_FALSE(pass_applies(chrome_on_1, plain, 0, "body.jpg", false));
  // A texture name ending in _N keeps Chrome off, but not Added on the next line, since styles
  // with a colour of their own skip that check.
  EXPECT_FALSE(pass_applies(chrome_on_1, plain, 1, "body_N.jpg", false));
  EXPECT_TRUE(pass_applies(layer_pass({.style = ShineStyle::Added}), plain, 1, "body_N.jpg", false));

  LookSpec coloured;
  coloured.mesh_colour = MeshColour{2, {}};
  EXPECT_TRUE(pass_applies(fixed_pass(UvKind::MeshColour), coloured, 2, "a.jpg", false));
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::MeshColour), coloured, 1, "a.jpg", false));
  // Without a mesh colour there is no mesh to match, so mesh 0 is refused and not taken as a
  // default.
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::MeshColour), plain, 0, "a.jpg", false));
}

TEST(PassApplies, StepAndLevelPasses) {
  constexpr std::uint8_t no_shine[] = {3};
  constexpr std::uint8_t only_1[] = {1};
  LookSpec spec;
  spec.rule = LookRule{};
  // Three limits at once: mesh 3 takes no plain shine, the Plus7 and Plus9 passes keep to mesh 1,
  // and the Plus11 and Plus13 passes are kept off mesh 0.
  spec.rule->no_plain_shine = no_shine;
  spec.rule->level_meshes = {MeshChoice::Form::OneOf, only_1};
  spec.rule->bright_meshes = {MeshChoice::Form::AllBut, {}, 0};

  UvMode added{.kind = UvKind::Scroll};
  added.layer.style = ShineStyle::Added;
  UvMode chrome{.kind = UvKind::Still};
  EXPECT_TRUE(pass_applies(added, spec, 3, "x_N.jpg", false)) << "own-colour styles are always eligible";
  // This is mesh 3 again, but with a plain style, so no_plain_shine applies. On the next line mesh
  // 0 is refused because of the _N name instead.
  EXPECT_FALSE(pass_applies(chrome, spec, 3, "x.jpg", false));
  EXPECT_FALSE(pass_applies(chrome, spec, 0, "x_N.jpg", false));
  // A hidden texture stops even an own-colour style, and so does a layer tied to another mesh, as
  // the check with mesh 2 shows.
  EXPECT_FALSE(pass_applies(added, spec, 0, "hidden.jpg", false));
  added.layer.mesh = 2;
  EXPECT_FALSE(pass_applies(added, spec, 0, "x.jpg", false));

  EXPECT_TRUE(pass_applies(fixed_pass(UvKind::Plus7), spec, 1, "x.jpg", false));
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Plus9), spec, 0, "x.jpg", false));
  EXPECT_TRUE(pass_applies(fixed_pass(UvKind::Plus13), spec, 1, "x.jpg", false));
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Ancient), spec, 0, "x.jpg", false));
  // bright_meshes alone would let mesh 3 through, but no_plain_shine refuses it, so a bright pass
  // has to clear both limits.
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Plus11), spec, 3, "x.jpg", false));
  // The rule's lists hold 8-bit mesh numbers. Narrowing the mesh index to match would turn 256
  // into 0 and 257 into 1 and flip both results, so the comparison has to be made in the wider
  // type.
  EXPECT_TRUE(pass_applies(fixed_pass(UvKind::Plus11), spec, 256, "x.jpg", false)) << "mesh 256 is not mesh 0";
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Plus7), spec, 257, "x.jpg", false)) << "mesh 257 is not mesh 1";
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Plus7), LookSpec{}, 1, "x.jpg", false)) << "no rule, no level pass";
  EXPECT_FALSE(pass_applies(fixed_pass(UvKind::Excellent), LookSpec{}, 1, "x.jpg", false));
}

TEST(PassApplies, ExcellentLimits) {
  LookSpec spec;
  spec.rule = LookRule{};
  const UvMode excellent = fixed_pass(UvKind::Excellent);
  EXPECT_TRUE(pass_applies(excellent, spec, 5, "x_N.jpg", false)) << "eligibility is not consulted";
  EXPECT_FALSE(pass_applies(excellent, spec, 5, "hidden.jpg", false));
  // The last argument picks which limit counts: false checks mesh 1 and true checks mesh 2. They
  // do not combine, so mesh 1 is refused when the argument is true.
  spec.rule->excellent_mesh = 1;
  spec.rule->excellent_loose_mesh = 2;
  EXPECT_TRUE(pass_applies(excellent, spec, 1, "x.jpg", false));
  EXPECT_FALSE(pass_applies(excellent, spec, 2, "x.jpg", false));
  EXPECT_TRUE(pass_applies(excellent, spec, 2, "x.jpg", true));
  EXPECT_FALSE(pass_applies(excellent, spec, 1, "x.jpg", true));
  spec.rule->excellent_mesh.reset();
  EXPECT_TRUE(pass_applies(excellent, spec, 4, "x.jpg", false)) << "the loose limit holds only loose";
}

TEST(PassTexture, ClassAndPath) {
  using T = TextureSampling;
  EXPECT_EQ(pass_texture_class(fixed_pass(UvKind::Plus7)), T::LinearRepeat);
  EXPECT_EQ(pass_texture_class(fixed_pass(UvKind::Plus9)), T::LinearClamp);
  EXPECT_EQ(pass_texture_class(fixed_pass(UvKind::Ancient)), T::NearestClamp);
  EXPECT_EQ(pass_texture_class(fixed_pass(UvKind::Excellent)), T::Own);
  // With no texture named, the layer uses the mesh's own. Naming a file on the next line moves it
  // to LinearRepeat.
  EXPECT_EQ(pass_texture_class(layer_pass({.style = ShineStyle::Added})), T::Own);
  EXPECT_EQ(pass_texture_class(layer_pass({.style = ShineStyle::Added, .texture = "Effect/a.OZJ"})), T::LinearRepeat);
  EXPECT_EQ(pass_texture_class(layer_pass({.style = ShineStyle::Chrome4})), T::NearestClamp);
  // Shell stays with the mesh's own sampling even when a file is named.
  EXPECT_EQ(pass_texture_class(layer_pass({.style = ShineStyle::Shell, .texture = "Effect/a.OZJ"})), T::Own);
  // The style stays Added while the file changes, so the different results come from the file
  // name: one name asks for NearestClamp, another for LinearClamp, and no name falls back to Own.
  UvMode step{.kind = UvKind::Still, .layer = {.style = ShineStyle::Added, .texture = "Effect/Chrome07.OZJ"}};
  EXPECT_EQ(pass_texture_class(step), T::NearestClamp);
  step.layer.texture = "Item/soketmagic_stape02.OZJ";
  EXPECT_EQ(pass_texture_class(step), T::LinearClamp);
  step.layer.texture.reset();
  EXPECT_EQ(pass_texture_class(step), T::Own);

  // These folders need not exist, as the expected paths follow from the names: sword.tga becomes
  // sword.OZT in the model's folder for passes that reuse the mesh's texture.
  const std::filesystem::path data = "/data", folder = "/data/Item";
  auto path = [&](const UvMode& p) { return pass_texture(p, folder, "sword.tga", data); };
  EXPECT_EQ(path(fixed_pass(UvKind::Plus9)), "/data/Effect/Shiny01.OZJ");
  EXPECT_EQ(path(fixed_pass(UvKind::Plus13)), "/data/Effect/Chrome02.OZJ");
  EXPECT_EQ(path(fixed_pass(UvKind::MeshColour)), "/data/Effect/Chrome01.OZJ");
  EXPECT_EQ(path(fixed_pass(UvKind::Excellent)), "/data/Item/sword.OZT");
  EXPECT_EQ(path(layer_pass({.style = ShineStyle::Gild})), "/data/Effect/Chrome01.OZJ");
  EXPECT_EQ(path(layer_pass({.style = ShineStyle::Chrome4})), "/data/Effect/Chrome02.OZJ");
  // Flat draws without an image, so it gets a marker path in place of a file.
  EXPECT_EQ(path(layer_pass({.style = ShineStyle::Flat})), std::string(kUntexturedPath));
  EXPECT_EQ(path(layer_pass({.style = ShineStyle::Shell})), "/data/Item/sword.OZT");
  // A layer's own texture is resolved against the data folder, not the model's folder.
  EXPECT_EQ(path(layer_pass({.style = ShineStyle::Breathe, .texture = "Monster/bbbb.OZJ"})), "/data/Monster/bbbb.OZJ");
  EXPECT_EQ(shine_style_name(ShineStyle::LitChrome), "LitChrome");
  // The cast ties the name to the enum value 4, so a style inserted before Gild without its name
  // in the right place shows up here.
  EXPECT_EQ(shine_style_name(static_cast<ShineStyle>(4)), "Gild");
  // Shell's text carries its scale with one decimal, even for 1.0. Chrome's text leaves the scale
  // out.
  EXPECT_EQ(shine_style_text(ShineStyle::Shell, 1.2f), "Shell(1.2)");
  EXPECT_EQ(shine_style_text(ShineStyle::Shell, 1.0f), "Shell(1.0)");
  EXPECT_EQ(shine_style_text(ShineStyle::Chrome, 3.0f), "Chrome");
}

TEST(ShineParams, FixedPasses) {
  const Rgb white{1, 1, 1};
  const LookSpec no_rule;
  expect_rgb(shine_params(fixed_pass(UvKind::Plus11), no_rule, white, 0), {0.9f, 0.9f, 0.9f});
  expect_rgb(shine_params(fixed_pass(UvKind::Plus7), no_rule, white, 0), {1.0f, 0.5f, 0.0f});
  expect_rgb(shine_params(fixed_pass(UvKind::Excellent), no_rule, white, 0), {0.5f, 0.15f, 0.5f});
  // kPi / 0.002 is about 1570.8 ms. The two signs of it reach opposite ends of the curve, and the
  // low end must not turn into a negative colour.
  expect_rgb(shine_params(fixed_pass(UvKind::Ancient), no_rule, white, -kPi / 0.002f), {0, 0, 0});  // curve clamps at 0
  expect_rgb(shine_params(fixed_pass(UvKind::Ancient), no_rule, white, kPi / 0.002f), {0.09f, 0.54f, 0.9f});
  expect_rgb(shine_params(fixed_pass(UvKind::MeshColour), no_rule, white, 0), white);

  LookSpec ruled;
  ruled.rule = LookRule{};
  ruled.rule->level_colour = {0.2f, 0.3f, 0.4f};
  ruled.rule->bright_colour = {1.0f, 0.5f, 0.0f};
  ruled.rule->ancient_colour = {1, 1, 1};
  expect_rgb(shine_params(fixed_pass(UvKind::Plus9), ruled, white, 0), {0.2f, 0.3f, 0.4f});
  // Bright colour x 0.9 x light, channel by channel: 1 x 0.9 x 0.5 = 0.45, then 0.5 x 0.9 x 1 =
  // 0.45, then 0. With white_bright set, all three factors are dropped.
  expect_rgb(shine_params(fixed_pass(UvKind::Plus13), ruled, {0.5f, 1, 1}, 0), {0.45f, 0.45f, 0.0f});
  ruled.rule->white_bright = true;
  expect_rgb(shine_params(fixed_pass(UvKind::Plus13), ruled, {0.5f, 1, 1}, 0), white);
}

TEST(ShineParams, LayerCurves) {
  const Rgb c{0.5f, 0.5f, 0.5f};
  LookSpec spec;
  const ShineLayer red{.style = ShineStyle::Pulse, .colour = {1, 0, 0}};
  expect_rgb(shine_params(layer_pass(red), spec, c, 0), {0.65f, 0, 0});
  expect_rgb(shine_params(layer_pass(red), spec, c, 10000.0f), {0.65f, 0, 0});  // u restarts every 10 s
  const UvMode added = layer_pass({.style = ShineStyle::Added, .colour = {1, 0.5f, 1}});
  expect_rgb(shine_params(added, spec, c, 0), {0.5f, 0.25f, 0.5f});
  // Breathe starts at half strength, 0.5 x 0.5 light = 0.25, and Shell uses 0.45 x 0.5 = 0.225.
  expect_rgb(shine_params(layer_pass({.style = ShineStyle::Breathe}), spec, c, 0), {0.25f, 0.25f, 0.25f});
  expect_rgb(shine_params(layer_pass({.style = ShineStyle::Shell}), spec, c, 0), {0.225f, 0.225f, 0.225f});
  expect_rgb(shine_params(layer_pass({.style = ShineStyle::Chrome}), spec, c, 0), {1, 1, 1});  // plain styles ignore c
  spec.brightness = 2.0f;
  spec.tint = Rgb{1, 0.5f, 0.25f};
  // Brightness 2 times the tint gives 2, 1 and 0.5. The value may exceed 1 at this point, as the
  // cap belongs to look_layer_colour.
  expect_rgb(shine_params(layer_pass({.style = ShineStyle::Metal}), spec, c, 0), {2, 1, 0.5f});
}

TEST(ShineParams, StepColourModesAndDimming) {
  LookSpec spec;
  UvMode step{.kind = UvKind::Still, .colour_mode = ColourMode::Normalised};
  // Normalised divides by the largest channel: 0.5 / 0.5 = 1 and 0.25 / 0.5 = 0.5. Black has
  // nothing to divide by and becomes white.
  expect_rgb(shine_params(step, spec, {0.5f, 0.25f, 0}, 0), {1, 0.5f, 0});
  expect_rgb(shine_params(step, spec, {0, 0, 0}, 0), {1, 1, 1});

  step.colour_mode = ColourMode::Dimmed;
  expect_rgb(shine_params(step, spec, {0.5f, 0.5f, 0.5f}, 0), {0.5f, 0.5f, 0.5f});  // no rule: no dimming
  spec.rule = LookRule{};
  spec.glow_level = 7;
  expect_rgb(shine_params(step, spec, {1, 1, 1}, 0), {0.8f, 0.8f, 0.8f});
  spec.glow_level = 3;
  expect_rgb(shine_params(step, spec, {1, 1, 1}, 0), {0.6f, 0.36f, 0.36f});
  spec.glow_level = 5;
  expect_rgb(level_dimming(spec, kPi / 0.008f), {0.375f, 0.525f, 0.75f});
  // Level 16 is not dimmed, just as it yields no level pass.
  spec.glow_level = 16;
  expect_rgb(level_dimming(spec, 0), {1, 1, 1});
  spec.glow_level = 9;
  static const LookRecipe tinted{.tint = {RecipeTint::Kind::Colour, 1.0f, {0.2f, 0.2f, 0.2f}}};
  spec.recipe = &tinted;
  expect_rgb(level_dimming(spec, 0), {1, 1, 1});  // a colour tint turns dimming off
  static const LookRecipe factor{.tint = {RecipeTint::Kind::Factor, 0.5f, {1, 1, 1}}};
  spec.recipe = &factor;
  // A factor tint leaves dimming on, and level 9 gives 0.9. The factor of 0.5 is not part of this
  // result, or it would be 0.45.
  expect_rgb(level_dimming(spec, 0), {0.9f, 0.9f, 0.9f});

  step.colour_mode = ColourMode::White;
  step.layer.colour = {0.5f, 1, 1};
  // The wave is sin(t x 0.002) x 0.3 + 0.7. At 785.4 ms the sine is 1 and the scale 1.0; at -785.4
  // ms the scale is 0.4, so red is 0.5 x 0.4 = 0.2. The light of 0.1 plays no part in White mode.
  step.wave = Wave{0.002f, 0.3f, 0.7f, false};
  expect_rgb(shine_params(step, spec, {0.1f, 0.1f, 0.1f}, kPi / 0.004f), {0.5f, 1, 1});
  expect_rgb(shine_params(step, spec, {0.1f, 0.1f, 0.1f}, -kPi / 0.004f), {0.2f, 0.4f, 0.4f});
  step.wave.absolute = true;
  // With absolute set, a sine of -1 counts as 1, so the full colour returns.
  expect_rgb(shine_params(step, spec, {0.1f, 0.1f, 0.1f}, -kPi / 0.004f), {0.5f, 1, 1});
  step.wave = Wave{0.001f, 2.0f, 0.0f, false};
  // The sine is -1 here, so the wave gives -1 x 2 + 0 = -2 before it is held at 0.
  expect_rgb(shine_params(step, spec, {1, 1, 1}, -kPi / 0.002f), {0, 0, 0});  // never below 0
}

TEST(ShineStrength, FlickerSineAndFixed) {
  LookSpec flicker;
  flicker.flicker = true;
  EXPECT_FLOAT_EQ(shine_strength(flicker, 0), 0.2f);
  // Strength moves in steps of 40 ms: 39.9 is still step 0 and 40.0 begins step 1. Negative time
  // and NaN fall back to step 0.
  EXPECT_FLOAT_EQ(shine_strength(flicker, 39.9f), 0.2f);
  EXPECT_FLOAT_EQ(shine_strength(flicker, 40.0f), 0.9f);
  EXPECT_FLOAT_EQ(shine_strength(flicker, -5.0f), 0.2f);
  EXPECT_FLOAT_EQ(shine_strength(flicker, NAN), 0.2f);
  // Times far beyond any integer step count, even infinity, must still give a value inside the
  // flicker's band. The slack of 1e-6 covers float rounding.
  for (float t : {1e12f, 1e30f, INFINITY}) {
    const float s = shine_strength(flicker, t);
    EXPECT_GE(s, 0.2f - 1e-6f);
    EXPECT_LE(s, 0.9f + 1e-6f);
  }
  using orv::monsters::monster_look;
  // These numbers come from the monster looks themselves, so changing one of those entries changes
  // this test. For 105, 785.398 x 0.002 is pi / 2, and 0.5 + 0.5 x 1 = 1.
  EXPECT_FLOAT_EQ(shine_strength(monster_look(251), 0), 0.2f);
  EXPECT_FLOAT_EQ(shine_strength(monster_look(105), 0), 0.5f);  // pulse (0.5, 0.5) at 0.002 per ms
  EXPECT_NEAR(shine_strength(monster_look(105), 785.398f), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(shine_strength(monster_look(144), 3000.0f * kPi / 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(shine_strength(monster_look(49), 123), 0.0f);
  EXPECT_FLOAT_EQ(shine_strength(monster_look(18), 123), 1.0f);
}

TEST(ShineStrength, ByItemKind) {
  // Builds a fresh look for each call with just the item and dim set, so the strength follows from
  // the item kind and the time.
  auto at = [](std::uint8_t g, std::uint16_t i, float t, bool dim = false) {
    LookSpec s;
    s.item = ItemKind{g, i};
    s.dim = dim;
    return shine_strength(s, t);
  };
  EXPECT_FLOAT_EQ(at(0, 10, 0), 0.7f);
  EXPECT_FLOAT_EQ(at(2, 4, 0), 0.8f);
  EXPECT_FLOAT_EQ(at(4, 16, 0), 0.9f);
  EXPECT_NEAR(at(6, 13, kPi / 0.008f), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(at(9, 24, 0), 0.6f);
  EXPECT_FLOAT_EQ(at(12, 4, 0), 1.0f);
  // This item differs from the one above in its second number alone, yet gives 0.25 instead of
  // 1.0, so both numbers are needed to choose the strength.
  EXPECT_FLOAT_EQ(at(12, 5, 0), 0.25f);
  EXPECT_FLOAT_EQ(at(13, 0, 0, true), 0.1f);
  EXPECT_FLOAT_EQ(at(13, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(at(0, 1, 0), 1.0f);
  EXPECT_FLOAT_EQ(at(5, 7, -100.0f), 0.0f) << "negative time counts as step 0";
  // Ten steps of 40 ms. The value 39 ms into a step equals the one at its start, and it is a whole
  // number of tenths; comparing s x 10 with its rounded value allows for 0.1 having no exact
  // binary form.
  for (float t = 0; t < 400; t += 40) {
    const float s = at(5, 7, t);
    EXPECT_FLOAT_EQ(at(5, 7, t + 39), s);
    EXPECT_NEAR(s * 10, std::round(s * 10), 1e-4f);
  }
}

}  // namespace
