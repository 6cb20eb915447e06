#pragma once
// Worn wings glow: every animated model wearing a shining wing gets, once per effect tick due,
// the wing look's glows as one-tick sprites on the wing's own bones and its bone-to-bone beams as
// ribbons, so they flap with the wing. Three looks add effects of their own: energy points on 38
// bones, lightning bolts around the wing, falling sparkles.
#include <string_view>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The looks with extra effects (ids of the item look table, as the glow layouts know them).
inline constexpr std::string_view kEnergyWingLook = "wingOfDecay";
inline constexpr std::string_view kBoltWingLook = "wingOfTempest";
inline constexpr std::string_view kSparkleWingLook = "wingOfMirage";

// System (main effect set): the wing sprites of this frame's due ticks.
void glow_worn_wing_sprites(engine::World& world);

void add_wing_sprite_systems(engine::App& app);

}  // namespace orv::effects
