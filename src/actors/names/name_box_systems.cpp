/*
 * Makes sure the hovered resource exists and runs the name box update every frame, in its own
 * place among the actor steps.
 */
#include "actors/actors_plugin.hpp"
#include "actors/names/marks.hpp"
#include "actors/names/name_box.hpp"
#include "actors/plugin_parts.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/app.hpp"

namespace orv::actors {

void add_name_box_systems(engine::App& app) {
  app.init_resource<combat::Hovered>();
  app.add_systems(engine::Update, update_name_boxes).in_set(ActorStep::NameBoxes);
}

}  // namespace orv::actors
