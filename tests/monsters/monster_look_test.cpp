#include "monsters/monster_look.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::monsters;

bool is_default(const ModelLook& l) {
  return !l.blend_mesh && l.blend_strength == 1.0f && !l.flickering && !l.rising && !l.tint && !l.scroll &&
         l.passes.empty() && l.own_light.empty() && !l.hidden_mesh && l.texture_swaps.empty() && !l.pulse &&
         !l.pulse_speed && !l.extra_flag && !l.item_rule && !l.item_level && !l.special_effects;
}

TEST(MonsterLook, HowManyClassesHaveALook) {
  int differing = 0;
  for (int c = 0; c <= 0xFFFF; ++c)
    if (!is_default(monster_look(static_cast<std::uint16_t>(c)))) ++differing;
  EXPECT_EQ(differing, 162);
  EXPECT_TRUE(is_default(monster_look(2)));
  EXPECT_TRUE(is_default(monster_look(1180)));
}

TEST(MonsterLook, PassesKeepTheirOrder) {
  const ModelLook l43 = monster_look(43);
  ASSERT_EQ(l43.passes.size(), 2u);
  EXPECT_EQ(l43.passes[0].kind, PassKind::Metal);
  EXPECT_EQ(l43.passes[1].kind, PassKind::Chrome);
  EXPECT_FALSE(l43.passes[0].mesh);

  const ModelLook l275 = monster_look(275);
  ASSERT_EQ(l275.passes.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(l275.passes[i].mesh, i + 1);

  const ModelLook l77 = monster_look(77);
  ASSERT_EQ(l77.passes.size(), 3u);
  EXPECT_EQ(l77.passes[1].kind, PassKind::Shell);
  EXPECT_FLOAT_EQ(l77.passes[1].param, 1.2f);
  EXPECT_FLOAT_EQ(l77.passes[2].param, 1.4f);
  EXPECT_FLOAT_EQ(l77.scroll->v, -0.0001f);

  const ModelLook l49 = monster_look(49);
  EXPECT_EQ(l49.passes[0].texture, "Monster/bbbb.OZJ");
  EXPECT_EQ(l49.passes[1].kind, PassKind::LitChrome);
  EXPECT_EQ(l49.passes[1].mesh, 3);
  EXPECT_TRUE(l49.rising);
  EXPECT_EQ(l49.blend_strength, 0.0f);
}

TEST(MonsterLook, HiddenAndSelfLitMeshes) {
  const ModelLook l75 = monster_look(75);
  EXPECT_EQ(l75.hidden_mesh, 1);
  EXPECT_TRUE(look_draws_mesh(l75, 1)) << "own light wins over hiding";
  EXPECT_EQ(l75.own_light[0].colour, (Rgb{1.0f, 0.1f, 0.1f}));
  EXPECT_FALSE(look_draws_mesh(monster_look(0), 0));
  EXPECT_TRUE(look_draws_mesh(monster_look(0), 1));
  const ModelLook l106 = monster_look(106);
  for (std::uint8_t m : {0, 1, 7, 253}) EXPECT_FALSE(look_draws_mesh(l106, m));
  EXPECT_EQ(monster_look(135).texture_swaps[0].mesh, kEveryMesh);
}

TEST(MonsterLook, UnsettledSettingsAreCarried) {
  EXPECT_TRUE(monster_look(25).extra_flag);
  EXPECT_EQ(monster_look(25).blend_mesh, 2);
  EXPECT_TRUE(monster_look(204).extra_flag);
  const ModelLook l236 = monster_look(236);
  ASSERT_TRUE(l236.item_rule);
  EXPECT_EQ(l236.item_level, 8);
  EXPECT_EQ(l236.item_rule->glow_switch, 1);
  EXPECT_EQ(l236.item_rule->second_colour, (Rgba{1.0f, 1.0f, 0.1f, 0.6f}));
  EXPECT_TRUE(monster_look(367).special_effects);
}

TEST(MonsterLook, ScrollAtRestIsStillAScroll) {
  const ModelLook l309 = monster_look(309);
  ASSERT_TRUE(l309.scroll);
  EXPECT_EQ(l309.scroll->u, 0.0f);
  EXPECT_EQ(l309.scroll->v, 0.0f);
}

TEST(LookGlowStrength, FlickerPulseAndPlainGlow) {
  const ModelLook flicker = monster_look(251);
  EXPECT_FLOAT_EQ(*look_glow_strength(flicker, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(*look_glow_strength(flicker, 39.9f), 0.2f);
  EXPECT_FLOAT_EQ(*look_glow_strength(flicker, 40.0f), 0.9f);  // (0x779B1 >> 16) & 7 = 7
  for (float t : {-5.0f, 1e12f, 1e30f}) {
    const float s = *look_glow_strength(flicker, t);
    EXPECT_GE(s, 0.2f - 1e-6f);
    EXPECT_LE(s, 0.9f + 1e-6f);
  }
  const ModelLook pulse = monster_look(105);  // (0.5, 0.5) at 0.002 per ms
  EXPECT_FLOAT_EQ(*look_glow_strength(pulse, 0.0f), 0.5f);
  EXPECT_NEAR(*look_glow_strength(pulse, 785.398f), 1.0f, 1e-4f);
  const ModelLook slow = monster_look(144);  // (0.7, 0.3), clamped at 0
  EXPECT_FLOAT_EQ(*look_glow_strength(slow, 3000.0f * 3.14159265f / 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(*look_glow_strength(monster_look(18), 123.0f), 1.0f);
  EXPECT_FALSE(look_glow_strength(monster_look(2), 0.0f));
}

TEST(PassKind, NamesAndTextures) {
  EXPECT_EQ(pass_kind_name(PassKind::LitChrome), "LitChrome");
  EXPECT_EQ(pass_kind_texture(PassKind::Gild).path, "Effect/Chrome01.OZJ");
  EXPECT_EQ(pass_kind_texture(PassKind::Chrome4).path, "Effect/Chrome02.OZJ");
  EXPECT_EQ(pass_kind_texture(PassKind::Flat).source, PassTexture::Source::None);
  EXPECT_EQ(pass_kind_texture(PassKind::Shell).source, PassTexture::Source::MeshOwn);
}

}  // namespace
