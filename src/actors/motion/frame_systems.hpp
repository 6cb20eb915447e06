#pragma once
// The actors' per-frame systems (each registered into its step of the chain by motion_systems.cpp
// and life_systems.cpp). Without actors and messages each does nothing.
namespace engine {
class World;
}

namespace orv::actors {

// Movement: glides to a new tile, walks the path at the actor's speed, stands on the terrain,
// faces the way it goes and plays its standing, walking or running action.
void move_actors(engine::World& world);
// Flyers hover, lean and beat their wings over their ground position.
void hover_flyers(engine::World& world);
// The monster skin of a ringed player follows its owner and mirrors its actions.
void follow_skins(engine::World& world);
// The kickable ball bounces and spins.
void bounce_balls(engine::World& world);
// Heads look around now and then.
void turn_heads(engine::World& world);

// A death waits while a hit text names the actor (at most 2 s), then plays and writes Fell.
void play_deaths(engine::World& world);
// Corpses fade, sink and are taken away.
void sink_corpses(engine::World& world);
// Weapons go on the back in safe zones (the parts are rebuilt when that changes).
void carry_weapons(engine::World& world);
// The right-hand weapon is hidden during the throw of skill 41.
void hide_weapons(engine::World& world);
// The ground shadows of actors and of the hero.
void cast_shadows(engine::World& world);
// NPCs change their idle actions; the Gilded Archer speaks.
void idle_npcs(engine::World& world);
// Four NPC classes speak at random.
void npc_chatter(engine::World& world);
// Server messages about actors never shown are logged, once per index every 10 s.
void log_unlisted_actors(engine::World& world);

}  // namespace orv::actors
