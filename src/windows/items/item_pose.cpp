/*
 * Looks up how a model sits in its cell from a table built on first use and indexed by item group.
 * item_box_pose checks the group, asks pose_listed whether the kind has an entry, and then prefers
 * a special row to the group's shared one; a kind that fails either check gets the default pose.
 */
#include "windows/items/item_pose.hpp"

#include <array>
#include <vector>
#include <utility>

namespace orv::windows {
namespace {

// Both ends belong to the span, so a single kind is written as {36, 36}.
struct Span {
  std::uint16_t first, last;
};

// The pose replaces the shared row whole, so values that do not differ are repeated.
struct Special {
  std::uint16_t first, last;
  CellPose pose;
};

// A group's kinds with rows of their own, the row most of them share, and the rows that differ.
// The differing rows not fixed below keep the shared row until their tuning is known.
struct GroupPoses {
  std::vector<Span> own;
  std::vector<std::uint16_t> without;  // gaps in the ranges of `own`
  CellPose shared;
  std::vector<Special> special;
};

// Gaps are tested first and win over the ranges: in group 7, index 15 lies within 0 to 73 but is
// listed as a gap, so it counts as unlisted.
bool pose_listed(const GroupPoses& g, std::uint16_t i) {
  for (std::uint16_t w : g.without)
    if (w == i) return false;
  for (const Span& s : g.own)
    if (i >= s.first && i <= s.last) return true;
  return false;
}

const GroupPoses& poses_of(std::uint8_t group) {
  // A row's position is its group number, so rows must not be reordered. The caller must pass a
  // group of at most 15, as the access below is not checked.
  static const std::array<GroupPoses, 16> kGroups = {{
      // 0: swords
      {{{0, 28}, {31, 35}},
       {},
       {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 15, 0},
       {{0, 0, {0.8f, 0.85f, 0.0025f, -0.02f, 0.03f, 0, 180, 270, 15, 0}},
        {9, 9, {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 25, 0}},
        {24, 24, {0.8f, 0.85f, 0.0028f, -0.02f, 0.03f, 0, 180, 90, 15, 0}}}},
      {{{0, 8}}, {}, {0.8f, 0.7f, 0.0025f, 0, 0, 0, 180, 270, 15, 0}, {}},
      {{{0, 18}}, {}, {0.8f, 0.7f, 0.0025f, 0, 0, 0, 180, 270, 15, 0}, {}},
      {{{0, 11}}, {}, {0.6f, 0.65f, 0.0021f, 0, 0, 0, 180, 270, 25, 0}, {}},
      {{{0, 24}}, {}, {0.7f, 0.7f, 0.0025f, 0, 0, 0, 90, 180, 20, 0}, {}},
      {{{0, 23}, {30, 34}, {36, 36}},
       {},
       {0.6f, 0.55f, 0.0022f, 0, 0, 0, 180, 270, 15, 0},
       {{7, 7, {0.6f, 0.55f, 0.0022f, 0, 0, 0, 0, 0, 205, 0}}}},
      {{{0, 21}}, {}, {0.5f, 0.6f, 0.0025f, 0, 0, 0, 270, 270, 0, 0}, {}},
      // 7: helms; the models whose origin lies far from their middle shift further.
      {{{0, 73}},
       {15, 20, 23, 32, 37, 47, 48, 54, 55, 56, 57, 58, 71},
       {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -160},
       {{62, 70, {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -170}},
        {72, 72, {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -170}}}},
      {{{0, 53}, {59, 73}},
       {},
       {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -100},
       {{2, 2, {0.5f, 1.05f, 0.0039f, 0, 0, 0, 270, -10, 0, -100}},
        {62, 72, {0.5f, 0.8f, 0.0039f, 0, 0, 0, 270, -10, 0, -113}}}},
      {{{0, 53}, {59, 73}}, {}, {0.5f, 0.9f, 0.0033f, 0, 0, 0, 270, -10, 0, -50}, {}},
      {{{0, 53}, {62, 71}}, {}, {0.5f, 0.9f, 0.0038f, 0, 0, 0, 270, -10, 0, -70}, {}},
      {{{0, 53}, {59, 73}}, {}, {0.5f, 0.9f, 0.0032f, 0, 0, 0, 270, -10, 0, 0}, {}},
      {{{0, 24}, {30, 50}, {60, 65}, {70, 74}, {100, 143}}, {}, {0.5f, 0.6f, 0.0017f, 0, 0, 0, 0, 0, 0, 0}, {}},
      {{{0, 5}, {7, 18}, {21, 76}, {80, 94}, {97, 98}, {103, 107}, {109, 116}, {121, 127}, {135, 144}},
       {},
       {0.5f, 0.7f, 0.002f, 0, -0.03f, 0, -90, 0, 0, 0},
       {{4, 4, {0.5f, 0.6f, 0.0015f, 0, 0, 0, -90, -90, 0, 0}}}},
      {{{0, 29}, {31, 54}, {58, 68}, {70, 124}, {126, 150}, {160, 161}, {170, 172}},
       {},
       {0.5f, 0.95f, 0.0035f, 0, 0, 0, 270, -10, 0, 0},
       {{63, 63, {0.5f, 0.95f, 0.007f, 0, 0.08f, 0, -50, -60, 0, 0}}}},
      {{{19, 27}, {30, 36}}, {}, {0.5f, 0.6f, 0.0023f, 0.03f, 0.03f, 0, 270, 0, 0, 0}, {}},
  }};
  return kGroups[group];
}

}  // namespace

CellPose item_box_pose(std::uint8_t group, std::uint16_t index) {
  if (group > 15) return kDefaultCellPose;
  const GroupPoses& g = poses_of(group);
  if (!pose_listed(g, index)) return kDefaultCellPose;
  // The first matching row wins. In group 0, index 9 gets the row with a z turn of 25 and index 10
  // the shared 15, while index 29, in no span, has already left with the default.
  for (const Special& s : g.special)
    if (index >= s.first && index <= s.last) return s.pose;
  return g.shared;
}

}  // namespace orv::windows
