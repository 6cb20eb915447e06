/*
 * Checks how an item kind leads to a model file, how level can swap that file, and how level can
 * replace the pose used to view it. The pose tests pass a fallback pose directly or through a
 * process-wide hook, which has to be cleared afterwards. File choice and pose choice are separate:
 * a level may change one and leave the other alone.
 */
#include "items/item_models.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orv::items;

TEST(ItemModelFile, Rows) {
  struct Case {
    std::uint8_t g;
    std::uint16_t i;
    std::string_view path;
    std::uint8_t w, h;
  };
  // Paths cannot be worked out from the index: 4/17 uses Bow18 but 4/20 uses Bow20, and 0/26 has
  // an underscore where 0/31 has none. Spelling and letter case are compared exactly, so odd names
  // must stay as they are.
  const Case cases[] = {
      {0, 0, "Item/Sword01.bmd", 1, 2},
      {0, 9, "Item/Sword10.bmd", 2, 3},
      {0, 20, "Item/sword21.bmd", 1, 4},
      {0, 26, "Item/Sword_27.bmd", 1, 4},
      {0, 31, "Item/Sword32.bmd", 2, 4},
      {1, 5, "Item/Axe06.bmd", 2, 3},
      {2, 13, "Item/saint.bmd", 1, 4},
      {2, 18, "Item/gamble_safter01.bmd", 1, 4},
      {3, 10, "Item/spear11.bmd", 2, 4},
      {4, 7, "Item/Arrows01.bmd", 1, 1},
      {4, 8, "Item/CrossBow01.bmd", 2, 2},
      {4, 14, "Item/CrossBow07.bmd", 2, 3},
      {4, 17, "Item/Bow18.bmd", 2, 4},
      {4, 20, "Item/Bow20.bmd", 2, 4},
      {5, 21, "Item/Book_of_Quorveth.bmd", 1, 2},
      {5, 36, "Item/Zozadurezus.bmd", 1, 4},
      {6, 14, "Item/Shield15.bmd", 2, 3},
      {6, 18, "Item/Shield_19.bmd", 2, 2},
      {6, 21, "Item/crosssheild.bmd", 2, 2},
      {7, 10, "Player/HelmLunethe01.bmd", 2, 2},
      {7, 73, "Player/HelmMale74.bmd", 2, 2},
      {8, 19, "Player/ArmorMaleTest20.bmd", 2, 2},
      {8, 20, "Player/ArmorMale21.bmd", 2, 3},
      {9, 18, "Player/t_PantMale19.bmd", 2, 2},
      {10, 29, "Player/HDK_GloveMale01.bmd", 2, 2},
      {11, 38, "Player/CW_BootMale05.bmd", 2, 2},
      {12, 3, "Item/Wing04.bmd", 5, 3},
      {12, 45, "Item/Gem06.bmd", 1, 1},
      {12, 100, "Item/s30_sphere01.bmd", 1, 1},
      {12, 117, "Item/s30_sphere03.bmd", 1, 1},
      {12, 129, "Item/s30_sphere05.bmd", 1, 1},
      {12, 132, "Item/Ingameshop/lunethe_wing.bmd", 3, 2},
      {12, 135, "Item/Wing50.bmd", 2, 2},
      {12, 73, "Item/s30_sphere_body04.bmd", 1, 1},
      {13, 18, "Item/EventSkarvaneKeep02.bmd", 2, 2},
      {13, 37, "Item/FR_6.bmd", 2, 2},
      {13, 145, "Item/DarkHorseHorn.bmd", 1, 1},
      {14, 9, "Item/Beer01.bmd", 1, 2},
      {14, 162, "Item/MagicBox01.bmd", 1, 1},
      {14, 170, "Item/partCharge2/elitescroll_magic.bmd", 1, 1},
      {15, 0, "Item/Book01.bmd", 1, 2},
      {15, 19, "Item/rollofpaper.bmd", 1, 2},
      {15, 28, "Item/Book18.bmd", 1, 2},
  };
  for (const Case& k : cases) {
    auto row = item_model_file(k.g, k.i);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(row) << int(k.g) << "/" << k.i;
    EXPECT_EQ(*row, (ItemModelRow{k.path, k.w, k.h})) << int(k.g) << "/" << k.i << " " << row->path;
  }
  // The first pair's type settles the list's element type, which lets the rest be bare braces. The
  // list mixes gaps, a group past the last one and an index far out of range.
  for (auto [g, i] : {std::pair{0, 29}, {7, 15}, {10, 53}, {12, 20}, {14, 12}, {15, 25}, {16, 0}, {3, 4000}})
    EXPECT_FALSE(item_model_file(static_cast<std::uint8_t>(g), static_cast<std::uint16_t>(i))) << g << "/" << i;
  EXPECT_EQ(item_model_row_count(), 700u);
}

