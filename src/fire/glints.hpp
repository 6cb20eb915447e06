#pragma once
// The maps' glints: camera-facing quads of light that shine steadily, pulse, flicker or flash,
// change colour with their brightness and may spin. Materials are shared through a cache keyed by
// texture and colour quantised to 1/32 steps, so a flickering glint cycles through a few.
#include <cstdint>

namespace engine {
class World;
}
namespace orv::world {
struct GlowSpriteDef;
}

namespace orv::fire {

// The brightness of a look at `tms` milliseconds for a glint of `phase` with the draw `u`.
float glint_brightness(const world::GlowSpriteDef& look, float phase, float tms, float u);
// The draw of a glint of `seed` in the 40 ms step of `tms`.
float glint_draw(std::uint32_t seed, float tms);

void animate_glints(engine::World& world);

}  // namespace orv::fire
