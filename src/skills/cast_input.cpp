/*
 * Defines add_cast_input, which registers nothing and leaves the app unchanged.
 */
#include "engine/core/app.hpp"
#include "skills/plugin_parts.hpp"

namespace orv::skills {

void add_cast_input(engine::App&) {}

}  // namespace orv::skills
