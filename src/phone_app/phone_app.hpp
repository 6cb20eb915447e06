#pragma once
// The phone's own keys (Esc, Chat, More: Escape, Enter and the quick menu's key), the steering of
// the soft keyboard and the bar that shows what is typed while the keyboard covers the lower
// screen. Registered only with ORV_PHONE; on the desktop the plugin adds nothing.
#include "chat/covered_areas.hpp"
#include "engine/core/app.hpp"
#include "ui/canvas_placement.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace orv::phone_app {

// The system set of the steering (added at its place in the start-up order, after the chat's
// systems, which read the shown flag of the frame before).
struct KeyboardAsked {};

// A phone key: 0 Esc, 1 Chat, 2 More.
struct Keys {};
struct PhoneKey {
  std::uint8_t index = 0;
  bool pressed = false;
};
struct KeyPart {
  std::uint8_t index = 0;
};
struct KeyFace {};
struct KeyIcon {};

struct TypedBar {};
struct Typed {
  std::string text;
};

// What hides a key besides the layout: the screen, the windows that block Escape, the upright sheet.
struct KeyGates {
  bool world_screen = false;
  bool esc_blocked = false;
  bool sheet_up = false;
};
struct KeySpot {
  chat::CoveredRect rect;
  bool shown = false;
  float opacity = 1.0f;
};
// The keys' places and visibility. On a low touch screen the Esc key fades in with the bottom bar's
// slide: while the bar stands, the Ping and Names buttons take the top right corner it would cover.
std::array<KeySpot, 3> phone_key_spots(const ui::WindowMetrics& m, const ui::PlacementEnv& env, const chat::CoverInputs& cover,
                                       const KeyGates& gates);

// Pre-update, before the engine's input systems: repairs the soft keyboard's key messages and
// turns the phone keys' presses into Escape, Enter or the quick menu's press.
void phone_key_input(engine::World& world);
// Update, chained: the soft keyboard up or down, the keys' places and looks, the typed-text bar.
void steer_keyboard(engine::World& world);
void place_phone_keys(engine::World& world);
void show_typed_bar(engine::World& world);

struct PhoneAppPlugin {
  void build(engine::App& app);
};

}  // namespace orv::phone_app
