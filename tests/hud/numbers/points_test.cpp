// Floating combat numbers: one glyph per digit (or the miss word), rising, shrinking and fading
// over their anchor through the camera, hidden behind it, gone after 1 1/3 s or on leaving the world.
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_plugin.hpp"
#include "hud/hud_types.hpp"
#include "hud/numbers/points.hpp"
#include "screen/screen.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Follows floating numbers from spawn to removal by stepping an app with a chosen time per update
// and reading the glyph nodes back. No render plugin is added, so the fixture fills in the
// computed camera by hand, and the expected positions come from projecting world points through
// that same camera. A number is one entity with a list of glyph entities; the tests reach the
// glyphs through it. The comments in the tests count age in f, which is seconds times 25.
// Projection needs the camera's global transform, so the tests step the app before they project.
class Points : public testing::Test {
 protected:
  void SetUp() override {
    app.add_plugins(engine::TransformPlugin{});
    screen::init_screen_state(app);
    app.add_plugins(hud::HudPlugin{});
    engine::Window window;
    window.resolution.physical_width = 1280;
    window.resolution.physical_height = 960;
    w().spawn(std::move(window), engine::PrimaryWindow{});
    // A camera 800 units in front of the origin, looking down -z at it.
    camera = w().spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 0.0f, 800.0f));
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = 1280.0f / 960.0f;
    lens.far = 5000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {1280, 960};
    computed.viewport_size = {1280, 960};
    // The lens has the same 1280:960 aspect as the viewport above; a mismatch would stretch the
    // picture in one direction and upset the size checks.
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    w().insert(camera, computed);
  }
  engine::World& w() { return app.world(); }
  // Replaces the time strategy before updating, so the update advances by exactly this many
  // seconds, whatever the real clock says.
  void step(float secs) {
    w().insert_resource(engine::TimeUpdateStrategy{secs});
    app.update();
  }
  // Spawning goes through commands, so the flush has to come before the query can see the new
  // entity. The entity is found again by its exact position, which is why numbers that live
  // together in a test get different positions. Gives the null entity when nothing matches.
  engine::Entity spawn(glm::vec3 at, bool number, std::uint32_t value, float size, hud::Sheets sheets = {}) {
    auto cmd = w().commands();
    hud::spawn_point(cmd, sheets, at, number, value, {1.0f, 0.6f, 0.0f}, size);
    w().flush();
    for (auto [e, p] : w().query<const hud::Point>())
      if (p.position == at) return e;
    return engine::Entity::null();
  }
  const hud::Point& point(engine::Entity e) { return *w().get<hud::Point>(e); }
  const engine::Node& node(engine::Entity e) { return *w().get<engine::Node>(e); }
  // Takes the projection's value without a check, so the point has to be in front of the camera.
  glm::vec2 projected(glm::vec3 p) {
    return *engine::world_to_viewport(*w().get<engine::ComputedCamera>(camera), *w().get<engine::GlobalTransform>(camera), p);
  }
  // Logical pixels per world unit at p, measured along the camera's up axis.
  float pixels_at(glm::vec3 p) { return glm::distance(projected(p), projected(p + glm::vec3(0, 100, 0))) / 100.0f; }

  engine::App app;
  engine::Entity camera;
};

TEST_F(Points, OneGlyphPerDigitFromTheDigitSheet) {
  hud::Sheets sheets;
  // A made-up id is enough: the test compares handles and never looks at a picture.
  sheets.images[0] = engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, 1, 2});
  const engine::Entity zero = spawn({0, 0, 0}, true, 0, 15, sheets);
  // The largest 32-bit value has ten digits, the longest number a point can show; zero above still
  // needs one glyph.
  const engine::Entity big = spawn({1, 0, 0}, true, 4294967295u, 15, sheets);
  const engine::Entity miss = spawn({2, 0, 0}, false, 77, 15, sheets);
  ASSERT_EQ(point(zero).glyphs.size(), 1u);
  EXPECT_EQ(point(big).glyphs.size(), 10u);
  ASSERT_EQ(point(miss).glyphs.size(), 1u);
  // The 77 passed in is dropped, since a miss shows a word and no number.
  EXPECT_EQ(point(miss).value, 0u);

  const auto& first = *w().get<engine::ImageNode>(point(big).glyphs[0]);  // "4"
  EXPECT_EQ(first.image, sheets.images[0]);
  // Digits sit side by side in cells of 48 pixels, so 4 starts at 4 * 48 = 192 and ends at 240.
  // The first glyph is the leading digit.
  EXPECT_EQ(first.rect, (engine::ImageRect{{192, 0}, {240, 48}}));
  EXPECT_EQ(w().get<engine::ImageNode>(point(miss).glyphs[0])->rect, (engine::ImageRect{{0, 51}, {96, 96}}));
  EXPECT_EQ(node(point(zero).glyphs[0]).display, engine::Display::None) << "spawned hidden";

  // Without the sheet (the game's pictures missing) each glyph keeps the engine's default image,
  // cut as the sheet's glyph would be: a white box in the number's colour.
  const engine::Entity plain = spawn({3, 0, 0}, true, 305, 15);
  // Three digits give three glyphs, and the zero in the middle of 305 is kept.
  ASSERT_EQ(point(plain).glyphs.size(), 3u);
  const auto* blank = w().get<engine::ImageNode>(point(plain).glyphs[1]);  // "0"
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->image, engine::Handle<engine::Image>{});
  EXPECT_EQ(blank->rect, (engine::ImageRect{{0, 0}, {48, 48}}));
  EXPECT_FALSE(w().has<engine::Text>(point(plain).glyphs[1]));
}

