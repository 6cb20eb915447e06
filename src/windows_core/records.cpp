/*
 * Compares picture lists and works out class codes and tiers, without keeping state.
 */
#include "windows_core/records.hpp"

namespace orv::windows {

bool item_rows_equal(std::span<const Picture> a, std::span<const Picture> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

std::uint8_t hero_class_code(const Hero& hero, std::string_view name, std::uint32_t class_number) {
  for (const Hero::Character& c : hero.classes)
    if (c.name == name) return c.class_code;
  // Without this check the unsigned subtraction would wrap and yield 252.
  if (class_number == 0) return 0;
  return static_cast<std::uint8_t>(4 * (class_number - 1));
}

std::uint8_t class_tier(std::uint8_t code) {
  switch (code & 3) {
    case 0: return 1;
    // Code 13 is base 3, step 1, giving tier 3; code 5 is base 1, giving tier 1.
    case 1: return (code >> 2) == 3 || (code >> 2) == 4 ? 3 : 1;
    case 2: return 2;
    default: return 3;
  }
}

}  // namespace orv::windows
