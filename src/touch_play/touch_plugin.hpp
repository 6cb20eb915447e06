#pragma once
// The touch controls. In the phone layout (ORV_PHONE) one pre-update system turns every finger
// into the mouse, key and wheel messages real devices give, before the engine's input systems
// build their button states; on the desktop the plugin registers nothing.
#include "engine/core/app.hpp"
#include "touch/buttons.hpp"

namespace orv::touch_play {

// Pre-update, before the engine's input systems.
void touch_controls(engine::World& world);

// Where the round buttons stand this frame.
touch::ButtonFrame button_frame(engine::World& world);
// Update: spawns the round buttons while the device is used by touch in the world, places them each
// frame, and takes them away elsewhere.
void layout_touch_buttons(engine::World& world);

// Update: the player menu's panel beside its player, rebuilt when it opens, closes or changes player.
void show_player_menu(engine::World& world);

// Update: the gold mark on the ground under the locked target.
void show_lock_mark(engine::World& world);

// Update: the position box's two tap areas in the touch layout (the box toggles the Move list).
void tap_position_box(engine::World& world);

// A pad of the pointed item's choices.
struct ChoicePad {};
// Update: the choice pads while the game menu asks for them.
void show_choice_pads(engine::World& world);

struct TouchPlugin {
  void build(engine::App& app);
};

}  // namespace orv::touch_play
