#pragma once
// The touch controls. In the phone layout (ORV_PHONE) one pre-update system turns every finger
// into the mouse, key and wheel messages real devices give, before the engine's input systems
// build their button states; on the desktop the plugin registers nothing.
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "ui/canvas_placement.hpp"

#include <string>

namespace orv::touch_play {

// Pre-update, before the engine's input systems.
void touch_controls(engine::World& world);

// Where the round buttons stand this frame.
touch::ButtonFrame button_frame(const ui::WindowMetrics& metrics, const ui::PlacementEnv& env);
touch::ButtonFrame button_frame(engine::World& world);
// Update: spawns the round buttons while the device is used by touch in the world, places them each
// frame, and takes them away elsewhere.
void layout_touch_buttons(engine::World& world);

// Update: the player menu's panel beside its player, rebuilt when it opens, closes or changes player.
void show_player_menu(engine::World& world);
// Update: a row of the open player menu pressed by the pointer runs its command on the player and
// closes the menu.
void pick_menu_row(engine::World& world);

// Update: the gold mark on the ground under the locked target.
void show_lock_mark(engine::World& world);

// Pre-update, after the engine's input systems and before the interface's focus pass: the fingers'
// presses and lifts leave the touch state, so the interface is pressed by touch only through the
// pointer that touch_controls moves and clicks. The held and cancelled touches stay.
void hand_off_touches(engine::World& world);

// Pre-update, after touch_controls: the PvE/PvP switch (players mode) carried into the target rule.
void mirror_target_kind(engine::World& world);

// Start-up: decodes the built-in touch pictures into touch::TouchPictures.
void load_touch_pictures(engine::World& world);

// Update: the aim of a skill dragged from its quick slot, kept in touch::Aiming; then its wheel,
// halo, dead zone and knob over the button and its marks on the ground.
void track_aim(engine::World& world);
void show_aim_pieces(engine::World& world);
void show_aim_marks(engine::World& world);

// Update: the phone HUD's bar tab, and the head bars and experience line that show while the
// touch bar is put away.
void show_bar_tab(engine::World& world);
void place_head_bars(engine::World& world);
// The head bars' column under `parent`: the life bar (60 x 7, five ticks dividing it in six) over
// the mana bar (60 x 5), each a black frame round its fill.
void spawn_head_bars(engine::Commands& commands, engine::Entity parent);
// A round face ("face_54", radius r) under `parent` and its caption in the faces' gold; gives the
// caption.
engine::Entity spawn_caption_face(engine::Commands& commands, engine::Entity parent, const touch::TouchPictures& pictures,
                                  float r, std::string caption);
// A held round face ("face_50_held", radius r) under `parent` and an empty picture slot laid out
// by `node`; gives the slot.
engine::Entity spawn_held_face(engine::Commands& commands, engine::Entity parent, engine::Node node,
                               const touch::TouchPictures& pictures, float r);
// Whether the window point lies on the shown bar tab.
bool bar_tab_hit(engine::World& world, glm::vec2 p);

// Update: the stick's ring and knob under a steering finger; the pin over a Ping drag.
void show_stick(engine::World& world);
void show_ping_pin(engine::World& world);
// Update: the carried quick slot's picture, 10 px above the finger that drags it.
void show_carried_slot(engine::World& world);

// Update: the position box's two tap areas in the touch layout (the box toggles the Move list).
void tap_position_box(engine::World& world);

// A pad of the pointed item's choices.
struct ChoicePad {};
// Update: the choice pads while the game menu asks for them; they are offered to the fingers as
// touch::PadOffer.
void show_choice_pads(engine::World& world);
// A finger going down on an offered pad queues its click (the first pad's left, the second's
// right) where the pointer stands; true when a pad took the finger.
bool choice_pad_down(engine::World& world, touch::Fingers& f, glm::vec2 p);
// The fingers' tap options: while "Tap inspects" is on a tap on the interface selects, and the pads
// act; otherwise, in the touch layout, a tap waits for a possible second tap (a double tap).
void refresh_tap_options(engine::World& world, touch::Fingers& f);
// Update, after tap_position_box: the Move window takes its compact form while the position box
// stands in for its key.
void set_move_compact(engine::World& world);

}  // namespace orv::touch_play

namespace orv::touch {

// The touch controls' plugin: the systems above, on every platform.
struct TouchPlugin {
  void build(engine::App& app);
};

}  // namespace orv::touch
