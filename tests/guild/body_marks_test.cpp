// Guild marks on characters through draw_guild_marks: one mark entity per character of a known
// guild, on bone 26, gone on the event maps, with the guild or the information; a new picture of
// the guild repaints the mark in place, its old material kept.
#include "assets/models/animated.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "guild/body_marks.hpp"
#include "guild_rig.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace guild_test {
namespace {

// A model of `bones` bones in a row along x, one key each, one action.
bmd::SharedBmd model_of(std::size_t bones) {
  // The key's x is the bone's number and its rotation is the identity, so the place of a mark on
  // bone 26 can be worked out by hand.
  auto m = std::make_shared<bmd::BmdModel>();
  for (std::size_t i = 0; i < bones; ++i) {
    bmd::BmdBone b;
    b.keys.push_back({glm::vec3(static_cast<float>(i), 0.0f, 100.0f), glm::quat(1, 0, 0, 0)});
    m->bones.emplace_back(std::move(b));
  }
  m->actions.push_back({1, false, 0});
  return m;
}

// Adds to the guild rig what the marks need: a map to stand on and guild 9 with a finished
// picture. Characters then join by an entry in members under their index.
struct MarkRig : GuildRig {
  MarkRig() {
    world().insert_resource(world::TerrainMap{});
    // The 64 bytes are the mark's cells, all set to the same value. The record is stored without
    // an image first, and the next line makes one from these bytes.
    guild().guilds[9] = guild::GuildRecord{9, "Foes", "", std::vector<std::uint8_t>(64, 4), std::nullopt};
    guild().guilds[9].image = guild::mark_image(world(), guild().guilds[9].mark);
  }
  // Makes a player with an Animated model of the given bone count. An armour_index of 0 leaves the
  // actor's look as it was.
  engine::Entity character(std::uint16_t index, std::size_t bones, std::uint16_t armour_index = 0) {
    const engine::Entity e = player(index, "P" + std::to_string(index));
    assets::Animated model;
    model.model = model_of(bones);
    world().insert(e, std::move(model), engine::Transform{});
    if (armour_index) {
      actors::Actor& a = *world().get_mut<actors::Actor>(e);
      a.look[3] = {armour_index, 8, 0, 0, 0};
    }
    return e;
  }
  // A mark is found through its ChildOf link, so one that is not parented to the character does
  // not count. The entities themselves are returned, which lets a test tell a kept mark from a
  // rebuilt one.
  std::vector<engine::Entity> marks_on(engine::Entity e) {
    std::vector<engine::Entity> out;
    for (auto [m, mark, parent] : world().query<const guild::BodyMark, const engine::ChildOf>())
      if (parent.parent == e) out.push_back(m);
    return out;
  }
  void map(std::uint16_t n) { world().resource_mut<world::TerrainMap>().record.map = n; }
};

TEST(BodyMarks, ACharacterOfAKnownGuildWearsOneMarkOnBone26) {
  MarkRig t;
  const engine::Entity a = t.character(300, 27);
  // Bones count from 0, so 27 is the smallest number that includes bone 26. The next character has
  // one fewer and the same guild, which leaves the model as the only difference.
  const engine::Entity short_model = t.character(301, 26);
  t.guild().members[300] = {9, 0};
  t.guild().members[301] = {9, 0};
  t.frame();
  t.frame();
  const auto marks = t.marks_on(a);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(t.marks_on(short_model).empty()) << "26 bones: no bone 26 to hold it";
  EXPECT_EQ(t.world().get<guild::BodyMark>(marks[0])->guild, 9u);
  // Bone 26 stands at (26, 0, 100): the mark 20 along its x axis and 10 down its z axis.
  EXPECT_NEAR(t.world().get<engine::Transform>(marks[0])->translation.x, 46.0f, 1e-3f);
  // The mark is also shifted by 5 along y, the axis the sums above leave out: 26 + 20 = 46, 0 - 5
  // = -5 and 100 - 10 = 90.
  EXPECT_NEAR(t.world().get<engine::Transform>(marks[0])->translation.y, -5.0f, 1e-3f);
  EXPECT_NEAR(t.world().get<engine::Transform>(marks[0])->translation.z, 90.0f, 1e-3f);
  const auto* mesh = t.world().resource<engine::Assets<engine::Mesh>>().get(t.world().get<engine::Mesh3d>(marks[0])->mesh);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->positions.size(), 12u);
  const auto* material = t.world().resource<engine::Assets<engine::StandardMaterial>>().get(
      t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(marks[0])->material);
  ASSERT_TRUE(material);
  EXPECT_TRUE(material->unlit);
  // Mask cuts the picture's clear cells out instead of blending them, and being unlit the mark
  // keeps its colours whatever the light.
  EXPECT_EQ(material->alpha_mode, engine::AlphaMode::Mask);
  EXPECT_EQ(material->base_color_texture, t.guild().guilds[9].image);

