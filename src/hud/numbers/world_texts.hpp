#pragma once
// The placement of world-anchored labels (canvas::WorldText).
namespace engine {
class World;
}

namespace orv::hud {

// Every frame, before the interface layout: ages each label, sizes its text with the canvas
// scale, projects its anchor through the single 3D camera and centres the node there (offset in
// canvas units), hides it while its anchor is off screen, fades timed labels and despawns them
// (and labels whose anchor entity is gone), and records the labels' top edges in Overhead.
void place_world_texts(engine::World& world);

}  // namespace orv::hud
