// The shining wing looks: which ids shine, their glows and ribbons at a time, and which item
// looks make a still wing.
#include "effects/wings/wing_layouts.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv::effects {
namespace {

// The ids match whole and with their case: a capital W, a trailing 2, a bare "wing" and an empty
// id each give an empty layout, not an error.
TEST(WingGlowLayout, OnlyTheFiveIdsShineWithTheirCounts) {
  struct Case {
    std::string_view id;
    std::size_t glows;
    std::size_t ribbons;
  };
  for (const Case& c : {Case{"wingOfDecay", 6, 0}, Case{"wingOfTempest", 47, 0}, Case{"wingOfAges", 28, 0},
                        Case{"wingOfMirage", 21, 0}, Case{"wingsOfShade", 10, 20}, Case{"WingOfDecay", 0, 0},
                        Case{"wingOfDecay2", 0, 0}, Case{"wing", 0, 0}, Case{"", 0, 0}}) {
    // The counts must hold at rest and at a later time alike: time changes how a glow looks, not
    // how many there are.
    for (float t : {0.0f, 1234.5f}) {
      const WingGlowLayout l = wing_glow_layout(c.id, t);
      EXPECT_EQ(l.glows.size(), c.glows) << c.id << " at " << t;
      EXPECT_EQ(l.ribbons.size(), c.ribbons) << c.id << " at " << t;
    }
  }
}

TEST(WingGlowLayout, PulsesStartAtRestAndEveryGlowIsAStillOneTickTemplate) {
  const auto decay = wing_glow_layout("wingOfDecay", 0.0f);
  EXPECT_EQ(decay.glows[0].bone, 6u);
  EXPECT_EQ(decay.glows[5].bone, 38u);
  EXPECT_FLOAT_EQ(decay.glows[0].sprite.size, 1.5f);
  EXPECT_EQ(decay.glows[0].sprite.colour, glm::vec3(0.7f, 0.5f, 0.8f));
  // At the pulse's top (|sin| = 1) the glow is bigger and brighter.
  const auto top = wing_glow_layout("wingOfDecay", std::numbers::pi_v<float> / 2.0f / 0.003f);
  // With t = (pi / 2) / 0.003, about 523.6 ms, the sine is 1: size 1.5 + 0.2 = 1.7 and blue 0.8 +
  // 0.3 = 1.1. The layout lets a colour pass 1.
  EXPECT_NEAR(top.glows[3].sprite.size, 1.7f, 1e-5f);
  EXPECT_NEAR(top.glows[3].sprite.colour.b, 1.1f, 1e-5f);

  const auto tempest = wing_glow_layout("wingOfTempest", 0.0f);
  EXPECT_EQ(tempest.glows[0].sprite.texture, "Effect/clud64.OZJ");
  EXPECT_EQ(tempest.glows[0].sprite.colour, glm::vec3(0.5f));
  EXPECT_EQ(tempest.glows[0].sprite.angle, 0.0f);
  EXPECT_EQ(tempest.glows[0].sprite.blend, 1);
  EXPECT_EQ(wing_glow_layout("wingOfTempest", 500.0f).glows[0].sprite.angle, 5.0f);
  // The second group's four big red flares, on bones 64, 98, 12 and 52.
  int big = 0;
  // At t = 0 the second group fills indices 25 to 46, so this loop relies on the order of the
  // list. The size is compared exactly, so a 1.4 that came out slightly off would be passed over.
  for (std::size_t i = 25; i < 47; ++i) {
    const Sprite& s = tempest.glows[i].sprite;
    EXPECT_EQ(s.blend, 0);
    if (s.size == 1.4f) {
      ++big;
      EXPECT_EQ(s.colour, glm::vec3(0.9f, 0.0f, 0.0f)) << tempest.glows[i].bone;
    }
  }
  // Without this count the colour check above could pass by never running.
  EXPECT_EQ(big, 4);

  const auto mirage = wing_glow_layout("wingOfMirage", 0.0f);
  // Bone 33 carries a glow of each group, so a bone may appear twice, and only the index tells the
  // two apart.
  ASSERT_EQ(mirage.glows[19].bone, 33u);
  ASSERT_EQ(mirage.glows[20].bone, 33u);
  EXPECT_FLOAT_EQ(mirage.glows[19].sprite.size, 1.3f);  // group 2's first
  EXPECT_NEAR(mirage.glows[20].sprite.colour.r, 0.85f, 1e-6f);
  EXPECT_NEAR(mirage.glows[20].sprite.colour.b, 0.35f, 1e-6f);
  EXPECT_EQ(mirage.glows[20].sprite.angle, 0.5f);

  for (std::string_view id : {"wingOfDecay", "wingOfTempest", "wingOfAges", "wingOfMirage", "wingsOfShade"}) {
    for (const WingGlow& g : wing_glow_layout(id, 777.0f).glows) {
      EXPECT_EQ(g.sprite.life, 2) << id;
      EXPECT_EQ(g.sprite.anchor.tag, Anchor::Tag::World) << id;
      // The template holds no place of its own: push_wing_glow takes the bone's point as a
      // separate argument.
      EXPECT_EQ(g.sprite.pos, glm::vec3(0.0f)) << id;
      EXPECT_EQ(g.sprite.fade_out, 0.0f) << id;
      EXPECT_FALSE(g.sprite.sheet.has_value()) << id;
    }
  }
}

// Ribbons come in twos per bone pair: pair p has its thunder at 2p and its spirit, with the ends
// swapped, at 2p + 1. Glow p sits on the pair's to bone.
TEST(WingGlowLayout, ShadeStringsThunderOutAndSpiritBackWithAGlowOnEachPair) {
  const auto shade = wing_glow_layout("wingsOfShade", 0.0f);
  ASSERT_EQ(shade.ribbons.size(), 20u);
  const WingRibbon& thunder = shade.ribbons[0];
  const WingRibbon& spirit = shade.ribbons[1];
  EXPECT_EQ(thunder.texture, "Effect/JointThunder01.OZJ");
  EXPECT_EQ(thunder.from_bone, 30u);
  EXPECT_EQ(thunder.to_bone, 22u);
  EXPECT_TRUE(thunder.scroll);
  EXPECT_FLOAT_EQ(thunder.width, 23.0f);
  EXPECT_EQ(spirit.texture, "Effect/JointSpirit01.OZJ");
  EXPECT_EQ(spirit.from_bone, 22u);
  EXPECT_EQ(spirit.to_bone, 30u);
  EXPECT_FALSE(spirit.scroll);
  EXPECT_FLOAT_EQ(spirit.width, 28.0f);
  // Index 19 is 2 * 9 + 1, the spirit of pair 9.
  EXPECT_EQ(shade.ribbons[19].to_bone, 15u);  // the last pair (15, 3), back
  EXPECT_EQ(shade.glows[0].bone, 22u);
  EXPECT_EQ(shade.glows[9].bone, 3u);
  EXPECT_FLOAT_EQ(shade.glows[0].sprite.size, 23.0f / 28.0f);
  // The width swings between 20 and 26.
  const float low = wing_glow_layout("wingsOfShade", 3.0f * std::numbers::pi_v<float> / 2.0f / 0.004f).ribbons[0].width;
  // Here the sine is -1, at about 1178 ms, so the width is 23 - 3 = 20. The swing is signed,
  // unlike decay's |sin|, which only grows from rest.
  EXPECT_NEAR(low, 20.0f, 1e-3f);
}

// A missing id leaves the whole rule unset, which is a different case from a rule with an unknown
// id.
LookSpec item_look(std::optional<std::string_view> id, bool item = true) {
  LookSpec look;
  if (id) {
    LookRule rule;
    rule.look_id = id;
    look.rule = rule;
  }
  if (item) look.item = ItemKind{12, 40};
  return look;
}

TEST(StillWingFor, OnlyAShiningWingItemMakesOneAndKeepsItsBones) {
  // Shade's highest bone is 30, so 31 matrices cover its layout; bone 22 alone is moved, to show
  // that the given matrices are kept.
  std::vector<glm::mat4> bones(31, glm::mat4(1.0f));
  bones[22] = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  auto wing = still_wing_for(item_look("wingsOfShade"), bones);
  ASSERT_TRUE(wing.has_value());
  EXPECT_EQ(wing->look_id, "wingsOfShade");
  EXPECT_EQ(wing->bones.size(), 31u);
  EXPECT_EQ(wing->bones[22], bones[22]);
  // The meshes start out empty; build_wing_glow_meshes fills them later.
  EXPECT_TRUE(wing->meshes.empty());

  EXPECT_FALSE(still_wing_for(item_look("wing"), bones));          // no layout
  EXPECT_FALSE(still_wing_for(item_look("win"), bones));           // too short
  EXPECT_FALSE(still_wing_for(item_look("swordOfDecay"), bones));  // not a wing
  EXPECT_FALSE(still_wing_for(item_look(std::nullopt), bones));    // no look id
  // The id shines and the bones are the same as above, so only the unset item can cause this
  // refusal.
  EXPECT_FALSE(still_wing_for(item_look("wingOfAges", false), bones));  // not an item's look
}

}  // namespace
}  // namespace orv::effects
