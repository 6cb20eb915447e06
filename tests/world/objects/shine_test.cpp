// The item shine: colours and coordinates of shining item parts from their records, the time, the
// pointer's highlight and the model's turn.
#include "assets/assets_plugin.hpp"
#include "assets/items/item_look_builder.hpp"
#include "engine/asset/asset_plugin.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "world/objects/item_shine.hpp"
#include "world/world_plugin.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv;
using orv::assets::StillShine;
using orv::world::shine_part;
using orv::world::ShineFrame;

void expect_rgba(const glm::vec4& got, const glm::vec4& want, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " channel " << i;
}

// One triangle facing up, plus one facing along +x.
StillShine part(std::optional<assets::OwnLook> own = std::nullopt) {
  StillShine s;
  s.own_look = own;
  s.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
  s.uvs = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
  s.alpha = 0.5f;
  return s;
}

TEST(ItemShine, SteadyPartsTakeTheirLookAndTheHighlight) {
  ShineFrame f;
  // A dark steady part under the pointer: each channel is at least 1.2 before the clamp.
  shine_part(part(assets::OwnLook{{0.1f, 0.1f, 0.1f}, {}}), true, std::nullopt, 0.0f, f);
  ASSERT_EQ(f.colours.size(), 4u);
  for (const glm::vec4& c : f.colours) expect_rgba(c, {1, 1, 1, 0.5f}, "picked");
  EXPECT_FALSE(f.uvs) << "a steady part keeps its coordinates";

  // With its own look and no highlight, each vertex is shaded by its normal.
  const assets::OwnLook own{{0.5f, 0.5f, 0.5f}, {}};
  shine_part(part(own), false, std::nullopt, 0.0f, f);
  const float up = 0.5f * std::max(0.8f * 2.0f + 0.4f, 0.2f);  // 2.0 -> capped at 1
  const float side = 0.5f * (0.8f * 1.3f + 0.4f);
  expect_rgba(f.colours[0], {std::min(up, 1.0f), std::min(up, 1.0f), std::min(up, 1.0f), 0.5f}, "up");
  expect_rgba(f.colours[3], {side, side, side, 0.5f}, "side");
  // The highlight takes the shading away, and it returns when the highlight moves on.
  shine_part(part(own), true, std::nullopt, 0.0f, f);
  EXPECT_EQ(f.colours[3], f.colours[0]);
  shine_part(part(own), false, std::nullopt, 0.0f, f);
  expect_rgba(f.colours[3], {side, side, side, 0.5f}, "side again");

  // Without an own look (a window preview) every vertex takes the plain colour.
  shine_part(part(), false, std::nullopt, 0.0f, f);
  for (const glm::vec4& c : f.colours) expect_rgba(c, {1, 1, 1, 0.5f}, "preview");
}

TEST(ItemShine, LevelGlowByLookLevel) {
  struct Case {
    std::uint8_t level;
    glm::vec4 want;
  };
  for (const Case& k : {Case{2, {1, 1, 1, 0.5f}}, Case{16, {1, 1, 1, 0.5f}}, Case{3, {0.6f, 0.36f, 0.36f, 0.5f}},
                        Case{5, {0.3f, 0.42f, 0.6f, 0.5f}}, Case{8, {0.8f, 0.8f, 0.8f, 0.5f}},
                        Case{15, {0.9f, 0.9f, 0.9f, 0.5f}}}) {
    StillShine s = part();
    s.look.rule = LookRule{};
    s.look.glow_level = k.level;
    ShineFrame f;
    shine_part(s, false, std::nullopt, 0.0f, f);
    expect_rgba(f.colours[0], k.want, "level");
  }
}

