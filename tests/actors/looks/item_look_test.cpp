// The item look table: the rows, the default look, and the glow levels the look builders make
// of them once the table is installed.
#include "actors/looks/item_look.hpp"
#include "assets/items/item_looks.hpp"

#include <gtest/gtest.h>

namespace orv::actors {
namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place and does not stop the test, so one call can
// report up to three channels, with `what` naming the colour at fault.
void expect_rgb(const Rgb& got, const Rgb& want, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << what << " channel " << i;
}

TEST(ItemLookTable, TellingRowsDifferFromTheDefaultOnlyWhereTheyShould) {
  const ItemLook def = default_item_look();
  EXPECT_FALSE(def.look_id);
  EXPECT_FALSE(def.kind_word);
  EXPECT_TRUE(def.no_plain_shine.empty());
  EXPECT_EQ(def.level_meshes.form, MeshChoice::Form::Any);
  EXPECT_EQ(def.bright_meshes.form, MeshChoice::Form::Any);
  expect_rgb(def.level_colour, {1.0f, 0.5f, 0.0f}, "A");
  expect_rgb(def.bright_colour, {1.0f, 1.0f, 1.0f}, "B");
  expect_rgb(def.ancient_colour, {0.1f, 0.6f, 1.0f}, "C");
  EXPECT_EQ(def.glow_mode, GlowLevelMode::ItemLevel);
  EXPECT_FALSE(def.excellent_mesh);
  EXPECT_FALSE(def.white_bright);
  EXPECT_TRUE(def.excellent_glow);

  const ItemLook warden = item_look(0, 20);
  EXPECT_EQ(warden.look_id, "wardenBlade");
  EXPECT_EQ(warden.level_meshes.form, MeshChoice::Form::AllBut);
  // With the form AllBut, every mesh is covered except the excluded one, so here mesh 1 is left
  // out.
  EXPECT_EQ(warden.level_meshes.excluded, 1);
  EXPECT_EQ(warden.bright_meshes.excluded, 1);
  expect_rgb(warden.level_colour, {0.75f, 0.65f, 0.5f}, "warden A");
  // The row changes colour A only as far as these checks go; colour B still equals the default's.
  expect_rgb(warden.bright_colour, def.bright_colour, "warden B");

  EXPECT_EQ(item_look(0, 21).level_meshes.excluded, 0);
  const ItemLook rime = item_look(6, 19);
  // These two are ASSERTs because list[0] is read next: with another form or an empty list, that
  // read would be meaningless or out of bounds.
  ASSERT_EQ(rime.level_meshes.form, MeshChoice::Form::OneOf);
  ASSERT_EQ(rime.level_meshes.list.size(), 1u);
  EXPECT_EQ(rime.level_meshes.list[0], 0);
  EXPECT_TRUE(covers_mesh(item_look(7, 50).bright_meshes, 1));
  EXPECT_FALSE(covers_mesh(item_look(7, 50).bright_meshes, 0));
  EXPECT_EQ(item_look(7, 50).look_id, "onlyMesh1WithoutSkin");

  EXPECT_EQ(item_look(14, 0).kind_word, "potion");
  EXPECT_FALSE(item_look(14, 0).look_id);
  EXPECT_EQ(item_look(14, 17).kind_word, "fiendsEye");
  EXPECT_EQ(item_look(4, 15).look_id, "ammunition");
  EXPECT_EQ(item_look(12, 15).glow_mode, GlowLevelMode::Fixed);
  EXPECT_EQ(item_look(12, 15).fixed_level, 8);
  EXPECT_EQ(item_look(13, 39).fixed_level, 13);
  EXPECT_FALSE(item_look(12, 0).excellent_glow);
  ASSERT_EQ(item_look(5, 6).no_plain_shine.size(), 1u);
  EXPECT_EQ(item_look(5, 6).no_plain_shine[0], 2);
}

TEST(ItemLookTable, KindsWithoutARowAndGroupsAbove15TakeTheDefault) {
  // {0, 19} lies just below the rows 0/20 and 0/21, so a lookup that matched by group alone or
  // took the nearest index would fail. 16 is the first group past the limit and 255 the largest a
  // uint8 holds.
  for (const auto& [group, index] : {std::pair<int, int>{1, 0}, {1, 500}, {16, 0}, {255, 20}, {0, 19}, {15, 0}}) {
    const ItemLook look = item_look(static_cast<std::uint8_t>(group), static_cast<std::uint16_t>(index));
    EXPECT_FALSE(look.look_id) << group << "/" << index;
    EXPECT_EQ(look.glow_mode, GlowLevelMode::ItemLevel) << group << "/" << index;
    EXPECT_TRUE(look.excellent_glow) << group << "/" << index;
  }
  // Every row is found by its own key.
  for (const ItemLookRow& row : item_look_rows()) {
    // If two rows shared a key but differed in look_id, the lookup could return only one of them,
    // and the other's comparison would fail here.
    EXPECT_EQ(item_look(row.group, row.index).look_id, row.look.look_id) << int(row.group) << "/" << row.index;
    EXPECT_EQ(item_look(row.group, row.index).glow_mode, row.look.glow_mode) << int(row.group) << "/" << row.index;
  }
}

TEST(ItemLookTable, InstalledTheLevelMapsGiveTheLookBuildersTheirGlowLevels) {
  // The specs below come from the assets side, so the table has to be installed before the first
  // item_look_spec call.
  install_item_looks();
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    std::uint8_t level;
    std::uint8_t glow;
  };
  // Each entry is group, index, item level, expected glow. A level map picks by item level: 4/7
  // turns level 3 into 7 and level 8 into 17. A fixed look ignores it: 13/39 glows at 13 although
  // its level is 2. 1/3 passes level 11 through unchanged.
  const Case cases[] = {
      {4, 7, 3, 7},     {4, 7, 0, 0},    {4, 7, 8, 17},   {4, 15, 20, 31},  // a level above 15: the 16th entry
      {14, 0, 1, 7},    {14, 0, 0, 0},   {12, 0, 15, 0},  {12, 15, 0, 8},
      {13, 39, 2, 13},  {14, 17, 8, 13}, {14, 17, 6, 6},  {1, 3, 11, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assets::item_look_spec(c.group, c.index, c.level, false, false).glow_level, c.glow)
        << int(c.group) << "/" << c.index << " level " << int(c.level);
  }
  // A highlighted item shows its highlight unless its look forbids it.
  EXPECT_FALSE(assets::item_look_spec(12, 0, 15, true, false).excellent_glow);
  // The fourth argument is the highlight flag. 1/3 shows the glow with it and, on the next line,
  // not without it, so the look only permits the glow and the item must still ask for it.
  EXPECT_TRUE(assets::item_look_spec(1, 3, 0, true, false).excellent_glow);
  EXPECT_FALSE(assets::item_look_spec(1, 3, 0, false, false).excellent_glow);
}

}  // namespace
}  // namespace orv::actors
