/*
 * Picks an actor's weapon trail by trying three sources in turn. A present gear look decides
 * first, then the held items of a monster drawn with the player model; both go through
 * weapon_trail_texture. Other monsters get a fixed trail from their class number or first held
 * item. Nothing is kept between calls, so the answer follows the action and frame passed in.
 */
#include "effects/items/weapon_trail.hpp"

#include "actors/actor.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"

#include <algorithm>
#include <initializer_list>

namespace orv::effects {
namespace {

HandRecord hand_of(const actors::LookSlot& slot) { return {slot.index, slot.group, slot.level, 0, slot.state}; }

HandRecord hand_of(const std::optional<monsters::HeldItem>& item) {
  if (!item) return {};
  return {item->index, item->group, item->level, 0, 0};
}

bool in(std::uint16_t t, std::initializer_list<std::uint16_t> list) { return std::ranges::find(list, t) != list.end(); }

// The order of the tests decides: index 13 wins whatever the level, and level 99 must come before
// the >= 7 test, which would also match it. Level 6 falls through to the >= 5 colour.
glm::vec3 held_item_colour(const monsters::HeldItem& item) {
  if (item.index == 13) return {1.0f, 0.2f, 0.2f};
  if (item.level == 99) return {0.3f, 0.2f, 1.0f};
  if (item.level >= 7) return {1.0f, 0.6f, 0.2f};
  if (item.level >= 5) return {0.2f, 0.4f, 1.0f};
  if (item.level >= 3) return {1.0f, 0.2f, 0.2f};
  return {0.8f, 0.8f, 0.8f};
}

}  // namespace

std::optional<WeaponTrail> weapon_trail_for(const actors::Actor& actor, std::uint64_t action, float frame, float speed) {
  // A present look settles the answer even when weapon_trail_texture finds no trail; the monster
  // rules below are not tried then.
  if (actors::look_present(actor.look)) {
    return weapon_trail_texture(action, {hand_of(actor.look[0]), hand_of(actor.look[1])}, speed);
  }
  if (!actor.is_monster()) return std::nullopt;
  const std::uint16_t t = actor.class_number;
  if (const auto info = monsters::monster_info(t); info && info->model == "Player/player.bmd") {
    const monsters::HeldItems held = monsters::monster_held_items(t);
    return weapon_trail_texture(action, {hand_of(held.first), hand_of(held.second)}, speed);
  }
  // These monsters trail only in actions 3 and 4 and from frame 3 on, so frame 2.9 still gives
  // nothing.
  if ((action != 3 && action != 4) || frame < 3.0f) return std::nullopt;
  // Bones and held item come from the look class u, while the lists below test the actor's own
  // number t.
  const std::uint16_t u = monsters::look_class(t, actor.index);
  const auto info = monsters::monster_info(u);
  if (!info) return std::nullopt;
  const monsters::HandBones hands = monsters::monster_hand_bones(info->model);
  const std::uint64_t b1 = hands.first;
  const std::uint64_t b2 = hands.second;
  // Naming b1 twice stretches the band between two offsets along a single bone; the next case
  // spans two bones instead.
  if (in(t, {145, 175, 183, 191, 261, 269})) return WeaponTrail{"Effect/blur01.OZJ", b1, b1, 0.0f, -200.0f, 10, {0.3f, 0.2f, 1.0f}};
  if (in(t, {147, 177, 185, 193, 263, 271, 331}))
    return WeaponTrail{"Effect/motion_blur_r.OZJ", b1, b2, 0.0f, -20.0f, 10, glm::vec3(1.0f)};
  if (in(t, {160, 180, 188, 196, 266, 274}))
    return WeaponTrail{"Effect/blur01.OZJ", b1, b1, -20.0f, -120.0f, 10, {0.3f, 0.2f, 1.0f}};
  const std::optional<monsters::HeldItem> first = monsters::monster_held_items(u).first;
  if (!first || first->group != 0) return std::nullopt;
  return WeaponTrail{"Effect/blur01.OZJ", b1, b1, -20.0f, -120.0f, 1, held_item_colour(*first)};
}

}  // namespace orv::effects
