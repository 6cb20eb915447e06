#pragma once
// The main bar's builder: at start-up it spawns the whole fixed HUD once (the bottom bar with its
// orbs, tubes, experience bar, menu buttons, potion shades and number anchors, the corner group,
// the bar tips' box and the target strip) and loads the shared pictures into Sheets. Every node
// carries HudPart and starts hidden; the world screen shows them. A picture the data folder lacks
// draws white (the engine's default image), with a warn line naming the file.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/entity.hpp"


namespace engine {
class World;
}

namespace orv::hud {

void build_main_bar(engine::World& world);

// The children of a pet frame: its plate, frame picture, bar track, life bar and name text.
void spawn_pet_frame_children(engine::World& world, engine::Entity frame, const engine::Handle<engine::Image>& back,
                              const engine::Handle<engine::Image>& life);

}  // namespace orv::hud