// A pulsing part takes its look's strength and nothing else: no tint, no level glow, no shading
// by its own look. A tint level multiplies before the level glow; a tint colour replaces the
// colour and leaves the level glow out.
TEST(ItemShine, PulsesAndTintsBeforeTheLevelGlow) {
  static constexpr LookRecipe kHalf{.tint = {RecipeTint::Kind::Factor, 0.5f, {}}};
  static constexpr LookRecipe kBlue{.tint = {RecipeTint::Kind::Colour, 1.0f, {0.2f, 0.4f, 0.6f}}};
  struct Case {
    const char* what;
    orv::TextureRule rule;
    const LookRecipe* recipe;
    glm::vec4 want;
  };
  const Case cases[] = {
      {"pulsing", orv::TextureRule::Glow, &kHalf, {0.25f, 0.25f, 0.25f, 0.5f}},
      {"tint level", orv::TextureRule::Plain, &kHalf, {0.3f, 0.18f, 0.18f, 0.5f}},
      {"tint colour", orv::TextureRule::Plain, &kBlue, {0.2f, 0.4f, 0.6f, 0.5f}},
  };
  for (const Case& k : cases) {
    StillShine s = part();
    s.rule = k.rule;
    s.look.rule = LookRule{};
    s.look.glow_level = 3;  // (0.6, 0.36, 0.36) at t 0 where the level glow applies
    s.look.strength = 0.25f;
    s.look.recipe = k.recipe;
    ShineFrame f;
    shine_part(s, false, std::nullopt, 0.0f, f);
    for (const glm::vec4& c : f.colours) expect_rgba(c, k.want, k.what);
  }
  // With an own look a pulsing part is still not shaded by its normals.
  StillShine s = part(assets::OwnLook{{1.0f, 1.0f, 1.0f}, {}});
  s.rule = orv::TextureRule::Glow;
  s.look.strength = 0.25f;
  ShineFrame f;
  shine_part(s, false, std::nullopt, 0.0f, f);
  EXPECT_EQ(f.colours[0], f.colours[3]);
  expect_rgba(f.colours[3], {0.25f, 0.25f, 0.25f, 0.5f}, "pulsing with an own look");
}

TEST(ItemShine, ChromeFollowsTheModelsTurn) {
  StillShine s = part();
  s.rule = orv::TextureRule::Shiny;
  ShineFrame f;
  shine_part(s, false, glm::quat(1, 0, 0, 0), 0.0f, f);
  ASSERT_TRUE(f.uvs);
  ASSERT_EQ(f.uvs->size(), 4u);
  EXPECT_NEAR((*f.uvs)[0].x, 0.7f, 1e-6f);
  EXPECT_NEAR((*f.uvs)[0].y, 0.5f, 1e-6f);
  // A quarter turn about x tips the up normal to -y (or +y): the mapping moves with it.
  shine_part(s, false, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 0.0f, f);
  EXPECT_NEAR((*f.uvs)[0].x, 0.2f, 1e-5f);
  EXPECT_NEAR(std::fabs((*f.uvs)[0].y - 0.5f), 0.5f, 1e-5f);
  // A chrome part keeps the plain colour even with an own look.
  s.own_look = assets::OwnLook{{0.5f, 0.5f, 0.5f}, {}};
  shine_part(s, false, std::nullopt, 0.0f, f);
  EXPECT_EQ(f.colours[0], f.colours[3]);
}

TEST(ItemShine, PassesColourBlankHiddenTrianglesAndMapCoordinates) {
  StillShine s = part();
  s.pass = fixed_pass(UvKind::MeshColour);
  s.look.mesh_colour = MeshColour{0, {2.0f, 0.5f, 0.25f}};
  s.hidden_triangles = {1, 1};  // the second triangle has no vertex 3 x 1 + 1 and on: only vertex 3
  s.keep_coordinates = true;
  s.uvs.pop_back();  // one coordinate short: the shorter list sets the count
  ShineFrame f;
  shine_part(s, false, std::nullopt, 0.0f, f);
  ASSERT_EQ(f.colours.size(), 4u);
  for (int i = 0; i < 4; ++i) expect_rgba(f.colours[i], {0, 0, 0, 0}, "hidden");
  ASSERT_TRUE(f.uvs);
  EXPECT_EQ(*f.uvs, std::vector<glm::vec2>(s.uvs.begin(), s.uvs.end()));

  s.hidden_triangles = {0, 0};
  shine_part(s, false, std::nullopt, 0.0f, f);
  expect_rgba(f.colours[0], {1, 0.5f, 0.25f, 1}, "capped, alpha 1");

  // Without the pass the same flags blank nothing.
  s.pass.reset();
  s.hidden_triangles = {1, 1};
  shine_part(s, false, std::nullopt, 0.0f, f);
  for (const glm::vec4& c : f.colours) EXPECT_GT(c.a, 0.0f);
}

