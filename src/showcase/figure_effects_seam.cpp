// Where the figure's sounds, arrows and cast effects leave this module. The audio's positioned
// sounds, the arrows in flight and the skill visuals are built beside this module; until they are
// connected here the figure acts in silence and without its missiles.
#include "showcase/figure.hpp"

namespace orv::showcase {

void play_figure_sound(engine::World&, std::string_view, glm::vec3) {}

void spawn_figure_arrow(engine::World&, engine::Entity, glm::vec2, const GearLook&) {}

void spawn_figure_cast_effect(engine::World&, std::uint16_t, engine::Entity, const GearLook&) {}

}  // namespace orv::showcase
