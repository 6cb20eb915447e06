/*
 * Picks a picture name by trying the first hand, then the second, then falling back to a sword,
 * and scales a picture's glyph to the button. Group 4 is judged by name as bow, crossbow or
 * ammunition; other groups go through other_kind. The returned views point at string literals, so
 * they outlive the items.
 */
#include "touch_core/weapon_picture.hpp"

namespace orv::touch {
namespace {

bool has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

bool ammunition(std::string_view name) { return (has(name, "Arrow") && !has(name, "Bow")) || name == "Bolt"; }

std::string_view bow_kind(std::string_view name) {
  if (name.size() == 4) return "bow";
  return has(name, "Crossbow") || name == "Arquebus" ? "crossbow" : "bow";
}

// By name first, then by group; nothing for a group that holds no weapon.
std::optional<std::string_view> other_kind(const HandItem& item) {
  // These words are tested in this order and win over the group: a name with Sword in group 5
  // shows a sword, not a staff.
  if (has(item.name, "Scepter")) return "scepter";
  if (has(item.name, "Sword")) return "sword";
  if (has(item.name, "Axe")) return "axe";
  switch (item.group) {
    case 0: return "sword";
    case 1: return "axe";
    case 2: return "mace";
    case 3: return has(item.name, "Berdysh") || has(item.name, "Scythe") || has(item.name, "Bill of") ? "scythe" : "spear";
    case 5: return "staff";
    default: return std::nullopt;
  }
}

}  // namespace

std::string_view weapon_picture(const std::optional<HandItem>& first, const std::optional<HandItem>& second) {
  if (first) {
    if (first->group == 4) {
      if (!ammunition(first->name)) return bow_kind(first->name);
    } else if (const auto kind = other_kind(*first)) {
      return *kind;
    }
  }
  if (!second) return "sword";
  if (second->group == 4) return ammunition(second->name) ? "sword" : bow_kind(second->name);
  return other_kind(*second).value_or("sword");
}

float weapon_glyph_side(std::string_view picture, float d) {
  float n = 37.0f;
  if (picture == "axe") n = 32.0f;
  else if (picture == "bow") n = 36.0f;
  else if (picture == "spear") n = 33.0f;
  else if (picture == "staff") n = 42.0f;
  else if (picture == "scythe") n = 41.0f;
  else if (picture == "scepter") n = 39.0f;
  // The sides are given for a button 72 across: a staff on a button of 36 gets 36 * 42 / 72 = 21.
  return d * n / 72.0f;
}

}  // namespace orv::touch
