#pragma once
// The actors' plugin: the registry, the Fell message and the actors' per-frame chain.
#include <cstdint>

namespace engine {
class App;
}

namespace orv::actors {

// The actors' each-frame chain: every step runs after the one before it within a frame.
enum class ActorStep : std::uint8_t {
  Forget,        // forget_actors_on_map_switch
  Messages,      // actor_messages
  Deaths,        // play_deaths
  Move,          // move_actors
  Hover,         // hover_flyers
  FollowSkins,   // follow_skins
  Balls,         // bounce_balls
  CarryWeapons,  // carry_weapons
  SinkCorpses,   // sink_corpses
  Shadows,       // cast_shadows
  NameBoxes,     // update_name_boxes
  IdleNpcs,      // idle_npcs
  Chatter,       // npc_chatter
  HideWeapons,   // hide_weapons
  TurnHeads,     // turn_heads
};

struct ActorsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::actors
