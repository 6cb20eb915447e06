#include "engine/asset/assets.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

using namespace engine;
using ui_test::absolute;
using ui_test::UiWorld;

Handle<Image> add_image(World& world, std::uint32_t w, std::uint32_t h) {
  if (!world.has_resource<Assets<Image>>()) world.insert_resource(Assets<Image>{});
  return world.resource_mut<Assets<Image>>().add(image_from(make_image(w, h, ImageFormat::rgba8)));
}

const UiCameraDrawList& only_list(const UiDrawList& draw) {
  EXPECT_EQ(draw.cameras.size(), 1u);
  return draw.cameras.at(0);
}

// Corners of a quad: top-left and bottom-right in viewport pixels (unrotated quads).
glm::vec4 corners(const UiQuad& q) {
  const glm::vec2 a = q.centre - q.axis_x - q.axis_y, b = q.centre + q.axis_x + q.axis_y;
  return {a.x, a.y, b.x, b.y};
}

TEST(UiDraw, BackgroundThenOneBorderQuadPerColour) {
  UiWorld ui;
  Node n = absolute(10, 20, 100, 50);
  n.border = UiRect{Val::px(1), Val::px(1), Val::px(2), Val::px(1)};
  const Entity e = ui.node(n);
  const Color red = Color::linear_rgb(1, 0, 0), dark = Color::linear_rgb(0.1f, 0, 0);
  ui.world.insert(e, BackgroundColor{Color::linear_rgba(0, 0, 1, 0.5f)}, BorderColor{red, dark, dark, dark},
                  BorderRadius::all(Val::px(4)));
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.quads.size(), 3u);
  const UiQuad& bg = list.quads[0];
  EXPECT_EQ(bg.kind(), UiQuadKind::Rect);
  EXPECT_EQ(corners(bg), glm::vec4(10, 20, 110, 70));
  EXPECT_EQ(bg.color, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(bg.radius, glm::vec4(4));
  const UiQuad& sides = list.quads[1];
  const UiQuad& top_side = list.quads[2];
  EXPECT_EQ(sides.kind(), UiQuadKind::Border);
  EXPECT_EQ(sides.flags & ui_quad_flags::all_sides,
            ui_quad_flags::side_left | ui_quad_flags::side_right | ui_quad_flags::side_bottom);
  EXPECT_EQ(sides.color, glm::vec4(0.1f, 0, 0, 1));
  EXPECT_EQ(top_side.flags & ui_quad_flags::all_sides, ui_quad_flags::side_top);
  EXPECT_EQ(top_side.border, glm::vec4(1, 2, 1, 1));  // left, top, right, bottom
  // The reference shading: the top side shows red on the top edge, nothing on the left edge.
  EXPECT_FLOAT_EQ(shade_quad(top_side, list, {0, -24}, glm::vec4(1)).a, 1.0f);
  EXPECT_FLOAT_EQ(shade_quad(top_side, list, {-49.5f, 0}, glm::vec4(1)).a, 0.0f);
  EXPECT_FLOAT_EQ(shade_quad(sides, list, {-49.5f, 0}, glm::vec4(1)).a, 1.0f);
  EXPECT_FLOAT_EQ(shade_quad(sides, list, {0, 0}, glm::vec4(1)).a, 0.0f);  // the middle is open
  EXPECT_FLOAT_EQ(shade_quad(bg, list, {-49.9f, -24.9f}, glm::vec4(1)).a, 0.0f);   // rounded off
  EXPECT_FLOAT_EQ(shade_quad(bg, list, {0, 0}, glm::vec4(1)).a, 0.5f);
}

TEST(UiDraw, ImageSourceRectangleFlipAndTint) {
  UiWorld ui;
  const Handle<Image> image = add_image(ui.world, 200, 100);
  const Entity e = ui.node(absolute(0, 0, 50, 40));
  ui.world.insert(e, ImageNode{.image = image,
                               .color = Color::linear_rgba(1, 1, 1, 0.25f),
                               .rect = ImageRect{{20, 10}, {70, 50}},
                               .flip_x = true});
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.quads.size(), 1u);
  const UiQuad& q = list.quads[0];
  EXPECT_TRUE(q.textured());
  EXPECT_EQ(q.uv, glm::vec4(0.35f, 0.1f, 0.1f, 0.5f));  // x swapped by the flip
  EXPECT_EQ(q.color.a, 0.25f);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture.kind, UiTextureKind::Image);
  EXPECT_EQ(list.batches[0].texture.image, image.id());
}

