#pragma once
// The colour classes of description rows by name (the item line drawer's palette).
#include <cstdint>

namespace orv::inventory::colour {

inline constexpr std::uint8_t kWhite = 0, kLightBlue = 1, kRed = 2, kGold = 3, kGreen = 4, kGrey = 5, kMagenta = 6,
                              kRedBar = 7, kBlueBar = 8, kAmberBar = 9, kAncient = 10, kViolet = 11, kOrange = 12;

}  // namespace orv::inventory::colour
