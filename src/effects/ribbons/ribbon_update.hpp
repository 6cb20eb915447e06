#pragma once
// The ribbon list's per-tick update: every ribbon's kind moves its head (or rebuilds its tail),
// then the common tail fades it, emits its head and middle sprites and grows its tail; the tick's
// new sprites, lights and ribbons go into the scene and finished ribbons are removed once drawn.
//
// Kind parameters in Joint::params, in record order (whole numbers and flags as floats; the
// kind's entity in Joint::target):
//   Bolt        target xyz, jitter, max turn, impact flag, light colour rgb
//   Spirit      scan flag, steering position xyz, pitch, yaw, pitch speed, yaw speed, steering
//               target xyz (owner: target)
//   Homing      acceleration, base colour rgb (target)
//   BuffOrbit   centre xyz, radius, height swing, height offset, seed, actor id, buff count n,
//               then n buff bytes (at most 7) (owner: target, optional)
//   HomingPoint target xyz, max turn, turn until
//   Dive        fixed target xyz, jitter (target: optional)
//   Column      start
//   Helix       centre xyz, axis xyz, radius, radius factor, angle, advance, sub-steps, angle
//               step (the full flag is Joint::sub)
//   Beam        spacing
//   Ring        centre xyz, angle, radius, angle step
//   Circling    centre xyz, radius, radius growth, phase, turn factor, turn sign, rise speed,
//               risen so far, width growth, head size change
//   Weave       base xyz, swing, rise speed, risen so far
//   Line        from xyz, to xyz
//   Flicker     end xyz, step xyz, jitter xyz, end jitter xyz
//   SeekFlicker target xyz, max turn, jitter
//   Swirl       gentle flag, offset xyz (target)
//   Wisp        home xyz, seed, slowness (target)
//   Burst       count, delay, spiral flag, spiral radius, spiral angle, angle step
//   Crawler     acceleration
//   Straight, Driven, Firefly: none (Firefly's target)
#include "effects/machinery/scene.hpp"
#include "effects/ribbons/ribbon_tick.hpp"

#include <cstddef>
#include <span>

namespace engine {
class World;
}

namespace orv::effects {

// System: one tick per Clock::ticks_due, each stamped with its own tick number; the frame's
// sounds and spirit scans are written after the last tick.
void update_ribbons(engine::World& world);

// What a tick reads beside the scene.
struct RibbonInputs {
  engine::World* world = nullptr;   // entity positions
  const Buffs* buffs = nullptr;
  std::span<const float> heights;   // the map's height grid (may be empty)
};

// One tick over the ribbon list, stamped `tick`.
void step_ribbons(Scene& scene, std::uint32_t tick, const RibbonInputs& in, RibbonFrameOut& out);
// The same without entities or buffs, its sounds and scans dropped.
void step_ribbons(Scene& scene, std::uint32_t tick, std::span<const float> heights);

// A sprite that lives one tick: the texture at the point, with the size and colour.
Sprite one_tick_sprite(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size,
                       glm::vec3 colour);

}  // namespace orv::effects
