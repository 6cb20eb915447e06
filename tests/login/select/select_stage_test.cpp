// The select stage: what build_select_stage spawns and where, the shafts' and motes' records, the
// textures that make a card's material, and the stage going away with the screen.
#include "select_fixture.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/material.hpp"
#include "login/parts.hpp"
#include "login/select/select_slots.hpp"
#include "login/select/select_stage.hpp"
#include "select_forest/components.hpp"

#include <algorithm>
#include <vector>
#include <cmath>

namespace {

using namespace select_test;
using namespace orv::login;
using orv::select_forest::Mote;
using orv::select_forest::Ray;
using Material = engine::MeshMaterial3d<engine::StandardMaterial>;

class SelectStage : public SceneWorld {
 protected:
  engine::Entity stage() {
    std::vector<engine::Entity> roots;
    for (auto [e, s] : w.query<const Stage>()) roots.push_back(e);
    EXPECT_EQ(roots.size(), 1u);
    return roots.empty() ? engine::Entity::null() : roots.front();
  }
  std::vector<engine::Entity> children_of(engine::Entity parent) {
    std::vector<engine::Entity> out;
    for (auto [e, link] : w.query<const engine::ChildOf>())
      if (link.parent == parent) out.push_back(e);
    return out;
  }
};

TEST_F(SelectStage, BuildsTheClearingUnderOneRootFarBelowTheMaps) {
  run(build_select_stage);
  const engine::Entity root = stage();
  ASSERT_TRUE(w.alive(root));
  EXPECT_EQ(w.get<engine::Transform>(root)->translation, glm::vec3(0, 0, -40000));
  // The root hangs from the untransformed scene anchor.
  const auto* anchor = w.get_resource<SceneAnchor>();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(w.get<engine::ChildOf>(root)->parent, anchor->entity);
  EXPECT_EQ(*w.get<engine::Transform>(anchor->entity), engine::Transform{});

  // ground, backdrop, 8 bushes, 12 trunks, 3 branches, 13 ferns of 4 cards, 4 stones, 7 shafts, 24 motes
  EXPECT_EQ(children_of(root).size(), 2u + 8 + 12 + 3 + 52 + 4 + 7 + 24);
  EXPECT_EQ(log.count("login: select stage, camera 1619 ahead 466 up, slots 140 apart"), 1);
  EXPECT_EQ(log.count("select_forest: clearing, 12 trunks, 7 rays, 13 ferns, 3 branches, 8 bushes"), 1);
}

TEST_F(SelectStage, ShaftsAndMotesCarryTheirLines) {
  run(build_select_stage);
  std::vector<const Ray*> rays;
  for (auto [e, ray, tf] : w.query<const Ray, const engine::Transform>()) {
    rays.push_back(&ray);
    // Without "Logo/main_wood6.OZJ" the shafts still come, untextured and additive.
    const engine::StandardMaterial& m = material(ray.material);
    EXPECT_FALSE(m.base_color_texture.has_value());
    EXPECT_EQ(m.alpha_mode, engine::AlphaMode::Add);
    EXPECT_TRUE(m.unlit);
    EXPECT_FALSE(m.fog_enabled);
    EXPECT_FALSE(m.cull_mode.has_value());
    EXPECT_FLOAT_EQ(m.base_color.b, 0.95f * ray.brightness);
  }
  ASSERT_EQ(rays.size(), 7u);

  // Shaft 0 stands at (-302.1 + 176, 400, 160.4), its top 732.9 along its -18 degree tilt.
  const glm::vec3 foot0{-126.1f, 400.0f, 160.4f};
  const glm::vec3 top0 = foot0 + 732.9f * glm::vec3(std::sin(glm::radians(-18.0f)), 0, std::cos(glm::radians(-18.0f)));
  std::vector<std::pair<std::size_t, Mote>> motes;
  for (auto [e, mote, vis] : w.query<const Mote, const engine::Visibility>()) {
    EXPECT_EQ(vis, engine::Visibility::Hidden);
    motes.emplace_back(motes.size(), mote);
  }
  ASSERT_EQ(motes.size(), 24u);
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 0.01f; };
  // Spawn order is kept: mote 0 has phase 0 and sway -20 on shaft 0; mote 7 follows shaft 0 too.
  EXPECT_FLOAT_EQ(motes[0].second.phase, 0.0f);
  EXPECT_FLOAT_EQ(motes[0].second.sway, -20.0f);
  EXPECT_TRUE(near(motes[0].second.from, foot0));
  EXPECT_TRUE(near(motes[0].second.to, top0));
  EXPECT_TRUE(near(motes[7].second.from, foot0));
  for (const auto& [k, m] : motes) {
    EXPECT_GE(m.sway, -20.0f);
    EXPECT_LE(m.sway, 20.0f);
    EXPECT_GE(m.phase, 0.0f);
    EXPECT_LT(m.phase, 1.0f);
  }
}

