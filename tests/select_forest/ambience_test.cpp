// The forest's ambience: the generated shaft glow, the motes' drift, the shimmer, and the system
// that hides, shows and restyles the shafts and motes on the select screen.
#include "support/log_capture.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "screen/screen.hpp"
#include "select_forest/ambience.hpp"
#include "select_forest/components.hpp"
#include "select_forest/plugin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace orv::select_forest;

TEST(ShaftGlow, ABellDarkAtBothEdges) {
  const engine::ImageData glow = shaft_glow_pixels();
  ASSERT_EQ(glow.width, 128u);
  ASSERT_EQ(glow.height, 1u);
  ASSERT_EQ(glow.pixels.size(), 128u * 4);
  // Gives the red byte of column i, at four bytes a pixel. The loop below checks that green equals
  // it and that alpha stays 255, so red can serve as the brightness.
  auto value = [&](int i) { return glow.pixels[std::size_t(i) * 4]; };
  EXPECT_EQ(value(0), 0);
  EXPECT_EQ(value(127), 0);
  int brightest = 0;
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(glow.pixels[std::size_t(i) * 4 + 3], 255);
    EXPECT_EQ(glow.pixels[std::size_t(i) * 4 + 1], value(i));
    // The strict comparison keeps the first of several equal maxima, so on a flat top this is its
    // left end. The tolerance of 10 around column 64 leaves room for that.
    if (value(i) > value(brightest)) brightest = i;
  }
  EXPECT_GT(value(brightest), 200);
  EXPECT_NEAR(brightest, 64, 10);
}

TEST(MoteDrift, FromTheTopToTheFootEveryNineSeconds) {
  // The values are the foot, the top, the share of the trip already done at time zero, and the
  // sway. With a share of 0.5 the mote is at 900 * (1 - 0.5) = 450, and there it has its full
  // size.
  const Mote mote{{0, 0, 0}, {0, 0, 900}, 0.5f, 0.0f};
  const MotePlace half = mote_place(mote, 0.0f);
  EXPECT_NEAR(half.position.z, 450.0f, 1e-3f);
  EXPECT_NEAR(half.scale, 1.0f, 1e-5f);
  const MotePlace start = mote_place({{0, 0, 0}, {0, 0, 900}, 0.0f, 0.0f}, 0.0f);
  EXPECT_NEAR(start.position.z, 900.0f, 1e-3f);  // at the top
  // At the end of its path a mote shrinks to a twentieth of its size, not to zero.
  EXPECT_FLOAT_EQ(start.scale, 0.05f);
  // Nine seconds add one whole trip, so the share wraps round to 0.5 and the mote is back at the
  // same height.
  EXPECT_NEAR(mote_place(mote, 9.0f).position.z, 450.0f, 1e-2f);  // one trip later
  // Sway moves x only.
  const MotePlace swaying = mote_place({{0, 0, 0}, {0, 0, 900}, 0.25f, 20.0f}, 0.0f);
  // A share of 0.25 gives an angle of 1.5 at time zero, so x is 20 * sin(1.5), about 19.95.
  EXPECT_NEAR(swaying.position.x, 20.0f * std::sin(1.5f), 1e-3f);
  EXPECT_NEAR(swaying.position.y, 0.0f, 1e-6f);
}

TEST(Shimmer, AroundAThirdOfTheShaftsBrightness) {
  const engine::Color still = ray_colour(1.3f);
  // The brightness is not clamped to 1. Blue is 0.95 of red, here 1.235, which gives the light a
  // slightly warm tint.
  EXPECT_FLOAT_EQ(still.r, 1.3f);
  EXPECT_FLOAT_EQ(still.b, 0.95f * 1.3f);
  // A phase of half pi at time zero puts the sine at 1, the brightest point of the shimmer: red is
  // 0.36 and blue 0.95 * 0.36 = 0.342.
  const engine::Color peak = shimmer_colour(1.0f, 3.14159265f / 2, 0.0f);
  EXPECT_NEAR(peak.r, 0.36f, 1e-5f);
  EXPECT_NEAR(peak.b, 0.342f, 1e-5f);
}

using Lines = orv::test::LogCapture;

