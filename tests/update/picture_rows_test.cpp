#include "update/picture_rows.hpp"

#include <gtest/gtest.h>

namespace {

using orv::update::TwoState;

engine::ImageRect rect(float y0, float y1) { return {{0.0f, y0}, {324.0f, y1}}; }

TEST(TwoStateRows, EachStateShowsItsSheetRow) {
  EXPECT_EQ(orv::update::two_state_row({1}), rect(87, 174));
  EXPECT_EQ(orv::update::two_state_row({0}), rect(174, 261));
}

TEST(TwoStateRows, OnlyPicturesWhoseStateWasAddedOrChangedAreRewritten) {
  engine::World world;
  const engine::Entity a = world.spawn(engine::ImageNode{}, TwoState{1});
  const engine::Entity b = world.spawn(engine::ImageNode{}, TwoState{0});
  world.run_system(orv::update::picture_rows_system);
  EXPECT_EQ(world.get<engine::ImageNode>(a)->rect, rect(87, 174));  // from the first frame on
  EXPECT_EQ(world.get<engine::ImageNode>(b)->rect, rect(174, 261));

  // Someone else moves both rectangles; only the picture whose state was touched comes back.
  world.get_mut<engine::ImageNode>(a)->rect.reset();
  world.get_mut<engine::ImageNode>(b)->rect.reset();
  world.get_mut<TwoState>(a)->value = 1;  // the same value still counts as a change
  world.run_system(orv::update::picture_rows_system);
  EXPECT_EQ(world.get<engine::ImageNode>(a)->rect, rect(87, 174));
  EXPECT_FALSE(world.get<engine::ImageNode>(b)->rect.has_value());

  world.get_mut<TwoState>(b)->value = 1;
  world.run_system(orv::update::picture_rows_system);
  EXPECT_EQ(world.get<engine::ImageNode>(b)->rect, rect(87, 174));
}

}  // namespace