TEST(ItemShine, TheSystemRewritesMeshesAndSkipsMissingOnes) {
  engine::World w;
  w.insert_resource(engine::Assets<engine::Mesh>{});
  engine::Time time;
  time.elapsed_secs = 2.0f;
  w.insert_resource(time);
  auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
  engine::Mesh plain;
  plain.positions.assign(4, glm::vec3(0.0f));
  const auto kept = meshes.add(plain);
  const auto gone = meshes.add(plain);
  meshes.remove(gone);
  const engine::Entity model = w.spawn(engine::Transform{});
  StillShine chrome = part(assets::OwnLook{{0.5f, 0.5f, 0.5f}, {}});
  chrome.rule = orv::TextureRule::Shiny;
  w.spawn(engine::Mesh3d{gone}, chrome, engine::ChildOf{model});
  const engine::Entity lit = w.spawn(engine::Mesh3d{kept}, chrome, engine::ChildOf{model}, assets::Picked{});
  w.run_system(orv::world::shine_system);
  const engine::Mesh* m = w.resource<engine::Assets<engine::Mesh>>().get(kept);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->colors.size(), 4u);
  expect_rgba(m->colors[0], {1, 1, 1, 0.5f}, "picked chrome");
  ASSERT_EQ(m->uv0.size(), 4u);
  EXPECT_NEAR(m->uv0[0].x, 0.7f, 1e-6f);
  // The highlight moves on: the next frame draws the part plain again.
  w.remove<assets::Picked>(lit);
  w.run_system(orv::world::shine_system);
  EXPECT_NEAR(w.resource<engine::Assets<engine::Mesh>>().get(kept)->colors[0].r, 0.5f, 1e-6f);
}

// The shine's place in the model systems' chain: it rewrites what the fade blending left in the
// frame's meshes, and the hover edges see what it wrote.
glm::vec4 seen_by_the_edges{-1.0f};
void paint_red(engine::World& w) {
  for (auto [e, mesh] : w.query<const engine::Mesh3d>()) {
    if (engine::Mesh* m = w.resource_mut<engine::Assets<engine::Mesh>>().get_mut(mesh.mesh)) m->colors.assign(4, {1, 0, 0, 1});
  }
}
void look_as_the_edges(engine::World& w) {
  for (auto [e, mesh] : w.query<const engine::Mesh3d>()) {
    if (const engine::Mesh* m = w.resource<engine::Assets<engine::Mesh>>().get(mesh.mesh); m && !m->colors.empty())
      seen_by_the_edges = m->colors[0];
  }
}

TEST(ItemShine, RunsInTheModelChainAfterTheFadeBlendingAndBeforeTheHoverEdges) {
  engine::App app;
  engine::init_asset<engine::Mesh>(app);
  engine::init_asset<engine::StandardMaterial>(app);
  engine::init_asset<engine::Image>(app);
  app.add_plugins(orv::assets::AssetsPlugin{});
  app.add_plugins(orv::world::WorldPlugin{});
  app.add_systems(engine::PostUpdate, paint_red).in_set(orv::assets::ModelSystems::FadeBlend);
  app.add_systems(engine::PostUpdate, look_as_the_edges).in_set(orv::assets::ModelSystems::EdgeShells);
  engine::Mesh plain;
  plain.positions.assign(4, glm::vec3(0.0f));
  const auto mesh = app.world().resource_mut<engine::Assets<engine::Mesh>>().add(plain);
  const engine::Entity model = app.world().spawn(engine::Transform{});
  app.world().spawn(engine::Mesh3d{mesh}, part(assets::OwnLook{{0.5f, 0.5f, 0.5f}, {}}), engine::ChildOf{model});
  app.update();
  const engine::Mesh* m = app.world().resource<engine::Assets<engine::Mesh>>().get(mesh);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->colors.size(), 4u);
  EXPECT_NE(m->colors[0], glm::vec4(1, 0, 0, 1)) << "the shine came after the fade blending";
  EXPECT_EQ(seen_by_the_edges, m->colors[0]) << "the hover edges came after the shine";
}

}  // namespace
