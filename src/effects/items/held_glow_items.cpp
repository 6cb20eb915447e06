// The item points of a posed held item, the glow sprites made at them, the choice of each item's
// rule and the swords' tip light.
#include "actors/looks/character_model.hpp"
#include "effects/items/held_glow.hpp"
#include "effects/items/tip_lights.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <array>

namespace orv::effects {
namespace {

// The point in item space: through item bone k's pose first when one is named.
std::optional<glm::vec3> held_item_space_point(const Held& held, std::optional<std::size_t> item_bone, glm::vec3 q) {
  if (!item_bone) return q;
  // A model with three bones accepts 0 to 2; asking for bone 3 yields nothing, which the callers
  // turn into a skipped glow.
  if (*item_bone >= held.item_bones.size()) return std::nullopt;
  return glm::vec3(held.item_bones[*item_bone] * glm::vec4(q, 1.0f));
}

struct SwordTip {
  float along = 0.0f;  // the item's y
  float across = 0.0f; // the item's z
};

// Looks at the index alone, so callers must check for group 0 themselves. Having no entry, as for
// index 6, means the sword has no tip light.
std::optional<SwordTip> sword_tip_of(std::uint16_t index) {
  switch (index) {
    case 4: case 5: case 13: return SwordTip{-110.0f, 5.0f};
    case 7: case 10: return SwordTip{-110.0f, 0.0f};
    case 8: case 9: return SwordTip{-110.0f, -5.0f};
    case 11: case 14: return SwordTip{-150.0f, 0.0f};
    case 12: return SwordTip{-160.0f, 0.0f};
    default: return std::nullopt;
  }
}

glm::vec3 sword_tip_colour(const Held& held) {
  if (held.group == 0 && held.index == 12) return glm::vec3(1.0f);
  // The first match wins, so the tiers must run from high to low: +7 and up, then +5 and +6, then
  // +3 and +4, then the grey rest. The test above comes first so that (0, 12) stays white at any
  // level.
  if (held.level > 6) return {0.5f, 0.4f, 0.3f};
  if (held.level >= 5) return {0.3f, 0.3f, 0.5f};
  if (held.level >= 3) return {0.5f, 0.3f, 0.3f};
  return {0.3f, 0.3f, 0.3f};
}

bool is_brennisk_weapon(const Held& h) {
  return (h.group == 0 && (h.index == 24 || h.index == 25)) || (h.group == 2 && h.index == 15) ||
         (h.group == 4 && h.index == 22) || (h.group == 5 && h.index == 13);
}

}  // namespace

std::optional<glm::vec3> held_world_point(const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q) {
  const std::optional<glm::vec3> p = held_item_space_point(*item.held, item_bone, q);
  if (!p) return std::nullopt;
  const glm::vec3 in_model(item.to_model * glm::vec4(*p, 1.0f));
  // Scale, then rotation, then translation: a model point (10, 0, 0) at scale 1.5, unrotated, on a
  // character at (100, 200, 0) lands at (115, 200, 0).
  return item.place->translation + item.place->rotation * (item.place->scale * in_model);
}

std::optional<glm::vec3> held_bone_point(const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q) {
  const std::optional<glm::vec3> p = held_item_space_point(*item.held, item_bone, q);
  if (!p) return std::nullopt;
  // Stops at the bone's own space: neither the character's pose nor its transform is applied,
  // since the result serves as a bone anchor's offset.
  return glm::vec3(item.held->placement * glm::vec4(*p, 1.0f));
}

bool push_world_glow(Scene& scene, const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q,
                     std::string_view texture, float size, glm::vec3 colour, float angle) {
  const std::optional<glm::vec3> at = held_world_point(item, item_bone, q);
  if (!at) return false;
  Sprite s = one_tick_glow(Anchor::world(), texture, size, colour * item.alpha, angle);
  s.pos = *at;
  return push_sprite(scene, std::move(s));
}

bool push_bone_glow(Scene& scene, const GlowItem& item, std::optional<std::size_t> item_bone, glm::vec3 q,
                    std::string_view texture, float size, glm::vec3 colour, float angle) {
  const std::optional<glm::vec3> at = held_bone_point(item, item_bone, q);
  if (!at) return false;
  Sprite s = one_tick_glow(Anchor::world(), texture, size, colour * item.alpha, angle);
  // Replaces the world anchor given above, so reanchor_held_glows later skips this sprite and does
  // not convert it twice.
  s.anchor = Anchor::of_bone(item.character, item.held->bone, *at);
  return push_sprite(scene, std::move(s));
}

void light_sword_tip(HeldGlowTick& tick, const GlowItem& item) {
  const Held& held = *item.held;
  const std::optional<SwordTip> tip = sword_tip_of(held.index);
  // A sword on the back bone shows no tip light.
  if (held.group != 0 || !tip || held.bone == actors::kBackBone) return;
  const glm::vec3 base = sword_tip_colour(held);
  const float u = fx_rand_unit();
  // The factor runs from 0.7 to 0.99 and is drawn here, apart from item.flicker. A +7 sword with u
  // = 0.5 gets 0.845 times its base, about (0.42, 0.34, 0.25).
  push_bone_glow(tick.scene, item, std::nullopt, {0.0f, tip->along, tip->across}, "Effect/flare01.OZJ", 1.4f,
                 base * (0.7f + 0.29f * u));
  if (first_sight(tick.state.logged_items, held)) {
    ORV_LOG(info, kLog, "item_glow: sword {} +{} tip light {}", engine::debug_form(ItemKey{held.group, held.index}),
            held.level, engine::debug_form(std::array<float, 3>{base.x, base.y, base.z}));
  }
}

void light_held_item(HeldGlowTick& tick, const GlowItem& item, std::uint64_t action) {
  const Held& held = *item.held;
  // Sparks come on top of the item's own rule, so there is no return: (0, 25) goes on to its event
  // show, (0, 21) and (0, 31) to the tip table.
  if (action == 144 && held.group == 0 && (held.index == 21 || held.index == 25 || held.index == 31)) {
    throw_blade_sparks(tick, item);
  }
  if (is_brennisk_weapon(held)) {
    light_brennisk_weapon(tick.scene, item, tick.state.hop);
    // Uses a set of its own because the sparks may already have put (0, 25) into logged_items,
    // which would silence this message.
    if (first_sight(tick.state.logged_brennisk, held)) {
      ORV_LOG(info, kLog, "effects: Brennisk weapon {} lit on bone {}",
              engine::debug_form(ItemKey{held.group, held.index}), held.bone);
    }
    return;
  }
  // Without the group test the staff (5, 10) would be taken for a sword, as index 10 has a tip.
  if (held.group == 0 && sword_tip_of(held.index)) {
    light_sword_tip(tick, item);
    return;
  }
  // Takes the rest of group 4; the event bow (4, 22) has already returned above.
  if (held.group == 4) {
    light_bow(tick, item);
    return;
  }
  if (held.group == 5 && held.index == 10) {
    light_point_list(tick, item);
    return;
  }
  const TipLightTable table = tip_light_table(held.group, held.index);
  const bool sin_staff = held.group == 5 && held.index == 11;
  // Items on the back stay dark here, except the staff (5, 11), which glows there too.
  if (held.bone == actors::kBackBone && !sin_staff) return;
  light_tip_table(tick, item, table);
}

}  // namespace orv::effects
