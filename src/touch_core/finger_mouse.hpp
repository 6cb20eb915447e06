#pragma once
// Fingers turned into a mouse: the first finger is the left button, a second one the right button
// or a pinch (the wheel), a drag on open ground a stick that keeps the left button down.
#include "touch_core/fingers.hpp"

namespace orv::touch {

// Distances in window logical pixels.
inline constexpr float kMoveSlop = 10.0f;   // a press that moved farther no longer clicks
inline constexpr float kStickPull = 14.0f;  // a drag that far on open ground becomes the stick
inline constexpr float kPinchSlop = 14.0f;  // spreading two fingers that much starts a pinch
inline constexpr float kDoubleTap = 24.0f;  // a second tap this near is a double tap
inline constexpr float kPinchStep = 13.0f;  // spreading per wheel step
inline constexpr float kScrollStep = 20.0f; // vertical drag per wheel step while scrolling

// Queues the presses for this finger's message; `gestures` allows the stick and the pinch. True
// when the pointer acts at `point` (the caller moves the cursor there).
bool finger_as_mouse(Fingers& f, FingerId id, Phase phase, bool gestures, glm::vec2 point);

// The held attack's finger once a tap's finger has lifted and left the press held: the next
// finger down lets it go.
inline constexpr FingerId kLiftedFinger = ~FingerId{0};

// Holds `button` while a finger stays on the attack or skill button. A left swing without a target
// presses nothing.
void press_attack_button(Fingers& f, FingerId id, engine::MouseButton button, bool target_found, std::uint16_t target);
void release_attack_button(Fingers& f);

}  // namespace orv::touch
