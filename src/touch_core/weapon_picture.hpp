#pragma once
// Which weapon picture the Attack button shows: the item in the first hand, else the second, by
// its group and name; arrows and bolts are not weapons.
#include <optional>
#include <string_view>

namespace orv::touch {

struct HandItem {
  unsigned group = 0;
  std::string_view name;
};

std::string_view weapon_picture(const std::optional<HandItem>& first, const std::optional<HandItem>& second);
// The glyph's side for the weapon picture on a button of diameter d.
float weapon_glyph_side(std::string_view picture, float d);

}  // namespace orv::touch
