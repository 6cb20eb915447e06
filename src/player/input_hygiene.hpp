#pragma once
// Input kept honest when the window loses the focus or a key release is lost, the hero's state
// logged when the focus comes back, the head turned toward the cursor, and the right-hand weapon
// hidden during skill 41.
namespace engine {
class World;
}

namespace orv::player {

// Before-frame input stage, after the engine's input systems.
void release_mouse_on_focus_lost(engine::World& world);
void release_stuck_modifiers(engine::World& world);

// World screen, each frame.
void log_focus_back(engine::World& world);
void look_toward_cursor(engine::World& world);
void hide_weapon_for_skill(engine::World& world);

}  // namespace orv::player
