#pragma once
// While the showcase plays, the map's objects go to render layer 9; they come back when it ends.
namespace engine {
class World;
}

namespace orv::showcase {

// Runs every frame in the world's Looks set; acts only when the showcase starts or ends.
void hide_objects_under_showcase(engine::World& world);

}  // namespace orv::showcase
