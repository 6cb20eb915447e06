#pragma once
// The per-frame steps of the touch controls that need nothing but the finger records: what leaves
// the queues this frame, and the timers.
#include "touch_core/fingers.hpp"

namespace orv::touch {

inline constexpr float kTwoFingerHold = 0.2f;  // two fingers held still press the right button
inline constexpr float kInspectHold = 0.45f;   // a press held this long inspects instead of clicking
inline constexpr float kTapDelay = 0.3f;       // a deferred tap clicks after this without a second tap

struct FrameInput {
  std::optional<MouseEvent> mouse;
  std::optional<KeyEvent> key;
  int wheel = 0;  // whole wheel steps (the remainder stays)
};
// Takes the oldest mouse and key event and the whole wheel steps out.
FrameInput take_frame_input(Fingers& f);

// The meaning a queued key code carries (the controls queue only these codes).
engine::LogicalKey logical_key_for(engine::KeyCode code);

// A left press left the queue: starts the first finger's press record when `records` holds (the
// press lands on the interface in the world with no attack held), on the hot bar or elsewhere.
void left_press_delivered(Fingers& f, bool records, bool on_hot_bar);

// Advances the two-finger hold, the inspect hold, the bar slot's hold and the deferred tap by dt
// seconds. True once per press when the hold inspects: the caller sends the hold message at
// first_start.
bool advance_timers(Fingers& f, float dt);

}  // namespace orv::touch