  // Frame after frame the same mark stays.
  t.frame();
  // Comparing entities and not just their number catches a mark that is despawned and spawned
  // again each frame.
  EXPECT_EQ(t.marks_on(a), marks);
  // A new picture of the guild repaints it in place; the material of the old picture stays in the
  // cache, which only grows.
  const engine::AssetId old_material = t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(marks[0])->material.id();
  // Only the image is swapped, while the mark's bytes in the record stay the same, so it is the
  // new image that must bring about the repaint.
  t.guild().guilds[9].image = guild::mark_image(t.world(), std::vector<std::uint8_t>(64, 5));
  t.frame();
  t.frame();
  EXPECT_EQ(t.marks_on(a), marks);
  auto& materials = t.world().resource_mut<engine::Assets<engine::StandardMaterial>>();
  // Materials without a handle left are dropped here. The test holds only the old one's id, which
  // keeps nothing alive, so its survival means that something in the world still holds a handle.
  const std::vector<engine::AssetId> dropped = materials.apply_drops();
  EXPECT_EQ(std::ranges::count(dropped, old_material), 0);
  EXPECT_TRUE(materials.get(old_material));
  EXPECT_EQ(t.world().resource<engine::Assets<engine::StandardMaterial>>()
                .get(t.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(marks[0])->material)
                ->base_color_texture,
            t.guild().guilds[9].image);
}

TEST(BodyMarks, TheMarkGoesWithTheGuildTheInformationOrOnTheEventMaps) {
  MarkRig t;
  const engine::Entity a = t.character(300, 27);
  const engine::Entity monster = t.character(302, 27);
  // The monster has the same model and a members entry like the player's, so its kind is the only
  // thing that keeps the mark off.
  t.world().get_mut<actors::Actor>(monster)->kind = actors::ActorKind::Monster;
  t.guild().members[300] = {9, 0};
  t.guild().members[302] = {9, 0};
  t.frame();
  t.frame();
  ASSERT_EQ(t.marks_on(a).size(), 1u);
  EXPECT_TRUE(t.marks_on(monster).empty()) << "monsters and NPCs never wear one";
  // 18 and 23 are the two ends of one run of event maps, and 53 stands apart from it.
  for (std::uint16_t map : {18, 23, 53}) {
    t.map(map);
    t.frame();
    t.frame();
    EXPECT_TRUE(t.marks_on(a).empty()) << map;
  }
  // The maps just outside that run. The guild data was not touched in between, so the mark must
  // come back from the map change alone.
  for (std::uint16_t map : {17, 24}) {
    t.map(map);
    t.frame();
    t.frame();
    EXPECT_EQ(t.marks_on(a).size(), 1u) << map;
  }
  t.guild().members.erase(300);
  t.frame();
  t.frame();
  EXPECT_TRUE(t.marks_on(a).empty()) << "left the guild";
}

TEST(BodyMarks, TheHeroWearsOurMarkAndTheLongArmourCarriesItLower) {
  MarkRig t;
  // The hero comes from the base rig, not from character(), so the model with bone 26 is added to
  // him here.
  assets::Animated model;
  model.model = model_of(27);
  t.world().insert(t.hero, std::move(model));
  const engine::Entity armoured = t.character(300, 27, 20);
  t.guild().members[300] = {9, 0};
  t.frame();
  t.frame();
  EXPECT_TRUE(t.marks_on(t.hero).empty()) << "no guild of our own";
  t.guild().hero_in_guild = true;
  // The hero's guild is read from these two fields and not from members, which has no entry for
  // him in this test. The guild's own record, with its picture, is the shared number 9.
  t.guild().hero_guild_id = 9;
  t.frame();
  t.frame();
  ASSERT_EQ(t.marks_on(t.hero).size(), 1u);
  ASSERT_EQ(t.marks_on(armoured).size(), 1u);
  // With armour 20 the mark hangs 18 below the bone, 100 - 18 = 82, where other armour leaves it
  // at 90.
  EXPECT_NEAR(t.world().get<engine::Transform>(t.marks_on(armoured)[0])->translation.z, 82.0f, 1e-3f);
}

}  // namespace
}  // namespace guild_test
