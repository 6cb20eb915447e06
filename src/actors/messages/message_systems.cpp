/*
 * Registers the message types the actor systems use and adds those systems to the update; the dump
 * runs after the message step, so it shows the actors as that step left them.
 */
#include "actors/actors_plugin.hpp"
#include "actors/messages/actor_messages.hpp"
#include "actors/plugin_parts.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/app.hpp"
#include "net/events.hpp"
#include "world/world_state.hpp"

namespace orv::actors {

void add_message_systems(engine::App& app) {
  using engine::Update;
  app.add_message<net::NetEvent>();
  app.add_message<audio::SfxAt>();
  app.add_message<world::MapSwitched>();
  app.add_systems(Update, {forget_actors_on_map_switch}).in_set(ActorStep::Forget);
  app.add_systems(Update, {actor_messages}).in_set(ActorStep::Messages);
  app.add_systems(Update, {dump_actors}).after(ActorStep::Messages);
}

}  // namespace orv::actors
