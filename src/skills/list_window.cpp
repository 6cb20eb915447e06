/*
 * Registers no systems, so the plugin's call to it leaves the app unchanged.
 */
#include "engine/core/app.hpp"
#include "skills/plugin_parts.hpp"

namespace orv::skills {

void add_list_window(engine::App&) {}

}  // namespace orv::skills
