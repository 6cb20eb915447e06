// Least form until the name boxes are connected: no box is drawn.
#include "actors/actor_seams.hpp"

namespace orv::actors {

void spawn_name_box(engine::World&, engine::Entity, const Actor&) {}

}  // namespace orv::actors
