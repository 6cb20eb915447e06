/*
 * Adds nothing to the app when the plugin calls it last.
 */
#include "engine/core/app.hpp"
#include "skills/plugin_parts.hpp"

namespace orv::skills {

void add_skill_tooltip(engine::App&) {}

}  // namespace orv::skills
