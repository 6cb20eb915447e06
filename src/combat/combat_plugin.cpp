#include "combat/combat_plugin.hpp"

#include "combat/plugin_parts.hpp"
#include "engine/core/app.hpp"

namespace orv::combat {

void CombatPlugin::build(engine::App& app) {
  add_arrow_systems(app);
  add_hover_systems(app);
}

}  // namespace orv::combat
