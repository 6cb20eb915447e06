#include "combat/plugin_parts.hpp"

namespace orv::combat {

// Least form: the hovered actor, its outline and the cursors register here.
void add_hover_systems(engine::App&) {}

}  // namespace orv::combat