TEST(UiDraw, AnImageSizesItsNodeAndTilesFromTheTopLeft) {
  UiWorld ui;
  const Handle<Image> image = add_image(ui.world, 190, 64);
  Node sized_by_picture;
  sized_by_picture.position_type = PositionType::Absolute;
  const Entity natural = ui.node(sized_by_picture);
  ui.world.insert(natural, ImageNode{.image = image});
  const Entity tiled = ui.node(absolute(0, 100, 300, 300));
  ui.world.insert(tiled, ImageNode{.image = image, .image_mode = NodeImageMode::tiled(true, true, 1.0f)});
  const UiCameraDrawList& list = only_list(ui.extract());
  EXPECT_EQ(ui.computed(natural).size, glm::vec2(190, 64));
  std::vector<const UiQuad*> tiles;
  for (std::size_t i = 0; i < list.quads.size(); ++i) {
    if (list.quad_nodes[i] == tiled) tiles.push_back(&list.quads[i]);
  }
  ASSERT_EQ(tiles.size(), 10u);  // 2 across (190 + 110), 5 down (4 × 64 + 44)
  EXPECT_EQ(corners(*tiles[0]), glm::vec4(0, 100, 190, 164));
  EXPECT_EQ(corners(*tiles[1]), glm::vec4(190, 100, 300, 164));
  EXPECT_NEAR(tiles[1]->uv.z, 110.0f / 190.0f, 1e-6f);
  EXPECT_NEAR(tiles[9]->uv.w, 44.0f / 64.0f, 1e-6f);
  EXPECT_EQ(list.batches.size(), 1u);  // one texture, one draw
}

TEST(UiDraw, ManyNodesMakeFewBatches) {
  UiWorld ui;
  const Handle<Image> a = add_image(ui.world, 8, 8);
  const Handle<Image> b = add_image(ui.world, 8, 8);
  const Entity root = ui.node(absolute(0, 0, 800, 600));
  for (int i = 0; i < 2000; ++i) {
    const Entity e = ui.node(absolute(float(i % 80) * 10, float(i / 80) * 10, 9, 9), root);
    ui.world.insert(e, BackgroundColor{Color::linear_rgb(0.5f, 0.5f, 0.5f)});
    if (i % 3 == 0) ui.world.insert(e, ImageNode{.image = a});
  }
  const Entity label = ui.node(absolute(0, 590, 100, 10), root);
  ui.world.insert(label, Text{"ok"}, TextFont{.font_size = 8});
  const Entity other = ui.node(absolute(700, 590, 10, 10), root);
  ui.world.insert(other, ImageNode{.image = b});
  const UiCameraDrawList& list = only_list(ui.extract());
  EXPECT_EQ(list.quads.size(), 2000u + 667u + 2u + 1u);
  ASSERT_EQ(list.batches.size(), 3u);  // texture a (with every solid box), the glyph page, texture b
  EXPECT_EQ(list.batches[0].texture.image, a.id());
  EXPECT_EQ(list.batches[1].texture.kind, UiTextureKind::GlyphPage);
  EXPECT_EQ(list.batches[2].texture.image, b.id());
}

TEST(UiDraw, StackingOrderDecidesTheQuadOrder) {
  UiWorld ui;
  const Entity root = ui.node(absolute(0, 0, 100, 100));
  const Entity a = ui.node(absolute(0, 0, 10, 10), root);
  const Entity b = ui.node(absolute(0, 0, 10, 10), root);
  const Entity c = ui.node(absolute(0, 0, 10, 10), a);
  const Entity top = ui.node(absolute(0, 0, 10, 10), b);
  const Entity bottom = ui.node(absolute(0, 0, 10, 10));
  ui.world.insert(a, ZIndex{2});
  ui.world.insert(top, GlobalZIndex{1});
  ui.world.insert(bottom, GlobalZIndex{-1});
  for (Entity e : {root, a, b, c, top, bottom}) ui.world.insert(e, BackgroundColor{colors::white});
  const UiCameraDrawList& list = only_list(ui.extract());
  const std::vector<Entity> expected = {bottom, root, b, a, c, top};
  EXPECT_EQ(list.quad_nodes, expected);
  EXPECT_EQ(ui.computed(bottom).stack_index, 0u);
  EXPECT_EQ(ui.computed(top).stack_index, 5u);
}

