// Where the cells' item models stand through the item camera each frame: sized to their cells,
// the held item on the pointer and in front, the bottom bar's cells sliding with it, the held and
// hovered models turning.
#include "windows/items/item_placement.hpp"
#include "windows/items/item_pose.hpp"
#include "windows/items/item_views.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace orv;
using namespace orv::windows;

ItemView bag_view(std::uint8_t kind = kOwnInventory, std::uint8_t slot = 12) {
  ItemView v;
  v.x0 = 465, v.y0 = 200, v.x1 = 485, v.y1 = 260;  // a 1 x 3 cell
  v.pose = kDefaultCellPose;
  v.rotation = cell_rotation(v.pose[6], v.pose[7], v.pose[8]);
  v.kind = kind;
  v.slot = slot;
  return v;
}

PlacementFrame frame_640() {
  PlacementFrame f;
  f.width = 640, f.height = 480;
  f.main = {1, 0, 0};
  f.bar = {1, 0, 0};
  return f;
}

testing::AssertionResult same_turn(glm::quat a, glm::quat b) {
  if (std::abs(glm::dot(a, b)) > 0.9999f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "turns differ by " << glm::degrees(glm::angle(glm::inverse(a) * b)) << " degrees";
}

void expect_vec(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST(ItemPlacement, AModelSitsAtItsPosesPointOfTheCellInTheCamerasSpace) {
  const ItemView v = bag_view();
  const ViewPlace p = place_item_view(v, frame_640());
  // Across 0.5, down 0.6 of the cell: (475, 236) on a 640 x 480 window centred at the origin.
  expect_vec(p.translation, {475 - 320, 240 - 236, 0});
  EXPECT_FLOAT_EQ(p.scale, 137.5f * 0.0025f);
  EXPECT_TRUE(same_turn(p.rotation, v.rotation));

  PlacementFrame tall = frame_640();
  tall.height = 300;  // the upright layout's view height
  EXPECT_FLOAT_EQ(place_item_view(v, tall).translation.y, 150 - 236);
}

TEST(ItemPlacement, TheHeldModelFollowsThePointerEnlargedInFrontAndTurning) {
  PlacementFrame f = frame_640();
  f.held = {true, kOwnInventory, 12};
  f.pointer = glm::vec2(100, 100);
  f.elapsed = 0.2;  // 90 degrees
  const ItemView v = bag_view();
  const ViewPlace p = place_item_view(v, f);
  const float s = 137.5f * 1.4285715f;
  // The cell's 20 x 60 centred on the pointer: (90..110, 70..130), the pose point at (100, 106).
  expect_vec(p.translation, {100 - 320, 240 - 106, 1500});
  EXPECT_FLOAT_EQ(p.scale, s * 0.0025f);
  EXPECT_TRUE(same_turn(p.rotation, cell_rotation(270, 90, 0))) << "the tilt about X stays, Y turns";

  f.pointer.reset();  // outside the window: over its cell, still enlarged, in front
  const ViewPlace away = place_item_view(v, f);
  expect_vec(away.translation, {475 - 320, 240 - 236, 1500});
  EXPECT_FLOAT_EQ(away.scale, s * 0.0025f);

  f.elapsed = 0.8;  // a full turn
  EXPECT_TRUE(same_turn(place_item_view(v, f).rotation, cell_rotation(270, 0, 0)));
}

TEST(ItemPlacement, BottomBarCellsSlideWithTheBarUnlessHeld) {
  PlacementFrame f = frame_640();
  f.bar = {1, 0, 50};  // slid 50 pixels down
  ItemView quick = bag_view(kQuickSlotSource, 0);
  quick.x0 = 10, quick.y0 = 443, quick.x1 = 30, quick.y1 = 463;
  EXPECT_FLOAT_EQ(place_item_view(quick, f).translation.y, 240 - (493 + 0.6f * 20));
  f.held = {true, kQuickSlotSource, 0};
  EXPECT_FLOAT_EQ(place_item_view(quick, f).translation.y, 240 - (443 + 0.6f * 20)) << "held: the main placement";
  ItemView above = bag_view();
  EXPECT_FLOAT_EQ(place_item_view(above, f).translation.y, 240 - 236) << "a cell above the bar stays";
}

TEST(ItemPlacement, HoveredModelsTurnPicturesNever) {
  PlacementFrame f = frame_640();
  f.elapsed = 0.1;  // 45 degrees
  const ItemView v = bag_view();
  f.hover = ui::CanvasPoint{485, 260};  // the corner: edges count
  EXPECT_TRUE(same_turn(place_item_view(v, f).rotation, cell_rotation(270, 45, 0)));
  f.hover = ui::CanvasPoint{486, 260};
  EXPECT_TRUE(same_turn(place_item_view(v, f).rotation, v.rotation)) << "off the cell";
  f.hover = ui::CanvasPoint{470, 210};
  const ItemView picture = bag_view(kPictureSource, 0);
  EXPECT_TRUE(same_turn(place_item_view(picture, f).rotation, picture.rotation));
}

TEST(ItemPlacement, AFittedModelIsCentredOnItsFitAndScaledByIt) {
  ItemView v = bag_view(kPictureSource, 0);
  v.x0 = 100, v.y0 = 100, v.x1 = 200, v.y1 = 160;
  v.fitted = true, v.fit_scale = 0.5f, v.centre = {0, 0, 40};
  v.centred = true, v.size_factor = 5.0f / 7.0f;
  const ViewPlace p = place_item_view(v, frame_640());
  // S = 137.5 x 5/7 x 0.5 = 49.107143. The default pose turns 270 degrees about X and -10 about Y,
  // which takes the centre (0, 0, 40) to (0, 40, 0): the model stands at the rectangle's centre
  // (150, 130) less S x 40 upwards.
  expect_vec(p.translation, {150 - 320, 240 - 130 - 1964.2857f, 0});
  EXPECT_FLOAT_EQ(p.scale, 49.107143f * 0.0025f);
}

TEST(ItemPlacement, TheFrameTakesThePointerInsideTheWindowAndHoversOnlyWithoutAHeldItem) {
  ui::WindowMetrics w{1280, 960, 2.0f, ui::CanvasPoint{400, 300}};
  ui::Panes panes;
  PlacementFrame f = placement_frame(w, {}, panes, {}, 0.0);
  EXPECT_EQ(f.width, 640);
  ASSERT_TRUE(f.pointer);
  EXPECT_EQ(*f.pointer, glm::vec2(200, 150)) << "logical pixels";
  ASSERT_TRUE(f.hover);
  EXPECT_FALSE(placement_frame(w, {}, panes, {true, 0, 12}, 0.0).hover) << "an item in hand";
  panes.open("msgbox", 150, 100, 100, 100);
  EXPECT_FALSE(placement_frame(w, {}, panes, {}, 0.0).hover) << "a floating pane covers the pointer";
  w.pointer_physical.reset();
  EXPECT_FALSE(placement_frame(w, {}, panes, {}, 0.0).pointer);
}

TEST(ItemPlacement, AHeldStandInIsCentredOnThePointerAt10Sevenths) {
  const ItemStandIn box{465, 200, 485, 260, kOwnInventory, 12};
  PlacementFrame f = frame_640();
  EXPECT_EQ(place_stand_in(box, f), (PanelRect{465, 200, 485, 260}));
  f.held = {true, kOwnInventory, 12};
  f.pointer = glm::vec2(100, 100);
  const PanelRect r = place_stand_in(box, f);
  EXPECT_FLOAT_EQ(r.x1 - r.x0, 20 * 1.4285715f);
  EXPECT_FLOAT_EQ((r.y0 + r.y1) / 2, 100);
}

}  // namespace
