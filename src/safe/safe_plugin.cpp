/*
 * Feeds the environment's safe-area values into the shared state at build.
 */
#include "safe/safe_plugin.hpp"

#include "safe/safe_area.hpp"

namespace orv::safe {

void SafePlugin::build(engine::App&) { apply_safe_env(); }

}  // namespace orv::safe
