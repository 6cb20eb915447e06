// The lights of bows and crossbows on the bones of their own models, the pulsing and the sparking
// bow, and the sparkles along the divine crossbow and one staff.
#include "actors/looks/character_model.hpp"
#include "effects/items/held_glow.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <array>
#include <cmath>
#include <initializer_list>

namespace orv::effects {
namespace {

constexpr std::string_view kBowStar = "Effect/Shiny02.OZJ";
constexpr std::string_view kBowFlare = "Effect/flare01.OZJ";
constexpr glm::vec3 kBowOrigin{0.0f};

// The caller's bone list decides how many stars appear, and the flicker scales the colour but not
// the size.
void bow_stars(Scene& scene, const GlowItem& item, std::initializer_list<std::size_t> bones, glm::vec3 colour) {
  for (std::size_t b : bones) push_world_glow(scene, item, b, kBowOrigin, kBowStar, 1.0f, colour * item.flicker);
}

void log_bow(HeldGlowTick& tick, const Held& held, std::string_view routine) {
  // The light routines run again and again, so the log line is written only when the item is first
  // seen.
  if (!first_sight(tick.state.logged_items, held)) return;
  ORV_LOG(info, kLog, "effects: bow {} lights on its bones ({})", engine::debug_form(ItemKey{held.group, held.index}),
          routine);
}

// Index 19: a star and a flare at five bones, the last flare white.
void bow_star_flares(Scene& scene, const GlowItem& item) {
  const glm::vec3 colour = glm::vec3(0.5f, 0.5f, 0.8f) * item.flicker;
  for (std::size_t b = 1; b <= 5; ++b) {
    push_world_glow(scene, item, b, {0.0f, 0.0f, 10.0f}, kBowStar, 1.0f, colour);
    // The white flare at bone 5 ignores the flicker, so it stays steady while the others waver.
    push_world_glow(scene, item, b, {0.0f, 0.0f, 10.0f}, kBowFlare, 2.0f, b == 5 ? glm::vec3(1.0f) : colour);
  }
}

// Indices 13, 14, 16: six flares down the item.
void bow_flare_row(Scene& scene, const GlowItem& item) {
  const Held& held = *item.held;
  // A bow carried on the back bone shows no flare row.
  if (held.bone == actors::kBackBone) return;
  const float h = held.index == 16 ? -10.0f : -20.0f;
  const glm::vec3 base = held.index == 13   ? glm::vec3(0.2f, 0.4f, 0.6f)
                         : held.index == 14 ? glm::vec3(0.6f, 0.4f, 0.2f)
                                            : glm::vec3(0.4f, 0.6f, 1.0f);
  // A single draw serves all six flares, so the row flickers as one, between 0.7 and 1.0 of its
  // base colour; a draw of 0.5 gives 0.85.
  const glm::vec3 colour = base * (0.7f + 0.3f * fx_rand_unit());
  for (int i = 0; i < 6; ++i) {
    // No bone of the item is named here; the row is laid out by offsets alone, with z running from
    // 0 to -100 in steps of 20.
    push_world_glow(scene, item, std::nullopt, {0.0f, h, -20.0f * static_cast<float>(i)}, kBowFlare, 2.0f, colour);
  }
}

// Index 20: two flares pulsing in size, and a slow star pair at bone 9 of the larger models.
void bow_pulse(Scene& scene, const GlowItem& item) {
  const float f = item.flicker;
  const float s = std::sin(0.001f * item.t_ms);
  // The sine of the time in milliseconds repeats about every 6.3 seconds and moves the size
  // between 0 and 1.6.
  const float z = (s + 1.0f) * 0.8f;
  push_world_glow(scene, item, 6, kBowOrigin, kBowFlare, z, {3.0f * f, f, f});
  push_world_glow(scene, item, 2, kBowOrigin, kBowFlare, z, {3.0f * f, f, f});
  // Bone 9 exists only from ten bones up. The two flares above are already pushed, so a smaller
  // model or a bow on the back keeps just those.
  if (item.held->item_bones.size() < 10 || item.held->bone == actors::kBackBone) return;
  const float v = 0.3f * s + 0.3f;
  // The angle swings between -360 and 360 degrees, and the two stars take it in opposite senses:
  // at r = 90 they stand at 270 and 90.
  const float r = 360.0f * std::sin(0.01f * item.t_ms);
  push_world_glow(scene, item, 9, kBowOrigin, kBowFlare, z, glm::vec3(v));
  push_world_glow(scene, item, 9, kBowOrigin, kBowStar, 0.8f, {3.0f, 1.0f, 1.0f}, 360.0f - r);
  push_world_glow(scene, item, 9, kBowOrigin, kBowStar, 0.8f, {3.0f, 1.0f, 1.0f}, r);
}

// Index 21: now and then sparks fly from two bones; flares burn at three more.
void bow_sparks(Scene& scene, const GlowItem& item) {
  // One draw decides for both bones, so they spark together on about half of the calls.
  if (fx_rand_unit() < 0.5f) {
    for (std::size_t b : {std::size_t{4}, std::size_t{12}}) {
      const std::optional<glm::vec3> at = held_world_point(item, b, kBowOrigin);
      // A bone without a world point loses only its own spark.
      if (!at) continue;
      // Anchored to the world at the bone's present position, the spark does not ride along with
      // the bow. The helper builds a glow for one tick, so the life has to be raised afterwards.
      Sprite spark = one_tick_glow(Anchor::world(), "Effect/Spark03.OZJ", 1.0f, glm::vec3(0.8f, 0.8f, 0.2f) * item.alpha);
      spark.life = 30;
      spark.pos = *at;
      // The floor leaves whole steps: for draws below 1, x runs from -4 to 3 and y and z from 0 to
      // 3, so sparks scatter sideways in x but never start downwards.
      spark.velocity.x = std::floor(8.0f * fx_rand_unit()) - 4.0f;
      spark.velocity.y = std::floor(4.0f * fx_rand_unit());
      spark.velocity.z = std::floor(4.0f * fx_rand_unit());
      // Sizes start at 1.0 to 1.4 in steps of 0.1.
      spark.size = 1.0f + std::floor(5.0f * fx_rand_unit()) / 10.0f;
      spark.grow = -0.04f;
      spark.dim = 0.952381f;
      push_sprite(scene, std::move(spark));
    }
  }
  const std::size_t bones = item.held->item_bones.size();
  // Bones 7 and 15 are lit only on models that have them, so a model with ten bones gets the first
  // flare and not the second.
  if (bones > 7) push_world_glow(scene, item, 7, kBowOrigin, kBowFlare, 2.0f, {0.5f, 0.5f, 0.1f});
  if (bones >= 16) push_world_glow(scene, item, 15, kBowOrigin, kBowFlare, 2.0f, {0.5f, 0.5f, 0.1f});
  // Three flares of growing size share one point near bone 0.
  for (float size : {0.8f, 1.3f, 2.0f}) {
    push_world_glow(scene, item, 0, {20.0f, 0.0f, 0.0f}, kBowFlare, size, {1.0f, 1.0f, 0.4f});
  }
}

// Sparkles and flares at a list of points, anchored to the character's bone.
void sparkle_points(Scene& scene, const GlowItem& item, std::span<const glm::vec3> offsets, bool through_bone,
                    float strength, float chance) {
  // Strength scales the colours directly but the sizes by its root: at 1.6 the root is about 1.26,
  // giving stars of about 0.76 and flares of about 2.53.
  const float root = std::sqrt(strength);
  const float f = item.flicker;
  for (const glm::vec3& offset : offsets) {
    // An item without bones gets nothing, and the test comes before the draws, so it uses up no
    // random numbers.
    if (item.held->item_bones.empty()) continue;
    const std::optional<std::size_t> bone = through_bone ? std::optional<std::size_t>(0) : std::nullopt;
    // Each point draws for itself, and the turn is drawn only for a star that appears, so the
    // number of draws varies from call to call.
    if (fx_rand_unit() < chance) {
      const float turn = 360.0f * fx_rand_unit();
      push_bone_glow(scene, item, bone, offset, kBowStar, 0.6f * root, glm::vec3(0.4f * strength), turn);
    }
    // The flare is pushed for every point whether or not a star came, and unlike the star it
    // follows the flicker.
    push_bone_glow(scene, item, bone, offset, kBowFlare, 2.0f * root, glm::vec3(f, 0.3f * f, 0.1f * f) * strength);
  }
}

// Four points 30 units apart along the item's z axis.
constexpr std::array<glm::vec3, 4> kCrossbowPoints{glm::vec3(0, 0, -20), glm::vec3(0, 0, -50), glm::vec3(0, 0, -80),
                                                   glm::vec3(0, 0, -110)};
// Ten points 30 units apart along x, from -180 to 90, all at y = -40.
constexpr std::array<glm::vec3, 10> kStaffPoints{
    glm::vec3(-180, -40, 0), glm::vec3(-150, -40, 0), glm::vec3(-120, -40, 0), glm::vec3(-90, -40, 0),
    glm::vec3(-60, -40, 0),  glm::vec3(-30, -40, 0),  glm::vec3(0, -40, 0),    glm::vec3(30, -40, 0),
    glm::vec3(60, -40, 0),   glm::vec3(90, -40, 0)};

}  // namespace

// Reached through light_bow only for the crossbow, because that method turns away every group but
// 4; the staff's points need a direct call. With these chances the crossbow averages two stars a
// call and the staff about three.
void light_point_list(HeldGlowTick& tick, const GlowItem& item) {
  const Held& held = *item.held;
  if (held.group == 4 && held.index == 18) {
    sparkle_points(tick.scene, item, kCrossbowPoints, false, 1.6f, 0.5f);
  } else if (held.group == 5 && held.index == 10) {
    sparkle_points(tick.scene, item, kStaffPoints, true, 1.0f, 1.0f / 3.0f);
  }
}

// Dispatches on the item index within group 4; an index without a case gets no light. The words
// given to the log only name the routine and do not affect the drawing.
void light_bow(HeldGlowTick& tick, const GlowItem& item) {
  const Held& held = *item.held;
  if (held.group != 4) return;
  Scene& scene = tick.scene;
  switch (held.index) {
    case 4:
    case 5:
      bow_stars(scene, item, {2, 6}, {1.0f, 0.6f, 0.2f});
      log_bow(tick, held, "amber stars");
      break;
    case 6:
      bow_stars(scene, item, {13, 14, 15, 16, 17, 18}, {0.6f, 1.0f, 0.8f});
      log_bow(tick, held, "green stars");
      break;
    case 17:
      bow_stars(scene, item, {13, 14, 15, 16, 17, 18, 5, 6, 7, 8}, {0.5f, 0.5f, 0.8f});
      log_bow(tick, held, "blue stars");
      break;
    case 19:
      bow_star_flares(scene, item);
      log_bow(tick, held, "star flares");
      break;
    case 13:
    case 14:
    // These three share one routine, which reads the index again to choose colour and offset.
    case 16: bow_flare_row(scene, item); break;
    case 20: bow_pulse(scene, item); break;
    case 21:
      bow_sparks(scene, item);
      log_bow(tick, held, "sparks");
      break;
    case 18:
      // The crossbow's sparkles depend on the enhanced flag, which the other cases do not consult.
      if (tick.enhanced) light_point_list(tick, item);
      break;
    default: break;
  }
}

}  // namespace orv::effects
