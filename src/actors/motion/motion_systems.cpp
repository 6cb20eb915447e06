/*
 * Hangs the five motion systems on their steps of the Update schedule, one step each; these calls
 * set no order between the steps.
 */
#include "actors/actors_plugin.hpp"
#include "actors/motion/frame_systems.hpp"
#include "actors/plugin_parts.hpp"
#include "engine/core/app.hpp"

namespace orv::actors {

void add_motion_systems(engine::App& app) {
  using engine::Update;
  app.add_systems(Update, move_actors).in_set(ActorStep::Move);
  app.add_systems(Update, hover_flyers).in_set(ActorStep::Hover);
  app.add_systems(Update, follow_skins).in_set(ActorStep::FollowSkins);
  app.add_systems(Update, bounce_balls).in_set(ActorStep::Balls);
  app.add_systems(Update, turn_heads).in_set(ActorStep::TurnHeads);
}

}  // namespace orv::actors
