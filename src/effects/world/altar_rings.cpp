/*
 * Puts two ground rings under each altar monster of the fortress map, coloured and turned by the
 * state bytes the altar carries. In a frame with a due tick ring_altars goes through the actors
 * and asks altar_ring_look about each altar. That look depends on the buffs and the tick count
 * alone, so no animation state is kept between frames.
 */
#include "effects/world/altar_rings.hpp"

#include "actors/actor.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::string_view kAltarRingTexture = "Effect/mhoujin_R.OZJ";
constexpr float kAltarInnerSize = 280.0f;
constexpr float kAltarOuterSize = 360.0f;

bool is_altar_class(std::uint16_t class_number) { return class_number >= 205 && class_number <= 209; }

}  // namespace

std::optional<AltarRingLook> altar_ring_look(const Buffs& buffs, std::uint32_t number, std::uint32_t tick_count) {
  const auto has = [&buffs, number](std::uint8_t byte) { return buffs.has(number, byte); };
  // Each tick adds 40 to t, so the brightness follows sin(0.08 * tick), one swing in about 79
  // ticks. The angles c and d move by 0.4 per tick and come round after 900 ticks.
  const float t = static_cast<float>(tick_count) * 0.04f * 1000.0f;
  const float s = std::sin(0.002f * t);
  const float a = 0.1f * s + 0.28f;
  const float b = 0.04f * s + 0.2f;
  const float c = 0.01f * t;
  const float d = -0.01f * t;

  AltarRingLook look;
  bool blue = false;
  if (has(21) || has(24)) {
    look.colour = {0.3f, 0.3f, 2.0f * a};
    blue = true;
  } else if (has(25) || has(22)) {
    look.colour = {2.0f * a, 0.2f, 0.2f};
  } else if (has(23)) {
    look.colour = {2.0f * b, 2.0f * b, 0.1f};
  } else {
    return std::nullopt;
  }
  // Byte 23 is asked apart from the colour choice: with 21 and 23 together the rings are blue, yet
  // both turn, in opposite directions. With 22 or 25 alone both stand still.
  const bool gold = has(23);
  look.inner_angle = std::fmod(blue || gold ? c : 0.0f, 360.0f);
  look.outer_angle = std::fmod(gold ? d : 0.0f, 360.0f);
  return look;
}

void ring_altars(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const Buffs* buffs = world.get_resource<Buffs>();
  if (clock == nullptr || clock->ticks_due == 0 || map == nullptr || map->record.map != kBrenniskFortressMap) return;
  if (buffs == nullptr || !world.has_resource<Scene>()) return;

  std::vector<GroundRing> rings;
  // The rings are stamped with the current tick only, so a frame with several due ticks still adds
  // one pair per altar.
  const std::uint32_t tick = world.resource<Scene>().current_tick;
  for (auto [e, actor, place] : world.query<const actors::Actor, const engine::Transform>()) {
    if (actor.kind != actors::ActorKind::Monster || !is_altar_class(actor.class_number)) continue;
    const std::optional<AltarRingLook> look = altar_ring_look(*buffs, actor.index, clock->tick_count);
    if (!look) continue;
    rings.push_back({kAltarRingTexture, tick, place.translation, kAltarInnerSize, look->colour, look->inner_angle});
    rings.push_back({kAltarRingTexture, tick, place.translation, kAltarOuterSize, look->colour, look->outer_angle});
  }
  if (rings.empty()) return;
  Scene& scene = world.resource_mut<Scene>();
  scene.rings.insert(scene.rings.end(), rings.begin(), rings.end());
}

}  // namespace orv::effects