TEST_F(SelectStage, CardsTakeTheirOwnTextures) {
  write_ozt("Logo/main_wood4.ozt");  // the only bush texture present
  write_texture("Logo/main_wood6.OZJ");
  run(build_select_stage);
  // Bushes stand at z -20: of the eight, numbers 2 and 5 use main_wood4.
  std::vector<float> textured_x;
  int bushes = 0;
  for (auto [e, tf, m] : w.query<const engine::Transform, const Material>()) {
    if (tf.translation.z != -20.0f) continue;
    ++bushes;
    const engine::StandardMaterial& mat = material(m.material);
    EXPECT_EQ(mat.alpha_mode, engine::AlphaMode::Mask);
    EXPECT_FLOAT_EQ(mat.alpha_cutoff, 0.25f);
    if (mat.base_color_texture) textured_x.push_back(tf.translation.x);
  }
  EXPECT_EQ(bushes, 8);
  std::sort(textured_x.begin(), textured_x.end());
  EXPECT_EQ(textured_x, (std::vector<float>{-60 + 176, 720 + 176}));
  for (auto [e, ray] : w.query<const Ray>()) {
    EXPECT_TRUE(ray.texture.has_value());
    EXPECT_TRUE(material(ray.material).base_color_texture.has_value());
  }
}

TEST_F(SelectStage, GroundDiscIsBrightInTheMiddleAndBlackAtTheRim) {
  const engine::Mesh disc = ground_disc_mesh();
  ASSERT_EQ(disc.positions.size(), 81u);
  EXPECT_EQ(disc.indices.size(), 8u * 8 * 6);
  for (std::size_t i = 0; i < disc.positions.size(); ++i) {
    const float d = glm::length(glm::vec2(disc.positions[i]));
    if (d <= 510.0f) EXPECT_FLOAT_EQ(disc.colors[i].r, 1.0f) << d;
    if (d >= 850.0f) EXPECT_FLOAT_EQ(disc.colors[i].r, 0.0f) << d;
  }
  EXPECT_FLOAT_EQ(disc.colors[40].r, 1.0f);  // the centre point
}

TEST_F(SelectStage, StripShadesFollowTheirKeys) {
  const StripKey keys[] = {{0, 0.0f, 1.0f}, {100, 1.0f, 0.5f}, {300, 0.8f, 0.0f}};
  const engine::Mesh strip = gradient_strip_mesh(20.0f, keys);
  ASSERT_EQ(strip.positions.size(), 12u);
  EXPECT_EQ(strip.positions[0], glm::vec3(-10, 0, 0));
  EXPECT_EQ(strip.positions[2], glm::vec3(10, 0, 100));
  EXPECT_EQ(strip.colors[0], glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(strip.colors[2], glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(strip.uv0[11], glm::vec2(0, 0));
  for (const glm::vec3& n : strip.normals) EXPECT_EQ(n, glm::vec3(0, -1, 0));
}

TEST_F(SelectStage, FernFrondsLeanFortyToFiftyFiveDegrees) {
  // Each row's four cards lean 40, 45, 50 and 55 degrees, one each; cards 0 and 2 lean by the row's
  // angle (10 gives 50 and 40), cards 1 and 3 take the other two.
  struct Case { float angle; float first; float third; };
  const Case cases[] = {{10, 50, 40}, {40, 40, 50}, {55, 55, 45}};
  for (const Case& c : cases) {
    EXPECT_EQ(fern_tilt_degrees(c.angle, 0), c.first) << c.angle;
    EXPECT_EQ(fern_tilt_degrees(c.angle, 2), c.third) << c.angle;
    std::vector<float> all;
    for (int m = 0; m < 4; ++m) all.push_back(fern_tilt_degrees(c.angle, m));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<float>{40, 45, 50, 55})) << c.angle;
  }
}

TEST_F(SelectStage, LeavingTakesTheStageTheCharactersAndThePlates) {
  run(build_select_stage);
  const engine::Entity anchor = w.resource<SceneAnchor>().entity;
  const engine::Entity character = w.spawn(SelectChar{0}, engine::ChildOf{anchor});
  const engine::Entity plate = w.spawn(Plate{0, character});
  run(clear_select_stage);
  for ([[maybe_unused]] auto [e, s] : w.query<const Stage>()) ADD_FAILURE() << "a stage root is left";
  EXPECT_FALSE(w.alive(character));
  EXPECT_FALSE(w.alive(plate));
  EXPECT_TRUE(w.alive(anchor));
  std::size_t left = 0;
  for ([[maybe_unused]] auto [e, m] : w.query<const Material>()) ++left;
  EXPECT_EQ(left, 0u);
  // A second clear finds nothing to do; a new visit builds again under the same anchor.
  run(clear_select_stage);
  run(build_select_stage);
  EXPECT_EQ(w.get<engine::ChildOf>(stage())->parent, anchor);
}

}  // namespace
