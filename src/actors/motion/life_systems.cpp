/*
 * Hangs each life system on its step of the Update schedule. The order between the steps
 * themselves is not set here; only the two explicit after-rules are.
 */
#include "actors/actors_plugin.hpp"
#include "actors/motion/frame_systems.hpp"
#include "actors/plugin_parts.hpp"
#include "engine/core/app.hpp"
#include "hud_core/hit_texts.hpp"

namespace orv::actors {

void add_life_systems(engine::App& app) {
  using engine::Update;
  // The deaths read this frame's hit texts.
  app.add_systems(Update, play_deaths).in_set(ActorStep::Deaths).after(hud::HudStep::HitTexts);
  app.add_systems(Update, carry_weapons).in_set(ActorStep::CarryWeapons);
  app.add_systems(Update, sink_corpses).in_set(ActorStep::SinkCorpses);
  app.add_systems(Update, cast_shadows).in_set(ActorStep::Shadows);
  app.add_systems(Update, idle_npcs).in_set(ActorStep::IdleNpcs);
  app.add_systems(Update, npc_chatter).in_set(ActorStep::Chatter);
  app.add_systems(Update, hide_weapons).in_set(ActorStep::HideWeapons);
  // Joins no step of its own and is only held behind the message handling.
  app.add_systems(Update, log_unlisted_actors).after(ActorStep::Messages);
}

}  // namespace orv::actors
