/*
 * Checks the drawing settings that monster_look returns for a class: extra layers, mesh rules,
 * light, scroll and figure flags. Each class number gets a ModelLook, and one without settings
 * gets the defaults, which is_default recognises. One test counts the classes that differ from the
 * defaults, and the rest pin chosen classes setting by setting. No state is shared between them.
 */
#include "monsters/monster_look.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::monsters;

// Compares setting by setting, so a new ModelLook field has to be added here, or classes that
// differ only in that field go uncounted. For scroll it is the presence that counts, not the
// speeds.
bool is_default(const ModelLook& l) {
  return !l.only_mesh && !l.strength && !l.flicker && !l.figure.rising && !l.light && !l.scroll && l.layers.empty() &&
         l.mesh_entries.empty() && !l.mesh_filter && l.texture_overrides.empty() && !l.sine && !l.wave_speed &&
         !l.figure.extra_flag && !l.figure.item_rule && l.glow_level == 0 && !l.figure.special_effects;
}

TEST(MonsterLook, HowManyClassesHaveALook) {
  int differing = 0;
  for (int c = 0; c <= 0xFFFF; ++c)
    if (!is_default(monster_look(static_cast<std::uint16_t>(c)))) ++differing;
  EXPECT_EQ(differing, 162);
  EXPECT_TRUE(is_default(monster_look(2)));
  // 1180 is no class of the monster table, yet the lookup still answers with defaults.
  EXPECT_TRUE(is_default(monster_look(1180)));
}

TEST(MonsterLook, PassesKeepTheirOrder) {
  const ModelLook l43 = monster_look(43);
  // The size is asserted first because the lines below index into the layers.
  ASSERT_EQ(l43.layers.size(), 2u);
  EXPECT_EQ(l43.layers[0].style, PassKind::Metal);
  EXPECT_EQ(l43.layers[1].style, PassKind::Chrome);
  EXPECT_FALSE(l43.layers[0].mesh);

  const ModelLook l275 = monster_look(275);
  ASSERT_EQ(l275.layers.size(), 6u);
  // Layer 0 covers mesh 1 and layer 5 covers mesh 6, so mesh 0 has no layer of its own.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(l275.layers[i].mesh, i + 1);

  const ModelLook l77 = monster_look(77);
  ASSERT_EQ(l77.layers.size(), 3u);
  EXPECT_EQ(l77.layers[1].style, PassKind::Shell);
  EXPECT_FLOAT_EQ(l77.layers[1].scale, 1.2f);
  EXPECT_FLOAT_EQ(l77.layers[2].scale, 1.4f);
  EXPECT_FLOAT_EQ(l77.scroll->v, -0.0001f);

  const ModelLook l49 = monster_look(49);
  EXPECT_EQ(l49.layers[0].texture, "Monster/bbbb.OZJ");
  EXPECT_EQ(l49.layers[1].style, PassKind::LitChrome);
  EXPECT_EQ(l49.layers[1].mesh, 3);
  EXPECT_TRUE(l49.figure.rising);
  EXPECT_EQ(l49.strength, 0.0f);
}

TEST(MonsterLook, HiddenAndSelfLitMeshes) {
  const ModelLook l75 = monster_look(75);
  // Mesh 1 is named both by the filter and by the single entry that gives it a colour, so the two
  // have to be changed together.
  EXPECT_EQ(l75.mesh_filter, 1);
  ASSERT_EQ(l75.mesh_entries.size(), 1u);
  EXPECT_EQ(l75.mesh_entries[0].mesh, 1);
  EXPECT_EQ(l75.mesh_entries[0].colour, (Rgb{1.0f, 0.1f, 0.1f}));
  EXPECT_EQ(l75.light, (Rgb{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(monster_look(0).mesh_filter, 0);
  // kEveryMesh takes the place of a mesh number here, so code that reads these fields must test
  // for it before using them as an index.
  EXPECT_EQ(monster_look(106).mesh_filter, kEveryMesh);
  EXPECT_EQ(monster_look(135).texture_overrides[0].mesh, kEveryMesh);
}

TEST(MonsterLook, UnsettledSettingsAreCarried) {
  EXPECT_TRUE(monster_look(25).figure.extra_flag);
  EXPECT_EQ(monster_look(25).only_mesh, 2);
  EXPECT_TRUE(monster_look(204).figure.extra_flag);
  const ModelLook l236 = monster_look(236);
  ASSERT_TRUE(l236.figure.item_rule);
  EXPECT_EQ(l236.glow_level, 8);
  EXPECT_EQ(l236.figure.item_rule->glow_switch, 1);
  EXPECT_EQ(l236.figure.item_rule->second_colour, (Rgba{1.0f, 1.0f, 0.1f, 0.6f}));
  EXPECT_TRUE(monster_look(367).figure.special_effects);
}

TEST(MonsterLook, ScrollAtRestIsStillAScroll) {
  const ModelLook l309 = monster_look(309);
  // A scroll with both speeds at zero must remain present and not collapse into no scroll, which
  // is_default would count differently.
  ASSERT_TRUE(l309.scroll);
  EXPECT_EQ(l309.scroll->u, 0.0f);
  EXPECT_EQ(l309.scroll->v, 0.0f);
}

}  // namespace
