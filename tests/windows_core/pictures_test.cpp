// The item pictures a window asks for are written back only when a row differs.
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using orv::windows::item_rows_equal;
using orv::windows::Picture;

TEST(ItemRows, EqualOnlyWhenEveryRowIs) {
  const Picture row{{}, "cashshop", 1, 2, 3, 4};
  EXPECT_TRUE(item_rows_equal({}, {}));
  std::vector<Picture> a{row}, b{row};
  EXPECT_TRUE(item_rows_equal(a, b));
  b.push_back(row);
  EXPECT_FALSE(item_rows_equal(a, b)) << "one row more";
  b = a;
  b[0].x1 += 0.001f;
  EXPECT_FALSE(item_rows_equal(a, b));
  b = a;
  b[0].item.level = 1;
  EXPECT_FALSE(item_rows_equal(a, b));
  b = a;
  b[0].pane = "cashshop_box";
  EXPECT_FALSE(item_rows_equal(a, b));
  a[0].x0 = b[0].x0 = NAN;
  b[0].pane = a[0].pane;
  EXPECT_FALSE(item_rows_equal(a, b)) << "a NaN never equals";
}

}  // namespace
