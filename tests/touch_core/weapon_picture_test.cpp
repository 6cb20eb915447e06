/*
 * Checks which weapon picture stands for the items in two hands. The first hand that holds a
 * weapon decides by group and name; shields, ammunition and other items are passed over, and sword
 * is the fallback.
 */
#include "touch_core/weapon_picture.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using orv::touch::HandItem;

TEST(WeaponPicture, TheFirstHandByNameAndGroupThenTheSecond) {
  const std::optional<HandItem> none;
  // The name splits a group: a scepter and a mace are both in group 2. "Light Crossbow" also
  // contains "bow", so the crossbow must be matched first.
  const std::vector<std::tuple<std::optional<HandItem>, std::optional<HandItem>, std::string_view>> cases{
      {none, none, "sword"},
      {HandItem{4, "Bow"}, none, "bow"},              // four letters
      {HandItem{4, "Light Crossbow"}, none, "crossbow"},
      {HandItem{4, "Arquebus"}, none, "crossbow"},
      {HandItem{4, "Elven Bow"}, none, "bow"},
      {HandItem{4, "Arrows"}, HandItem{1, "Small Axe"}, "axe"},  // ammunition: the other hand
      {HandItem{4, "Bolt"}, HandItem{4, "Arrows"}, "sword"},
      {HandItem{2, "Great Scepter"}, none, "scepter"},
      {HandItem{3, "Berdysh"}, none, "scythe"},
      {HandItem{3, "Dragon Lance"}, none, "spear"},
      {HandItem{5, "Legendary Staff"}, none, "staff"},
      {HandItem{6, "Small Shield"}, HandItem{2, "Mace"}, "mace"},  // a shield is no weapon
      {HandItem{6, "Small Shield"}, HandItem{7, "Helm"}, "sword"},
  };
  for (const auto& [first, second, want] : cases)
    EXPECT_EQ(orv::touch::weapon_picture(first, second), want) << (first ? first->name : "-") << " / " << (second ? second->name : "-");
  // Out of the same 72 px, the staff's glyph gets a larger side than the mace's.
  EXPECT_FLOAT_EQ(orv::touch::weapon_glyph_side("staff", 72.0f), 42.0f);
  EXPECT_FLOAT_EQ(orv::touch::weapon_glyph_side("mace", 72.0f), 37.0f);
}

}  // namespace
