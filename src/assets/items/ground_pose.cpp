/*
 * Looks up how an item is posed from its group and index: the group picks a table, the table is
 * scanned for a range holding the index, and anything unlisted gets a common default. The tables
 * are built at compile time and never change, so the lookup needs no set-up.
 */
#include "assets/items/ground_pose.hpp"

#include <span>

namespace orv::assets {

namespace {

// Both ends are included, so a single item has first equal to last.
struct PoseRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  ItemPose pose;
};

// Means that the row sets no scale, which the caller can tell apart from an explicit 1.0.
constexpr std::optional<float> kNone = std::nullopt;
// The arguments are first index, last index, scale, three angles in degrees and an offset that is
// 0 unless given.
constexpr PoseRange r(std::uint16_t first, std::uint16_t last, std::optional<float> scale, float x, float y, float z,
                      float offset = 0.0f) {
  return PoseRange{first, last, ItemPose{scale, {x, y, z}, offset}};
}
constexpr PoseRange one(std::uint16_t index, std::optional<float> scale, float x, float y, float z, float offset = 0.0f) {
  return r(index, index, scale, x, y, z, offset);
}

// Index 19 needs a row of its own for its 0.7 scale, which splits the range around it. Indices 29
// and 30 are not listed and fall to the default.
constexpr PoseRange kGroup0[] = {r(0, 18, kNone, 60, 0, -45), one(19, 0.7f, 60, 0, -45), r(20, 28, kNone, 60, 0, -45),
                                 r(31, 35, kNone, 60, 0, -45)};
constexpr PoseRange kGroup1[] = {r(0, 8, kNone, 60, 0, -45)};
constexpr PoseRange kGroup2[] = {r(0, 18, kNone, 0, 270, -45)};
constexpr PoseRange kGroup3[] = {r(0, 11, kNone, 0, 270, -45)};
// Index 17 is posed unlike its neighbours on both sides, so ranges here must not be merged across
// it.
constexpr PoseRange kGroup4[] = {r(0, 7, kNone, 0, 270, -45), r(8, 16, kNone, 90, 0, -45), one(17, kNone, 0, 270, -45),
                                 r(18, 19, kNone, 90, 0, -45), r(23, 24, kNone, 0, 270, -45)};
constexpr PoseRange kGroup5[] = {r(0, 23, kNone, 0, 270, -45), r(30, 34, kNone, 0, 270, -45), one(36, kNone, 0, 270, -45)};
constexpr PoseRange kGroup6[] = {r(0, 21, kNone, 0, 270, 225)};
// Every row carries the offset -160, which the default lacks, so an unlisted index such as 15 or
// 71 differs in offset as well. Indices 39 to 44 are the only ones here with a scale.
constexpr PoseRange kGroup7[] = {
    r(0, 14, kNone, 0, 0, -45, -160),   r(16, 19, kNone, 0, 0, -45, -160),  r(21, 22, kNone, 0, 0, -45, -160),
    r(24, 31, kNone, 0, 0, -45, -160),  r(33, 36, kNone, 0, 0, -45, -160),  one(38, kNone, 0, 0, -45, -160),
    r(39, 44, 1.5f, 0, 0, 45, -160),    r(45, 46, kNone, 0, 0, -45, -160),  r(49, 53, kNone, 0, 0, -45, -160),
    r(59, 61, kNone, 0, 0, -45, -160),  r(62, 70, kNone, 250, 180, 45, -160), one(72, kNone, 250, 180, 45, -160),
    one(73, kNone, 0, 0, -45, -160)};
// This table and the next two share their angles and differ in offset: -100, -50 and -70.
constexpr PoseRange kGroup8[] = {r(0, 53, kNone, 270, 0, -45, -100), r(59, 73, kNone, 270, 0, -45, -100)};
constexpr PoseRange kGroup9[] = {r(0, 53, kNone, 270, 0, -45, -50), r(59, 73, kNone, 270, 0, -45, -50)};
// The second range starts at 62, not 59 as in the two tables above, so index 60 gets the default
// here but a listed pose there.
constexpr PoseRange kGroup10[] = {r(0, 53, kNone, 270, 0, -45, -70), r(62, 71, kNone, 270, 0, -45, -70)};
// Only 62 to 72 are listed; lower indices take the default pose.
constexpr PoseRange kGroup11[] = {r(62, 72, kNone, 250, 180, 45)};
// Unscaled rows share one pose, and the scaled ones, at 0.3 or 0.6, have their own angles. Indices
// 51 to 59 are among those left to the default.
constexpr PoseRange kGroup12[] = {r(0, 24, kNone, 270, 0, 45),   r(30, 31, kNone, 270, 0, 45), r(32, 34, 0.3f, 0, 0, 90),
                                  r(35, 50, kNone, 270, 0, 45),  r(60, 65, 0.6f, 0, 0, -45),   r(70, 72, 0.6f, 0, 0, -45),
                                  r(73, 74, kNone, 270, 0, 45),  r(100, 129, 0.6f, 0, 0, -45),
                                  r(130, 143, kNone, 270, 0, 45)};
// Angles may be negative or above 180 and are stored as written. Index 17 falls in the second row
// and gets scale 0.48 with (-45, -5, 18), while index 15 is in no row and gets the default.
constexpr PoseRange kGroup13[] = {
    one(14, kNone, 0, 0, 45),        r(16, 17, 0.48f, -45, -5, 18),   one(18, 0.48f, 165, -168, 198),
    r(21, 24, kNone, 0, 0, 20),      one(30, 0.5f, -45, 0, 45),       one(33, 1.2f, 0, 0, 45),
    one(34, kNone, 90, 0, -45),      one(35, kNone, 0, 0, 90),        one(36, 1.3f, 0, 0, 90),
    one(37, kNone, 0, 0, 180),       r(43, 48, 0.5f, 90, 0, -45),     one(49, 0.3f, 90, 0, -45),
    one(50, 0.6f, 0, 0, -45),        one(51, 0.45f, 90, 0, -45),      r(52, 53, 1.2f, 0, 0, -45),
    r(54, 58, 0.7f, 0, 0, 90),       one(59, 0.2f, 0, 0, 90),         one(60, 1.5f, 0, 0, 90),
    r(61, 63, 0.5f, 90, 0, -45),     one(64, 0.21f, 0, 0, 70),        one(65, 0.5f, 0, 0, 70),
    one(66, 1.0f, 270, 0, -45),      r(83, 93, 0.5f, 0, 0, 90),       r(97, 98, 1.0f, 270, 0, -45),
    one(103, 1.0f, 0, 0, -45),       r(104, 105, 1.0f, 270, 0, -45),  one(107, 1.0f, 270, 0, -45),
    r(109, 115, 1.0f, 270, 0, -45),  one(116, 0.5f, 90, 0, -45),      one(121, 0.5f, 90, 0, -45),
    one(123, 0.4f, 30, 0, -45),      r(125, 127, 0.5f, 90, 0, -45),   r(135, 144, 0.2f, 90, 0, -45)};
// Rows are in rising order without overlaps. A new item inside an existing range needs that range
// split, or the earlier row hides the new one.
constexpr PoseRange kGroup14[] = {
    one(16, kNone, 270, 0, 45),     one(17, kNone, 90, 0, -45),     one(18, kNone, 270, 0, 270),
    one(19, kNone, 270, 0, 90),     one(20, kNone, 0, 0, 45),       one(21, kNone, 270, 0, 90),
    one(23, kNone, 0, 45, 45),      r(24, 26, kNone, 0, 0, 45),     one(29, kNone, 90, 0, 70),
    r(32, 34, 0.7f, 0, 0, 90),      one(42, 1.3f, 270, 0, -15),     r(43, 44, 1.0f, 270, 0, -15),
    one(45, 0.9f, 0, 0, 90),        r(46, 48, 0.7f, 90, 0, -45),    one(49, 0.9f, 0, 0, 90),
    one(50, 0.26f, 0, 0, 90),       one(52, 0.4f, 0, 0, -10),       one(53, 0.2f, 0, 0, 90),
    one(54, 0.5f, 90, 0, -45),      one(58, 0.3f, 0, 0, 90),        r(59, 60, 0.3f, 90, 90, -45),
    r(61, 62, 0.3f, 90, 0, -45),    one(63, 1.5f, 70, 0, -45),      one(64, 0.8f, 0, 0, -45),
    one(65, 0.6f, 90, 0, -45),      one(66, 0.8f, 90, 0, -45),      one(67, 0.8f, 270, 0, -45),
    one(68, 0.6f, 0, 0, -135),      r(70, 71, 0.6f, 0, 0, 90),      r(72, 82, 0.5f, 0, 0, 90),
    one(83, 0.3f, 90, 0, -45),      one(84, 0.8f, 0, 0, 90),        one(85, 0.9f, 0, 0, 90),
    one(86, 0.7f, 0, 0, 90),        one(87, 1.3f, 0, 0, 90),        one(88, 0.7f, 180, 180, -45),
    r(89, 90, 0.7f, 30, 0, 90),     r(91, 93, 0.5f, 90, 0, -45),    one(94, 0.6f, 0, 0, 90),
    one(95, 0.5f, 90, 0, -45),      one(96, 0.2f, 0, 0, 90),        r(97, 98, 0.5f, 0, 0, 90),
    one(99, 1.0f, 70, 0, 0),        one(100, 1.0f, 180, 0, -45),    r(110, 113, 1.0f, 270, 0, -45),
    one(133, 1.0f, 270, 0, -45),    one(140, 0.5f, 0, 0, 90),       r(145, 150, 0.3f, 90, 0, -45),
    r(160, 161, 0.2f, 90, 0, -45),  r(171, 172, 0.5f, 0, 0, 90)};
constexpr PoseRange kGroup15[] = {r(19, 27, 0.8f, 270, 0, -45)};

// A table's place in this list is its group number, so a new group can only be added at the end,
// and a group without rows would still need an entry.
constexpr std::span<const PoseRange> kGroups[] = {kGroup0,  kGroup1,  kGroup2,  kGroup3,  kGroup4,  kGroup5,
                                                  kGroup6,  kGroup7,  kGroup8,  kGroup9,  kGroup10, kGroup11,
                                                  kGroup12, kGroup13, kGroup14, kGroup15};

}  // namespace

// The first matching row wins. Group 5, index 25 lies between two ranges and gets the default, as
// does any group from 16 up, which the size test keeps from reading past the list.
ItemPose item_ground_pose(std::uint8_t group, std::uint16_t index) {
  if (group < std::size(kGroups))
    for (const PoseRange& range : kGroups[group])
      if (index >= range.first && index <= range.last) return range.pose;
  return ItemPose{std::nullopt, {0.0f, 0.0f, -45.0f}, 0.0f};
}

}  // namespace orv::assets
