// The light shows of the five event weapons: two swords, a mace, a bow and a staff. Every glow is
// a world glow of the item that the item-glow system anchors to the bone at the end of the tick.
#include "effects/items/held_glow.hpp"
#include "effects/machinery/spawn.hpp"

#include <cmath>

namespace orv::effects {
namespace {

constexpr std::string_view kEventFlare = "Effect/flare01.OZJ";
constexpr std::string_view kEventStar = "Effect/Shiny02.OZJ";
constexpr glm::vec3 kEventOrigin{0.0f};

void event_sword_24(Scene& scene, const GlowItem& item) {
  // The whole show hangs on item bone 2, so a model with fewer than three bones gets none of it.
  if (item.held->item_bones.size() <= 2) return;
  const glm::vec3 grey(0.6f);
  push_world_glow(scene, item, 2, {3.0f, 0.0f, 0.0f}, "Effect/Impack03.OZJ", 0.45f, grey);
  push_world_glow(scene, item, 2, {-32.0f, 0.0f, 0.0f}, "Effect/Impack03.OZJ", 0.45f, grey);
  push_world_glow(scene, item, 2, kEventOrigin, kEventStar, 0.7f, grey);
  const float turn = std::floor(100.0f * fx_rand_unit());
  push_world_glow(scene, item, 2, kEventOrigin, kEventStar, 0.7f, grey, turn);
  // The phase moves 16 radians per 40 ms tick, over two full turns, so the brightness jumps about
  // between 0.35 and 0.85 instead of swelling smoothly.
  push_world_glow(scene, item, 2, kEventOrigin, kEventFlare, 3.0f, glm::vec3(0.6f + 0.25f * std::sin(0.4f * item.t_ms)));
}

// The hopping light moves to a random bone from 2 to 6 once every 15 calls, whichever sword calls.
void event_sword_25(Scene& scene, const GlowItem& item, BrenniskHop& hop) {
  const float p = std::sin(0.7f * item.t_ms);
  const glm::vec3 blue(0.3f, 0.5f, 1.0f);
  if (item.held->item_bones.size() >= 2) {
    push_world_glow(scene, item, 1, kEventOrigin, kEventFlare, 1.5f, blue);
    // With p between -1 and 1, green runs from 0.1 to 0.5 and blue stays 0.1 above it, so the tint
    // keeps its bluish cast.
    push_world_glow(scene, item, 1, kEventOrigin, "Effect/impack01.OZJ", 1.0f,
                    {0.2f, 0.3f + 0.2f * p, 0.1f + (0.3f + 0.2f * p)});
  }
  // The timer gains 1.5 a call: 13 calls reach 19.5, the 14th 21, and the 15th moves the light and
  // resets it. Until the first move the light sits on bone 0. Two such swords in view advance the
  // one timer twice per tick, so it hops twice as often.
  if (hop.timer >= 20.0f) {
    hop.bone = 2 + static_cast<std::uint64_t>(std::floor(5.0f * fx_rand_unit()));
    hop.timer = 0.0f;
  } else {
    hop.timer += 1.5f;
  }
  push_world_glow(scene, item, hop.bone, kEventOrigin, "Effect/waterFall4.OZJ", 0.7f, {0.6f, 0.8f, 1.0f});
  push_world_glow(scene, item, hop.bone, kEventOrigin, "Effect/waterFall2.OZJ", 0.3f, {0.6f, 0.8f, 1.0f});
  const float swell = 1.0f + 0.25f * std::sin(0.4f * item.t_ms);
  // No size check is needed: push_world_glow returns false for a bone the model lacks, so a
  // shorter model just gets fewer lights. The swell scales the colour by 0.75 to 1.25.
  for (std::size_t b = 0; b <= 6; ++b) push_world_glow(scene, item, b, kEventOrigin, kEventFlare, 1.0f, blue * swell);
}

void event_mace(Scene& scene, const GlowItem& item) {
  // Slow enough to be seen as a pulse: 0.08 radians a tick, a full cycle in about 79 ticks. It
  // moves only the red of the star, between 0.6 and 1.2.
  const float s = std::sin(0.002f * item.t_ms);
  const std::size_t bones = item.held->item_bones.size();
  const glm::vec3 amber(0.8f, 0.6f, 0.4f);
  if (bones > 1) {
    push_world_glow(scene, item, 1, kEventOrigin, kEventStar, 1.0f, {0.9f + 0.3f * s, 0.6f, 0.3f});
    push_world_glow(scene, item, 1, kEventOrigin, kEventFlare, 3.0f, amber);
  }
  if (bones > 2) push_world_glow(scene, item, 2, kEventOrigin, kEventFlare, 1.5f, amber);
  if (bones > 3) push_world_glow(scene, item, 3, kEventOrigin, kEventFlare, 1.2f, amber);
}

// Four green lights down the bow, each now and then leaving a spark where it was.
void event_bow(Scene& scene, const GlowItem& item) {
  const glm::vec3 green(0.2f, 0.7f, 0.2f);
  for (float z : {0.0f, -30.0f, -60.0f, -90.0f}) {
    const glm::vec3 q(0.0f, -10.0f, z);
    push_world_glow(scene, item, std::nullopt, q, kEventFlare, 1.2f, green);
    if (!(fx_rand_unit() < 0.25f)) continue;
    const std::optional<glm::vec3> at = held_world_point(item, std::nullopt, q);
    if (!at) continue;
    // Built by hand because push_world_glow makes one-tick sprites only, so the opacity has to be
    // multiplied in here. The life of 30 also keeps reanchor_held_glows from tying the spark to
    // the bone, which leaves it hanging where the bow was.
    Sprite spark = one_tick_glow(Anchor::world(), "Effect/Spark03.OZJ", 1.0f, green * item.alpha);
    spark.pos = *at;
    spark.life = 30;
    spark.grow = -0.01f;
    spark.dim = 0.952381f;
    push_sprite(scene, std::move(spark));
  }
}

void event_staff(Scene& scene, const GlowItem& item) {
  // Swings the green between 0.7 and 1.1, shared by every glow below that uses this colour.
  const float p = 0.2f * std::sin(0.7f * item.t_ms);
  const glm::vec3 green(0.2f, 0.9f + p, 0.2f);
  const glm::vec3 pale(0.7f);
  const glm::vec3 head(0.0f, -130.0f, 0.0f);
  push_world_glow(scene, item, std::nullopt, head, kEventFlare, 2.0f, pale);
  push_world_glow(scene, item, std::nullopt, head, kEventFlare, 1.5f, green);
  push_world_glow(scene, item, std::nullopt, head, kEventStar, 1.0f, green);
  // 0.09 degrees per millisecond is 3.6 a tick, one turn in 100 ticks. The second ring takes 360
  // minus the angle, so the two turn against each other: at 90 the other stands at 270.
  const float spin = std::fmod(0.09f * item.t_ms, 360.0f);
  push_world_glow(scene, item, std::nullopt, head, "Effect/Magic_Ground1.OZJ", 0.6f, green, spin);
  push_world_glow(scene, item, std::nullopt, head, "Effect/Magic_Ground1.OZJ", 0.6f, green, 360.0f - spin);
  // Fourteen small lights along the shaft, from y -110 to 150 in steps of 20, alternating between
  // size 0.3 and 0.2.
  for (int i = 0; i < 14; ++i) {
    const float y = -110.0f + 20.0f * static_cast<float>(i);
    push_world_glow(scene, item, std::nullopt, {0.0f, y, 0.0f}, kEventFlare, i % 2 == 0 ? 0.3f : 0.2f, green);
  }
  const std::size_t bones = item.held->item_bones.size();
  if (bones > 4) push_world_glow(scene, item, 4, kEventOrigin, kEventFlare, 1.2f, green);
  if (bones > 2) push_world_glow(scene, item, 2, kEventOrigin, kEventFlare, 1.0f, pale);
}

}  // namespace

// The pairs tested here have to agree with is_brennisk_weapon, which decides whether this is
// called; a weapon added in one place only would get no lights.
void light_brennisk_weapon(Scene& scene, const GlowItem& item, BrenniskHop& hop) {
  const Held& h = *item.held;
  if (h.group == 0 && h.index == 24) {
    event_sword_24(scene, item);
  } else if (h.group == 0 && h.index == 25) {
    event_sword_25(scene, item, hop);
  } else if (h.group == 2 && h.index == 15) {
    event_mace(scene, item);
  } else if (h.group == 4 && h.index == 22) {
    event_bow(scene, item);
  } else if (h.group == 5 && h.index == 13) {
    event_staff(scene, item);
  }
}

}  // namespace orv::effects
