/*
 * Adds nothing to the app it is given: the body is empty.
 */
#include "actors/plugin_parts.hpp"

namespace orv::actors {

void add_message_systems(engine::App&) {}

}  // namespace orv::actors
