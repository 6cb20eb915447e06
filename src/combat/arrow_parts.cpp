#include "combat/plugin_parts.hpp"

namespace orv::combat {

// Least form: arrows in flight register here.
void add_arrow_systems(engine::App&) {}

}  // namespace orv::combat
