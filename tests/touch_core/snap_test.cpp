// Small buttons grow to a fingertip's box round their centre; a finger in one or more grown boxes
// goes to the nearest centre.
#include "touch_core/snap.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orv::touch::SmallButton;

TEST(SmallButtons, AFingerInAGrownBoxGoesToTheNearestCentre) {
  const std::vector<SmallButton> buttons{{{100, 100}, {20, 20}}, {{130, 100}, {20, 20}}, {{300, 100}, {80, 40}}};
  struct Case {
    const char* what;
    glm::vec2 finger;
    std::optional<std::size_t> want;
  } cases[] = {
      {"on the first button", {100, 100}, 0},
      {"beside it, inside its 36 x 38 box", {90, 118}, 0},
      {"just outside its box", {100, 119.5f}, std::nullopt},
      {"in both boxes, nearer the second", {116, 100}, 1},
      {"on a button as large as a fingertip", {300, 100}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::touch::nearest_small_button(buttons, c.finger), c.want) << c.what;
  // The same distance to two centres: the first found keeps it.
  EXPECT_EQ(orv::touch::nearest_small_button(buttons, {115, 100}), 0u);
  // A 20 x 60 button grows only in width.
  const SmallButton tall[] = {{{0, 0}, {20, 60}}};
  EXPECT_EQ(orv::touch::nearest_small_button(tall, {0, 29}), 0u);
  EXPECT_EQ(orv::touch::nearest_small_button(tall, {17.5f, 0}), 0u);
  EXPECT_EQ(orv::touch::nearest_small_button(tall, {18.5f, 0}), std::nullopt);
}

}  // namespace
