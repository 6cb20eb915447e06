// The rebuild of a character's parts after its carry state changed. Least form: no rebuilt
// meshes (the record is updated so the carry check settles).
#include "actors/frame_seams.hpp"

namespace orv::actors {

void rebuild_player_parts(engine::World&, engine::Entity, Actor& actor, bool safe, bool on_back) {
  actor.on_safe_tile = safe;
  actor.weapons_on_back = on_back;
}

}  // namespace orv::actors