// Two windows whose z values interleave: the rank keeps each whole, a GlobalZIndex node deep in a
// tree stays in its root's band, and a new rank reorders them without touching a z.
TEST(UiDraw, RanksKeepWholeTreesApartWhateverTheirZ) {
  UiWorld ui;
  auto root = [&](std::int32_t z, std::int64_t rank) {
    const Entity e = ui.node(absolute(0, 0, 10, 10));
    ui.world.insert(e, BackgroundColor{colors::white}, GlobalZIndex{z}, StackRank{rank});
    return e;
  };
  const Entity a_back = root(30, 1), a_text = root(33, 1);
  const Entity b_back = root(31, 0), b_text = root(34, 0);
  const Entity b_lifted = ui.node(absolute(0, 0, 5, 5), b_back);  // raised far, still in b's band
  ui.world.insert(b_lifted, BackgroundColor{colors::white}, GlobalZIndex{1000});
  const Entity plain = ui.node(absolute(0, 0, 10, 10));  // no rank: 0, below rank 1 whatever its z
  ui.world.insert(plain, BackgroundColor{colors::white}, GlobalZIndex{500});
  EXPECT_EQ(only_list(ui.extract()).quad_nodes,
            (std::vector<Entity>{b_back, b_text, plain, b_lifted, a_back, a_text}));

  ui.world.insert(b_back, StackRank{2});
  ui.world.insert(b_text, StackRank{2});
  EXPECT_EQ(only_list(ui.extract()).quad_nodes,
            (std::vector<Entity>{plain, a_back, a_text, b_back, b_text, b_lifted}));
  ui.world.remove<StackRank>(a_back);  // back to rank 0, below `plain`'s z
  EXPECT_EQ(only_list(ui.extract()).quad_nodes.front(), a_back);
}

// A cover hides the nodes ranked in its band inside its rectangle: a lower window's box is drawn
// only where the cover leaves it (as pieces of its clip), a node below the band and the cover's
// own and higher ranks are drawn whole, and the cover itself draws nothing.
TEST(UiDraw, ACoverHidesTheRanksOfItsBandInsideItsRectangle) {
  UiWorld ui;
  auto ranked = [&](float x, float y, float w, float h, std::int64_t rank) {
    const Entity e = ui.node(absolute(x, y, w, h));
    ui.world.insert(e, BackgroundColor{colors::white}, GlobalZIndex{0}, StackRank{rank});
    return e;
  };
  const Entity scene = ranked(0, 0, 100, 100, -10);  // below the band
  const Entity under = ranked(0, 0, 60, 60, 1);      // another window, partly covered
  const Entity hidden = ranked(30, 30, 10, 10, 1);   // wholly inside the cover
  const Entity own = ranked(20, 20, 50, 50, 5);      // the covering window's own box
  const Entity above = ranked(20, 20, 50, 50, 7);
  const Entity cover = ranked(20, 20, 50, 50, 5);
  ui.world.remove<BackgroundColor>(cover);
  ui.world.insert(cover, UiCover{-5});
  const UiCameraDrawList& list = only_list(ui.extract());
  std::vector<glm::vec4> pieces;
  for (std::size_t i = 0; i < list.quads.size(); ++i) {
    EXPECT_NE(list.quad_nodes[i], hidden);
    EXPECT_NE(list.quad_nodes[i], cover);
    if (list.quad_nodes[i] == under) pieces.push_back(list.quads[i].clip);
  }
  // The rest of `under` (0,0)-(60,60), with a pixel's margin for its smoothed edges, around the
  // cover (20,20)-(70,70): above it and left of it.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], glm::vec4(-1, -1, 61, 20));
  EXPECT_EQ(pieces[1], glm::vec4(-1, 20, 20, 61));
  for (const Entity whole : {scene, own, above})
    EXPECT_EQ(std::count(list.quad_nodes.begin(), list.quad_nodes.end(), whole), 1) << "drawn once, uncut";

  // With a ceiling under the lower window's rank, the cover hides only what is ranked below it: the
  // window shows whole, a label beneath it does not.
  const Entity label = ranked(30, 30, 5, 5, -1);
  ui.world.insert(cover, UiCover{-5, 1});
  const UiCameraDrawList& lowered = only_list(ui.extract());
  EXPECT_EQ(std::count(lowered.quad_nodes.begin(), lowered.quad_nodes.end(), hidden), 1) << "the window under a ceiling";
  EXPECT_EQ(std::count(lowered.quad_nodes.begin(), lowered.quad_nodes.end(), label), 0) << "the label still hidden";
}

