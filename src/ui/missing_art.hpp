#pragma once
// What the client draws where an interface picture cannot be loaded: one rule for every window,
// panel and the HUD.
// - A picture that is only a picture draws nothing: the painter and the window panels' builders
//   spawn no node for it, and the rest of the window is drawn as usual.
// - A button's picture: the button stays, a plain box with its label that takes the clicks the
//   picture would, so no window or question is left that nobody can answer (stand_in_button).
// - A node of the HUD, built once for the run (the bar, the chat panel, the skill bar), shows the
//   engine's default image, which draws white (interface_image); a node that had a picture
//   keeps it.
// A window whose own rules say otherwise keeps its own: the update notice's plain panel and plain
// buttons (a StandInLook of its own). interface_art (ui/art.hpp) reads the pictures and logs each
// missing one once.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"

#include <string>
#include <string_view>

namespace orv::ui {

// The picture, or the engine's default image (one white pixel) when it cannot be loaded.
engine::Handle<engine::Image> interface_image(engine::World& world, std::string_view file);

// How a button's plain box looks: its fill in each pointer state (as the picture's frames would
// be), its edge and its label. kStandInLook is the one look every window uses; a window whose own
// rules give its plain button a look passes that one.
struct StandInLook {
  engine::Color normal, hovered, pressed;
  engine::Color edge, label;
};
inline constexpr StandInLook kStandInLook{
    engine::Color::linear_rgb(0.070f, 0.050f, 0.028f), engine::Color::linear_rgb(0.115f, 0.082f, 0.044f),
    engine::Color::linear_rgb(0.17f, 0.12f, 0.055f), engine::Color::linear_rgb(0.60f, 0.52f, 0.36f),
    engine::Color::linear_rgb(0.78f, 0.70f, 0.52f)};
// The look of a button whose picture shows its pressed frame in every state (a highlighted entry,
// the chosen one of a group): the pressed fill whatever the pointer does.
inline constexpr StandInLook kHeldStandInLook{kStandInLook.pressed, kStandInLook.pressed, kStandInLook.pressed,
                                              kStandInLook.edge, kStandInLook.label};

// Marks the plain box of a button whose picture is missing, with its fills: light_stand_in_buttons
// shades it by its pointer state.
struct StandInButton {
  engine::Color normal, hovered, pressed;
};

// The box's fill for a pointer state in the one look.
engine::Color stand_in_button_fill(engine::Interaction state);

// The label a button's box carries when its caller names none: the word of a shared button
// picture (OK, Cancel, Close, Repair, ...), else nothing.
std::string stand_in_label(std::string_view file);

// Gives `box`, a canvas node already spawned in its place `width` units wide, the look of a
// button whose picture is missing: the plain box with its edge and `label` centred inside,
// scaled down to fit (an empty label: none, for a caller that draws its own over the box); a
// `text_scale` above 1 draws it larger, as a box grown with its window does. The caller makes it
// a button (or hit-tests its rectangle).
void stand_in_button(engine::Commands& commands, engine::Entity box, std::string label, float width,
                     const StandInLook& look = kStandInLook, float text_scale = 1.0f);

// Shades every stand-in button whose pointer state changed (every frame, in every screen).
void light_stand_in_buttons(engine::World& world);

}  // namespace orv::ui
