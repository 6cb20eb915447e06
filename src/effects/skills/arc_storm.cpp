/*
 * Builds the arc storm: lightning bolts from a point ahead of the caster to nearby targets, plus
 * short bursts over the caster's head. release_arc_storm reads what it needs from the world
 * (position, skill radius, crowd and horn variant) and passes plain values to throw_arc_storm,
 * which appends ribbons and ground lights to the scene. The horn variant picks a base colour, and
 * offsets from it pick the second colour of each bolt pair. Directions, lights and bursts all draw
 * from the shared random source, so the order of calls affects the result.
 */
#include "effects/skills/arc_storm.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/skills.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orv::effects {
namespace {

constexpr std::uint16_t kArcStormSkill = 76;
constexpr float kDefaultStormRadius = 600.0f;
constexpr float kStormLightSpacing = 50.0f;

struct StormColour {
  std::string_view texture;
  glm::vec3 colour;
};

// Entries 4 to 7 are the second looks of entries 0 to 3, which is why throw_arc_storm adds 4 to a
// colour. Reordering the table breaks that pairing.
constexpr std::array<StormColour, 8> kStormColours{{
    {"Effect/JointThunder01.OZJ", {0.7f, 1.0f, 0.7f}},
    {"Effect/JointThunder01.OZJ", {1.0f, 0.6f, 0.6f}},
    {"Effect/JointThunder01.OZJ", {0.7f, 0.7f, 1.0f}},
    {"Effect/JointThunder01.OZJ", {0.9f, 0.9f, 0.3f}},
    {"Effect/Flashing.OZJ", {0.1f, 0.8f, 0.1f}},
    {"Effect/Flashing.OZJ", {1.0f, 0.3f, 0.2f}},
    {"Effect/Flashing.OZJ", {0.2f, 0.3f, 1.0f}},
    {"Effect/Flashing.OZJ", {0.8f, 0.8f, 0.1f}},
}};

// Indexes above 7 fall back to the last entry instead of reading past the table.
const StormColour& storm_colour(std::uint8_t c) { return kStormColours[std::min<std::size_t>(c, 7)]; }

// A unit direction from two draws: the angles about the two axes.
glm::vec3 storm_direction(float u_pitch, float u_yaw) {
  const float a = glm::two_pi<float>() * u_pitch;
  const float b = glm::two_pi<float>() * u_yaw;
  return {std::sin(b) * std::cos(a), -std::cos(b) * std::cos(a), std::sin(a)};
}

// floor(distance / 50), saturating; a distance that is not a number gives none.
std::uint32_t storm_light_count(float distance) {
  // A distance of 130 gives 2. The test below is written as a negation so that a value that is not
  // a number also ends as 0, and the upper limit keeps the cast within range.
  const float n = std::floor(distance / kStormLightSpacing);
  if (!(n > 0.0f)) return 0;
  if (n >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(n);
}

// The pet-or-mount slot's variant: the hero's worn slot, else the actor's look; 0 when empty.
std::uint8_t horn_variant_of(const player::Player* hero, const actors::Actor* actor) {
  // A player component decides alone: an empty slot there gives 0 without looking at the actor.
  if (hero) {
    const player::WornSlot& slot = hero->worn[8];
    return slot.empty() ? 0 : slot.spare;
  }
  if (actor && actors::look_present(actor->look)) {
    const actors::LookSlot& slot = actor->look[8];
    // The look keeps the companion's extra byte in the grade place.
    return slot.empty() || slot.state == actors::kNoLook ? 0 : slot.grade;
  }
  return 0;
}

// The only flag the guild sets on an actor is the war's rival flag (Actor::rival); read as the
// listed flag it would leave every monster out of the storm outside a ball-game war, so an actor
// counts as listed while it is in the registry, as every actor the query meets is.
bool storm_actor_listed(const actors::Actor&) { return true; }

}  // namespace

// The bolt's head begins at `end` and seeks a point 80 above `start`, so it travels from the storm
// to the target. The width must not be 0, as the jitter is divided by it.
void spawn_storm_bolt(glm::vec3 end, glm::vec3 start, std::uint8_t c, glm::vec3 direction, float width, Scene& scene) {
  const StormColour& look = storm_colour(c);
  const glm::vec3 target = start + glm::vec3(0.0f, 0.0f, 80.0f);
  Joint j = joint_of(JointKind::Bolt, look.texture, "Effect/flare01.OZJ", 50, width, look.colour, 20, end, direction,
                     50.0f);
  // Target, jitter, max turn, impact flag (off) and impact light, in record order.
  j.params = {target.x, target.y, target.z, 512.0f / width, 50.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  j.scroll = 1;
  push_joint(scene, std::move(j));

  const std::uint32_t n = storm_light_count(glm::distance(target, end));
  // Lights start at the storm end and stop one step short of the target: for 4 lights t is 0,
  // 0.25, 0.5 and 0.75. With n at 0 the loop is skipped, so nothing is divided by zero.
  for (std::uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float v = 0.4f * (0.16f + 0.12f * fx_rand_unit());
    push_ground_light(scene, end.x * (1.0f - t) + target.x * t, end.y * (1.0f - t) + target.y * t, glm::vec3(v), 2.0f);
  }
}

// Results stay within 0 to 3, so adding 4 still lands inside the colour table.
std::uint8_t storm_colour_of(std::uint8_t horn_variant) {
  switch (horn_variant) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    default: return 3;
  }
}

float arc_storm_radius(const skills::Skills* skills) {
  // The size test must come before the lookup, since a shorter table has no such record. An empty
  // name counts as no record.
  if (!skills || skills->records.size() <= kArcStormSkill) return kDefaultStormRadius;
  const skills::SkillRecord& entry = skills->records[kArcStormSkill];
  if (entry.name.empty()) return kDefaultStormRadius;
  // Record distances are in hundreds of units, so 6 gives 600, the same as the default.
  return 100.0f * static_cast<float>(entry.distance);
}

// Collects positions in the query's order, so when the limit is reached it keeps the first ones
// met, not the nearest. Dying actors and those with a look present are left out.
std::vector<glm::vec3> arc_storm_crowd(engine::World& world, glm::vec3 centre, float radius) {
  std::vector<glm::vec3> crowd;
  for (auto [e, place, actor] :
       world.query<const engine::Transform, const actors::Actor>(engine::With<assets::Animated>{})) {
    if (!storm_actor_listed(actor) || actor.dying || actors::look_present(actor.look)) continue;
    // Height is ignored: the range is a flat circle, edge included. The negated test also drops a
    // position that is not a number.
    const glm::vec2 d(place.translation.x - centre.x, place.translation.y - centre.y);
    if (!(glm::length(d) <= radius)) continue;
    crowd.push_back(place.translation);
    if (crowd.size() == kMostStormTargets) break;
  }
  return crowd;
}

void throw_arc_storm(Scene& scene, glm::vec3 caster_pos, glm::vec2 facing, std::uint8_t colour,
                     std::optional<glm::vec3> extra_point, std::span<const glm::vec3> crowd) {
  // The storm point is 140 ahead and 130 above the caster. `facing` is used as it comes, so it
  // needs unit length for the 140 to hold.
  const glm::vec3 storm{caster_pos.x + 140.0f * facing.x, caster_pos.y + 140.0f * facing.y, caster_pos.z + 130.0f};
  // Four bolts per point, in two pairs. A pair shares one direction but differs in colour and
  // width, so a thinner bolt of the second colour accompanies the wide one.
  const auto strike = [&](glm::vec3 q, std::uint8_t second) {
    for (int k = 0; k < 2; ++k) {
      // Named draws keep pitch before yaw; inside the call their order would be unspecified.
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const glm::vec3 d = storm_direction(u1, u2);
      spawn_storm_bolt(storm, q, colour, d, 100.0f, scene);
      spawn_storm_bolt(storm, q, second, d, 80.0f, scene);
    }
  };
  // The second colour here is 3 above the base, not the 4 used for the crowd: base 0 pairs with 3,
  // base 3 with 6.
  if (extra_point) strike(*extra_point, static_cast<std::uint8_t>(colour + 3));
  for (const glm::vec3& q : crowd) strike(q, static_cast<std::uint8_t>(colour + 4));

  // Colour 3, given for horn variants above 2, gets the bolts but no bursts.
  if (colour > 2) return;
  for (int i = 0; i < 6; ++i) {
    // Runs from -10 to 30 and is subtracted along the facing, so bursts begin between 10 ahead of
    // the caster and 30 behind.
    const float r = 40.0f * fx_rand_unit() - 10.0f;
    // Gives 0, 1 or 2. The same value goes into the delay, making it 2 to 4, and into the 22
    // passed to joint_of, so both shift together.
    const float k = std::floor(3.0f * fx_rand_unit());
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const glm::vec3 d = storm_direction(u3, u4);
    const glm::vec3 head{caster_pos.x - r * facing.x, caster_pos.y - r * facing.y, caster_pos.z + 280.0f};
    Joint j = joint_of(JointKind::Burst, "Effect/JointThunder01.OZJ", "Effect/flare01.OZJ", 30, 60.0f,
                       storm_colour(colour).colour, 22 + static_cast<std::int32_t>(k), head, d, 3.0f);
    // Count, delay, spiral flag, spiral radius, spiral angle and angle step, in record order.
    j.params = {1.0f, k + 2.0f, 1.0f, 80.0f, -180.0f, -20.0f};
    j.scroll = 1;
    push_joint(scene, std::move(j));
  }
}

// Does nothing for a caster without a transform. The crowd is measured from the caster, not from
// the storm point ahead. `extra_point` is tested against neither radius nor crowd, so it is struck
// at any distance, and a crowd member standing there is struck as well.
void release_arc_storm(engine::World& world, Scene& scene, engine::Entity caster, glm::vec2 facing,
                       std::optional<glm::vec3> extra_point) {
  const auto* place = world.get<engine::Transform>(caster);
  if (!place) return;
  const glm::vec3 at = place->translation;
  const float radius = arc_storm_radius(world.get_resource<skills::Skills>());
  const std::vector<glm::vec3> crowd = arc_storm_crowd(world, at, radius);
  const std::uint8_t variant = horn_variant_of(world.get<player::Player>(caster), world.get<actors::Actor>(caster));
  const std::uint8_t colour = storm_colour_of(variant);
  ORV_LOG(info, kLog, "effects: arc storm, horn variant {} (stormwolf type {}), {} in the crowd", unsigned{variant},
          unsigned{colour}, crowd.size());
  throw_arc_storm(scene, at, facing, colour, extra_point, crowd);
}

}  // namespace orv::effects