TEST(UiDraw, RootsOfEqualZStayInTheOrderTheyCameIn) {
  UiWorld ui;
  std::vector<Entity> roots;
  for (int i = 0; i < 4; ++i) {
    roots.push_back(ui.node(absolute(float(i), 0, 10, 10)));
    ui.world.insert(roots.back(), BackgroundColor{colors::white}, GlobalZIndex{7});
  }
  ui.extract();
  ui.world.despawn(roots[0]);  // the storage moves the last node into the hole
  const Entity late = ui.node(absolute(9, 0, 10, 10));
  ui.world.insert(late, BackgroundColor{colors::white}, GlobalZIndex{7});
  const std::vector<Entity> expected = {roots[1], roots[2], roots[3], late};
  EXPECT_EQ(only_list(ui.extract()).quad_nodes, expected);

  // Nodes drawn together, then an older one despawned in the same frame (a window redrawn after a
  // box was drawn over it): the storage moves the newest into the hole, the stack keeps them in
  // the order they were spawned, the frame under its text.
  std::vector<Entity> box;
  for (int i = 0; i < 3; ++i) {
    box.push_back(ui.node(absolute(float(i), 20, 10, 10)));
    ui.world.insert(box.back(), BackgroundColor{colors::white}, GlobalZIndex{7});
  }
  ui.world.despawn(roots[1]);
  const std::vector<Entity> after = {roots[2], roots[3], late, box[0], box[1], box[2]};
  EXPECT_EQ(only_list(ui.extract()).quad_nodes, after);
}

TEST(UiDraw, HiddenNodesAndTheirChildrenAreNotDrawn) {
  UiWorld ui;
  const Entity parent = ui.node(absolute(0, 0, 100, 100));
  const Entity child = ui.node(absolute(0, 0, 10, 10), parent);
  const Entity shown = ui.node(absolute(20, 0, 10, 10), parent);
  for (Entity e : {parent, child, shown}) ui.world.insert(e, BackgroundColor{colors::white});
  ui.world.insert(parent, Visibility::Hidden);
  ui.world.insert(shown, Visibility::Visible);
  const std::vector<Entity> expected = {shown};
  EXPECT_EQ(only_list(ui.extract()).quad_nodes, expected);
}

TEST(UiDraw, OutlineSitsOutsideTheBorderBox) {
  UiWorld ui;
  const Entity e = ui.node(absolute(50, 50, 100, 40));
  ui.world.insert(e, Outline{Val::px(2), Val::px(1), colors::black}, BorderRadius::all(Val::px(5)));
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(corners(list.quads[0]), glm::vec4(47, 47, 153, 93));
  EXPECT_EQ(list.quads[0].border, glm::vec4(2));
  EXPECT_EQ(list.quads[0].radius, glm::vec4(8));
  EXPECT_FLOAT_EQ(shade_quad(list.quads[0], list, {0, -22}, glm::vec4(1)).a, 1.0f);  // on the ring
  EXPECT_FLOAT_EQ(shade_quad(list.quads[0], list, {0, 0}, glm::vec4(1)).a, 0.0f);
}

TEST(UiDraw, LinearGradientTopToBottomWithHints) {
  UiWorld ui;
  const Entity e = ui.node(absolute(0, 0, 100, 200));
  const Color top = Color::linear_rgb(1, 0, 0), bottom = Color::linear_rgb(0, 0, 1);
  LinearGradient g{.color_space = InterpolationColorSpace::LinearRgba,
                   .angle = LinearGradient::to_bottom,
                   .stops = {{top, Val::percent(0), 0.25f}, {bottom, Val::percent(100), 0.5f}}};
  ui.world.insert(e, BackgroundGradient{{g}});
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.quads.size(), 1u);
  const UiQuad& q = list.quads[0];
  ASSERT_EQ(q.kind(), UiQuadKind::Gradient);
  auto at = [&](float y) { return shade_quad(q, list, {0, y}, glm::vec4(1)); };
  EXPECT_NEAR(at(-100).r, 1.0f, 1e-3f);  // the hint curve is steep at its start
  EXPECT_NEAR(at(100).b, 1.0f, 1e-4f);
  // The hint at 25 %: half-way colour a quarter of the way down.
  EXPECT_NEAR(at(-50).r, 0.5f, 1e-3f);
  EXPECT_NEAR(at(-50).b, 0.5f, 1e-3f);
  // Angle π/2 runs left to right; the line is as long as the box is wide.
  g.angle = LinearGradient::to_right;
  g.stops[0].hint = 0.5f;
  ui.world.insert(e, BackgroundGradient{{g}});
  const UiCameraDrawList& list2 = only_list(ui.extract());
  EXPECT_NEAR(shade_quad(list2.quads[0], list2, {-50, 0}, glm::vec4(1)).r, 1.0f, 1e-4f);
  EXPECT_NEAR(shade_quad(list2.quads[0], list2, {25, 0}, glm::vec4(1)).b, 0.75f, 1e-4f);
}