// Runs the two systems directly on a small app, without the plugin, the screen state or the option
// resources. In that setting the shafts and motes get the vanilla look.
class Forest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.insert_resource(engine::Assets<engine::StandardMaterial>{});
    app.insert_resource(engine::Assets<engine::Image>{});
    app.insert_resource(Dim{});
    app.add_systems(engine::Startup, make_shaft_glow);
    app.add_systems(engine::Update, animate_select_forest);
    ASSERT_TRUE(app.finish());
    // The first update runs the startup system, which creates the ShaftGlow resource. Both ray()
    // and the glow test read it, so they need this update to have happened.
    app.update();
  }
  engine::World& w() { return app.world(); }
  // Spawns a shaft already dressed in the enhanced look, with width 2.4 and the glow texture,
  // while its Ray records no texture of its own. The vanilla look then has something to undo, and
  // a system that did nothing would fail the test.
  engine::Entity ray(float brightness) {
    engine::StandardMaterial m;
    m.base_color_texture = w().resource<ShaftGlow>().image;  // as an enhanced look would leave it
    auto handle = w().resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
    return w().spawn(engine::Transform::from_scale({2.4f, 1, 1}), engine::Visibility::Inherited,
                     Ray{handle, std::nullopt, brightness, 0.0f});
  }
  // Returns a reference into the asset store and expects the material to exist. Use it at once:
  // adding an asset may move what it refers to.
  const engine::StandardMaterial& material_of(engine::Entity e) {
    return *w().resource<engine::Assets<engine::StandardMaterial>>().get(w().get<Ray>(e)->material);
  }
  engine::App app;
  Lines log;
};

TEST_F(Forest, ANewStageGetsTheVanillaLookAndHidesWithTheCreateWindow) {
  const engine::Entity shaft = ray(0.8f);
  const engine::Entity mote = w().spawn(engine::Transform{}, engine::Visibility::Hidden, Mote{});
  app.update();
  // Vanilla: width 1, the shaft's own (missing) texture, its resting colour; motes stay hidden.
  EXPECT_EQ(w().get<engine::Transform>(shaft)->scale.x, 1.0f);
  EXPECT_FALSE(material_of(shaft).base_color_texture.has_value());
  // 0.8 * 0.95 = 0.76, the resting colour without any shimmer.
  EXPECT_FLOAT_EQ(material_of(shaft).base_color.b, 0.76f);
  EXPECT_EQ(*w().get<engine::Visibility>(mote), engine::Visibility::Hidden);
  EXPECT_EQ(log.count("select_forest: shaft steady (vanilla)"), 1);

  // Two frames pass with the window open, yet the line is logged once, so the system reports the
  // change and not the state. The capture counts from the start of the test, which is why the
  // totals below never go back to zero.
  w().resource_mut<Dim>().on = true;
  app.update();
  app.update();
  EXPECT_EQ(*w().get<engine::Visibility>(shaft), engine::Visibility::Hidden);
  EXPECT_EQ(log.count("select_forest: shaft out behind the create window"), 1);
  w().resource_mut<Dim>().on = false;
  app.update();
  EXPECT_EQ(*w().get<engine::Visibility>(shaft), engine::Visibility::Inherited);
  // Closing the window brings back the shaft alone. Whether a mote shows also depends on the look,
  // so the return must not simply make everything visible.
  EXPECT_EQ(*w().get<engine::Visibility>(mote), engine::Visibility::Hidden);
  EXPECT_EQ(log.count("select_forest: shaft back"), 1);
  // Nothing changes in a quiet frame, and the look is not applied again.
  app.update();
  EXPECT_EQ(log.count("select_forest: shaft steady (vanilla)"), 1);
}

TEST_F(Forest, TheGlowIsARenderOnlyLinearImage) {
  const auto* image = w().resource<engine::Assets<engine::Image>>().get(w().resource<ShaftGlow>().image);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 128u);
  // This format has no sRGB decoding, so a byte of the glow reaches the shader as value / 255.
  EXPECT_EQ(image->format, engine::TextureFormat::rgba8_unorm);
  EXPECT_FALSE(image->keep_pixels);
}