TEST_F(Points, RiseShrinkFadeAndGoOnTime) {
  // Size 50 is well above the 15 at which shrinking ends, so both the shrinking and its end can be
  // seen.
  const engine::Entity e = spawn({0, 0, 0}, true, 7, 50);
  const engine::Entity glyph = point(e).glyphs[0];
  step(0.12f);  // f = 3: size 50 - 15 = 35
  {
    // The rise is 10f - 0.15f(f - 1): 30 - 0.9 = 29.1 units at f = 3, and 250 - 90 = 160 at f =
    // 25.
    const float rise = 10.0f * 3 - 0.15f * 3 * 2;
    const glm::vec3 anchor(0, rise, 0);
    const float s = 35.0f, px = pixels_at(anchor);
    // The glyph's centre is shifted from the anchor by 5 plus an eighth of its size to the left
    // and an eighth towards the camera: for size 35 that is -9.375 in x and 4.375 in z.
    const glm::vec2 at = projected(anchor + glm::vec3(-5.0f - s / 8.0f, 0, s / 8.0f));
    EXPECT_EQ(node(glyph).display, engine::Display::Flex);
    EXPECT_NEAR(node(glyph).width.value, s * px, 1e-3);
    // The node is placed by its corner, so half the size on screen is taken off the projected
    // centre.
    EXPECT_NEAR(node(glyph).left.value, at.x - s * px / 2.0f, 1e-3);
    EXPECT_NEAR(node(glyph).top.value, at.y - s * px / 2.0f, 1e-3);
  }
  // Total age is now 0.12 + 0.88 = 1 s. Losing 5 units per f would have taken the size below zero,
  // so it is held at 15.
  step(0.88f);  // f = 25: 160 units up, size 15, still opaque
  {
    const glm::vec3 anchor(0, 160, 0);
    const float px = pixels_at(anchor);
    const glm::vec2 at = projected(anchor + glm::vec3(-5.0f - 15.0f / 8.0f, 0, 15.0f / 8.0f));
    EXPECT_NEAR(node(glyph).width.value, 15.0f * px, 1e-3);
    EXPECT_NEAR(node(glyph).top.value, at.y - 15.0f * px / 2.0f, 1e-2);
    EXPECT_FLOAT_EQ(w().get<engine::ImageNode>(glyph)->color.a, 1.0f);
  }
  step(0.2f);  // f = 30
  EXPECT_NEAR(w().get<engine::ImageNode>(glyph)->color.a, 0.4f, 1e-4);
  // The age is 1.32 s here, just under the limit of 1 1/3 s; the next step brings it to 1.34 s,
  // just over.
  step(0.12f);  // f = 33
  EXPECT_TRUE(w().alive(e));
  step(0.02f);  // f = 33.5
  EXPECT_FALSE(w().alive(e));
  EXPECT_FALSE(w().alive(glyph));
}

TEST_F(Points, TheMissWordKeepsItsShapeAndHidesBehindTheCamera) {
  const engine::Entity e = spawn({0, 0, 0}, false, 0, 50);
  const engine::Entity glyph = point(e).glyphs[0];
  step(0.04f);
  // The word is drawn at 45:20, or 2.25, which is not the 96:45 of its cut from the sheet, so the
  // ratio can't be taken from the picture.
  EXPECT_NEAR(node(glyph).width.value / node(glyph).height.value, 45.0f / 20.0f, 1e-4);

  // The camera still looks down -z, so from z = -800 it faces away from the origin.
  w().get_mut<engine::Transform>(camera)->translation.z = -800.0f;  // the number is behind it now
  step(0.04f);
  EXPECT_EQ(node(glyph).display, engine::Display::None);
  // Coming back into view shows the number again. The three steps add up to 0.12 s, far from the
  // end of its life.
  w().get_mut<engine::Transform>(camera)->translation.z = 800.0f;
  step(0.04f);
  EXPECT_EQ(node(glyph).display, engine::Display::Flex);
}

TEST_F(Points, WithoutACameraNothingAgesAndLeavingTheWorldTakesThemAll) {
  const engine::Entity a = spawn({0, 0, 0}, true, 12, 15);
  const engine::Entity b = spawn({5, 0, 0}, false, 0, 15);
  // Copied, not referenced: the list has to outlive the point that owns it for the last check.
  const std::vector<engine::Entity> glyphs = point(a).glyphs;
  w().despawn(camera);
  // Two seconds would be past the end of life if the number aged, so its survival and its zero age
  // both show that it stood still.
  step(2.0f);
  EXPECT_EQ(point(a).age, 0.0f);

  // The clearing system is run directly, with no change of screen state; it takes numbers, misses
  // and their glyphs alike.
  w().run_system(hud::clear_points);
  EXPECT_FALSE(w().alive(a));
  EXPECT_FALSE(w().alive(b));
  for (const engine::Entity g : glyphs) EXPECT_FALSE(w().alive(g));
}

}  // namespace
