#pragma once
// Items of known cell sizes from the built-in model table, for the grid tests.
#include "items/item.hpp"
#include "items/item_models.hpp"

#include <gtest/gtest.h>

namespace windows_test {

inline orv::items::Item item_of(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  orv::items::Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = 10;
  return it;
}

// Checked against the table, so a changed table fails here and not in a puzzling geometry test.
inline orv::items::Item sized(std::uint8_t group, std::uint16_t index, std::uint8_t w, std::uint8_t h) {
  const auto row = orv::items::item_model_file(group, index);
  EXPECT_TRUE(row && row->width == w && row->height == h) << "kind " << int(group) << "/" << index;
  return item_of(group, index);
}

inline orv::items::Item one_by_one() { return sized(14, 0, 1, 1); }   // a potion
inline orv::items::Item two_by_two() { return sized(7, 0, 2, 2); }    // a helm
inline orv::items::Item one_by_three() { return sized(0, 1, 1, 3); }  // a sword
inline orv::items::Item two_by_three() { return sized(0, 9, 2, 3); }
inline orv::items::Item two_by_four() { return sized(3, 0, 2, 4); }

}  // namespace windows_test
