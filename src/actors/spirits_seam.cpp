// Least form until the effects show it: the spirits burst of class 358 draws nothing.
#include "actors/actor_seams.hpp"

namespace orv::actors {

void persona_spirits(engine::World&, engine::Entity) {}

}  // namespace orv::actors