TEST(ItemModelFile, LevelLooks) {
  auto model = [](std::uint8_t g, std::uint16_t i, std::uint8_t level) {
    return item_model_file_for(Item{.index = i, .group = g, .level = level});
  };
  // Only some levels of 14/11 have a file of their own: 9 gives MagicBox08 and 13 gives
  // MagicBox05, while 4, 7 and 16 all give MagicBox01.
  EXPECT_EQ(model(14, 11, 4), "Item/MagicBox01.bmd");
  EXPECT_EQ(model(14, 11, 7), "Item/MagicBox01.bmd");
  EXPECT_EQ(model(14, 11, 9), "Item/MagicBox08.bmd");
  EXPECT_EQ(model(14, 11, 13), "Item/MagicBox05.bmd");
  EXPECT_EQ(model(14, 11, 16), "Item/MagicBox01.bmd");
  EXPECT_EQ(model(13, 19, 2), "Item/Bow19.bmd");
  EXPECT_EQ(model(13, 19, 3), "Item/Staff11.bmd");
  EXPECT_EQ(model(13, 20, 3), "Item/RingOfLordEvent00.bmd");
  // A kind without a model row gives nothing here too.
  EXPECT_EQ(model(0, 29, 0), std::nullopt);
}

TEST(ItemViewPose, LevelPosesReplaceTheKindPose) {
  // The values are mostly distinct and the last is 7, so a level pose that let the kind's pose
  // show through would be noticed.
  const CellPose kind{0.9f, 0.9f, 0.005f, 1, 2, 3, 10, 20, 30, 7};
  auto pose = [&](std::uint8_t g, std::uint16_t i, std::uint8_t level) {
    return item_view_pose(Item{.index = i, .group = g, .level = level}, kind);
  };
  // Level 3 of 13/19 changes the model to Staff11 but has no pose of its own, so the kind's pose
  // comes back whole.
  EXPECT_EQ(pose(13, 19, 3), kind);
  EXPECT_EQ(pose(14, 11, 4), kind);
  EXPECT_EQ(pose(14, 11, 16), kind);
  // A level pose replaces all ten numbers: the last is 0 here, not the 7 passed in.
  EXPECT_EQ(pose(14, 11, 13), (CellPose{0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0}));
  EXPECT_EQ(pose(14, 11, 10), (CellPose{0.5f, 0.95f, 0.001f, 0, 0, 0, 270, -10, 0, 0}));
  EXPECT_EQ(pose(14, 34, 1), (CellPose{0.5f, 0.95f, 0.002f, 0, 0.06f, 0, 0, -10, 0, 0}));
  EXPECT_EQ(pose(13, 19, 0), (CellPose{0.5f, 0.5f, 0.001f, 0, 0, 0, 180, 270, 15, 0}));

  // The hook puts the index in the first number, which shows whether a pose came from it.
  set_item_box_pose([](std::uint8_t, std::uint16_t index) { return CellPose{float(index)}; });
  EXPECT_EQ(item_view_pose(Item{.index = 5, .group = 0})[0], 5.0f);
  // 14/11 at level 2 has its own pose, so the hook is passed over; the hook's pose would hold 0 in
  // this place.
  EXPECT_EQ(item_view_pose(Item{.index = 11, .group = 14, .level = 2})[7], 180.0f);
  // Without a hook the fallback is the all-zero pose; clearing it also keeps later tests from
  // seeing the lambda.
  set_item_box_pose(nullptr);
  EXPECT_EQ(item_view_pose(Item{.index = 5, .group = 0}), CellPose{});
}

}  // namespace
