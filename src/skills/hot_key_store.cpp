/*
 * Defines add_hot_key_store with an empty body, so calling it changes nothing.
 */
#include "engine/core/app.hpp"
#include "skills/plugin_parts.hpp"

namespace orv::skills {

void add_hot_key_store(engine::App&) {}

}  // namespace orv::skills