// Through the plugin on the select screen: the enhanced option widens the shafts to 2.4, gives
// them the glow and its shimmer and lets the motes drift; switching it off in play brings back
// width 1, each shaft's own texture and its resting colour, and hides the motes. Off the select
// screen nothing moves.
TEST(ForestPlugin, TheEnhancedOptionRestylesTheShaftsAndMotesInTheFrameItChanges) {
  Lines log;
  engine::App app;
  // Each update moves the clock by a fixed half second, so the results do not depend on how fast
  // the test runs and two frames always differ in time.
  app.insert_resource(engine::TimeUpdateStrategy{0.5});
  app.insert_resource(engine::Assets<engine::StandardMaterial>{});
  app.insert_resource(engine::Assets<engine::Image>{});
  app.insert_resource(orv::menu::GameOptions{});
  app.insert_resource(orv::menu::MenuOptions{});  // the enhanced look is the options' default
  orv::screen::init_screen_state(app);
  app.add_plugins(SelectForestPlugin{});
  ASSERT_TRUE(app.finish());
  app.update();
  engine::World& w = app.world();
  // An image distinct from the glow, so the checks can tell which of the two the material holds.
  // The Ray below keeps this handle too, because the enhanced look overwrites the material's
  // texture and the vanilla look needs the handle to restore it.
  const engine::Handle<engine::Image> own = w.resource_mut<engine::Assets<engine::Image>>().add(engine::Image{});
  engine::StandardMaterial m;
  m.base_color_texture = own;
  const auto material = w.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
  const engine::Entity shaft =
      w.spawn(engine::Transform{}, engine::Visibility::Inherited, Ray{material, own, 0.8f, 0.0f});
  const Mote drift{{0, 0, 0}, {0, 0, 900}, 0.5f, 0.0f};
  const engine::Entity mote = w.spawn(engine::Transform{}, engine::Visibility::Hidden, drift);
  // Looks the material up again and copies it at each call, so every check sees the state after
  // the latest update.
  const auto shaft_material = [&] { return *w.resource<engine::Assets<engine::StandardMaterial>>().get(material); };

  app.update();  // still on the front
  EXPECT_EQ(w.get<engine::Transform>(shaft)->scale.x, 1.0f);
  EXPECT_EQ(*w.get<engine::Visibility>(mote), engine::Visibility::Hidden);

  // This asks for the change; the next update carries it out, and the new look must already be in
  // place at the end of that same frame.
  orv::screen::set_next_screen(w, orv::screen::Screen::Select);
  app.update();
  // Read after the update, this is the time the systems used in that frame, so the expected
  // shimmer and mote position can be worked out from it exactly.
  const float t = w.resource<engine::Time>().elapsed_secs;
  EXPECT_EQ(w.get<engine::Transform>(shaft)->scale.x, 2.4f);
  EXPECT_EQ(shaft_material().base_color_texture, std::optional(w.resource<ShaftGlow>().image));
  EXPECT_FLOAT_EQ(shaft_material().base_color.r, shimmer_colour(0.8f, 0.0f, t).r);
  EXPECT_EQ(*w.get<engine::Visibility>(mote), engine::Visibility::Inherited);
  EXPECT_NEAR(w.get<engine::Transform>(mote)->translation.z, mote_place(drift, t).position.z, 1e-3f);
  EXPECT_EQ(log.count("select_forest: shaft shimmers, motes drift, rays soft (enhanced)"), 1);
  app.update();
  // t still holds the time of the frame before. In half a second a mote falls 900 * 0.5 / 9 = 50
  // units, so the two heights must differ.
  EXPECT_NE(w.get<engine::Transform>(mote)->translation.z, mote_place(drift, t).position.z) << "the motes drift on";

  w.resource_mut<orv::menu::MenuOptions>().enhanced_looks = false;
  app.update();
  EXPECT_EQ(w.get<engine::Transform>(shaft)->scale.x, 1.0f);
  EXPECT_EQ(shaft_material().base_color_texture, std::optional(own));
  // The shimmer peaks at 0.36 * 0.8 = 0.288, so a red of 0.8 can come from the resting colour
  // alone.
  EXPECT_FLOAT_EQ(shaft_material().base_color.r, 0.8f);
  EXPECT_FLOAT_EQ(shaft_material().base_color.b, 0.76f);
  EXPECT_EQ(*w.get<engine::Visibility>(mote), engine::Visibility::Hidden);
  EXPECT_EQ(log.count("select_forest: shaft steady (vanilla)"), 1);
  app.update();
  EXPECT_FLOAT_EQ(shaft_material().base_color.r, 0.8f) << "in the vanilla look the colour holds";
  EXPECT_EQ(log.count("select_forest: shaft steady (vanilla)"), 1);
}

}  // namespace
