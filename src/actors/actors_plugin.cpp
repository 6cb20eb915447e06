#include "actors/actors_plugin.hpp"

#include "actors/actor.hpp"
#include "actors/looks/item_look.hpp"
#include "actors/plugin_parts.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "world/world_plugin.hpp"

namespace orv::actors {

void ActorsPlugin::build(engine::App& app) {
  using engine::Update;
  install_item_looks();  // every item model built from here on takes its kind's look
  app.init_resource<Actors>();
  app.add_message<Fell>();
  // No run condition: with no messages and no actors every step does nothing.
  app.configure_sets(Update, {ActorStep::Forget, ActorStep::Messages, ActorStep::Deaths, ActorStep::Move,
                              ActorStep::Hover, ActorStep::FollowSkins, ActorStep::Balls, ActorStep::CarryWeapons,
                              ActorStep::SinkCorpses, ActorStep::Shadows, ActorStep::NameBoxes, ActorStep::IdleNpcs,
                              ActorStep::Chatter, ActorStep::HideWeapons, ActorStep::TurnHeads})
      .chain();
  // A map switch of this frame has run before the actors forget the old map's actors, so the
  // registry is empty before this frame's messages are read.
  app.configure_sets(Update, {ActorStep::Forget}).after(world::WorldSystems::Switch);
  // The idle, chatter and weapon steps count this frame's effect ticks.
  app.configure_sets(Update, {ActorStep::Forget}).after(effects::EffectSystems::Clock);
  add_message_systems(app);
  add_motion_systems(app);
  add_life_systems(app);
  add_name_box_systems(app);
}

}  // namespace orv::actors
