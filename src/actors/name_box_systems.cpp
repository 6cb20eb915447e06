/*
 * Adds nothing to the app, which is left as it was passed in.
 */
#include "actors/plugin_parts.hpp"

namespace orv::actors {

void add_name_box_systems(engine::App&) {}

}  // namespace orv::actors
