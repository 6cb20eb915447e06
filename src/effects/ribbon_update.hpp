#pragma once
// The ribbon list's per-tick update: every ribbon's kind moves its head, then the common tail
// fades it, emits its head and middle sprites and grows its tail; the tick's new sprites and
// lights go into the scene and finished ribbons that have been drawn are removed.
#include "effects/scene.hpp"

#include <span>

namespace engine {
class World;
}

namespace orv::effects {

// System: one tick per Clock::ticks_due, each stamped with its own tick number.
void update_ribbons(engine::World& world);

// One tick over the ribbon list, stamped `tick`. `heights` is the map's height grid (may be
// empty).
void step_ribbons(Scene& scene, std::uint32_t tick, std::span<const float> heights);

// A sprite that lives one tick: the texture at the point, with the size and colour.
Sprite one_tick_sprite(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size,
                       glm::vec3 colour);

}  // namespace orv::effects