TEST(UiDraw, RadialGradientInOklabWithAutoStops) {
  UiWorld ui({1000.0f, 500.0f});
  const Entity veil = ui.node(absolute(0, 0, 1000, 500));
  const Color dark = Color::srgb_u8(11, 12, 14);
  RadialGradient g;
  g.position = UiPosition::top_left(Val::px(500), Val::px(200));
  g.shape = RadialGradientShape::ellipse(Val::vh(40), Val::vh(20));
  g.stops = {{dark.with_alpha(0), Val::percent(50)}, {dark.with_alpha(0.5f), Val::Auto}, {dark, Val::percent(100)}};
  ui.world.insert(veil, BackgroundGradient{{g}});
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.gradients.size(), 1u);
  const UiGradient& rg = list.gradients[0];
  EXPECT_EQ(rg.point, glm::vec2(0, -50));    // 200 px down from the top of a 500 px box
  EXPECT_EQ(rg.extent, glm::vec2(200, 100));  // 40 % and 20 % of the viewport's height
  EXPECT_NEAR(list.gradient_stops[rg.first_stop + 1].t, 0.75f, 1e-6f);  // between its neighbours
  const UiQuad& q = list.quads[0];
  auto alpha_at = [&](glm::vec2 local) { return shade_quad(q, list, local, glm::vec4(1)).a; };
  EXPECT_NEAR(alpha_at({0, -50}), 0.0f, 1e-5f);            // the clear centre
  EXPECT_NEAR(alpha_at({100, -50}), 0.0f, 1e-5f);          // half way out: still clear
  EXPECT_NEAR(alpha_at({150, -50}), 0.5f, 1e-4f);          // three quarters out
  EXPECT_NEAR(alpha_at({0, 50}), 1.0f, 1e-5f);             // the ellipse's edge, straight down
  const glm::vec4 c = shade_quad(q, list, {0, 60}, glm::vec4(1));
  EXPECT_NEAR(c.r, dark.r, 1e-4f);                          // Oklab gives the colour back
  EXPECT_NEAR(c.b, dark.b, 1e-4f);
}

struct TestMaterial {};

TEST(UiDraw, MaterialNodesGetTheirOwnBatch) {
  App app;
  add_ui_material<TestMaterial>(app);
  UiWorld ui;
  ui.world.insert_resource(std::move(app.world().resource_mut<UiMaterialTypes>()));
  Assets<TestMaterial> materials;
  const Handle<TestMaterial> m = materials.add(TestMaterial{});
  const Entity under = ui.node(absolute(0, 0, 800, 600));
  ui.world.insert(under, MaterialNode<TestMaterial>{m}, GlobalZIndex{INT32_MIN}, Pickable::ignore());
  const Entity box = ui.node(absolute(0, 0, 10, 10));
  ui.world.insert(box, BackgroundColor{colors::white});
  const UiCameraDrawList& list = only_list(ui.extract());
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].kind(), UiQuadKind::Material);
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].material.type, type_key<TestMaterial>());
  EXPECT_EQ(list.batches[0].material.id, m.id());
  EXPECT_EQ(list.batches[1].material.type, nullptr);
}

}  // namespace

namespace {

using namespace engine;

bool finite(const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

TEST(UiDraw, BrokenNumbersNeverReachTheDrawList) {
  ui_test::UiWorld ui;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Node n = ui_test::absolute(10, 10, 50, 50);
  n.width = Val::px(nan);
  n.left = Val::px(inf);
  n.padding.left = Val::percent(nan);
  const Entity e = ui.node(n);
  ui.world.insert(e, BackgroundColor{colors::white}, UiTransform{.scale = {nan, 1}, .rotation = inf},
                  Text{"abc"}, TextFont{.font_size = nan}, BorderRadius::all(Val::px(inf)));
  const UiDrawList& draw = ui.extract();
  const ComputedNode& cn = ui.computed(e);
  EXPECT_TRUE(finite(glm::vec4(cn.position, cn.size)));
  for (const UiQuad& q : draw.cameras.at(0).quads) {
    EXPECT_TRUE(finite(glm::vec4(q.centre, q.axis_x)) && finite(glm::vec4(q.axis_y, q.size)) && finite(q.radius));
  }
}

}  // namespace
