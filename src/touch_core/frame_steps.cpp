/*
 * Runs the time-driven half of the touch input on the shared finger records. Timers turn long
 * holds and waiting taps into queued mouse events, and the queues are drained by one mouse and one
 * key event a call. Once a left press has been taken out, its delivery starts the press record
 * that the inspect timer then counts.
 */
#include "touch_core/frame_steps.hpp"

#include "engine/log/log.hpp"

#include <cmath>

namespace orv::touch {

FrameInput take_frame_input(Fingers& f) {
  FrameInput out;
  if (!f.mouse_queue.empty()) {
    out.mouse = f.mouse_queue.front();
    f.mouse_queue.pop_front();
  }
  if (!f.key_queue.empty()) {
    out.key = f.key_queue.front();
    f.key_queue.pop_front();
  }
  // Truncation goes toward zero, so both directions keep their remainder: 2.7 sends 2 and leaves
  // 0.7, -1.4 sends -1 and leaves -0.4.
  const float whole = std::trunc(f.wheel);
  f.wheel -= whole;
  out.wheel = static_cast<int>(whole);
  return out;
}

engine::LogicalKey logical_key_for(engine::KeyCode code) {
  using engine::KeyCode;
  using engine::NamedKey;
  const int c = static_cast<int>(code);
  // Relies on the digit codes being consecutive: Digit0 + 3 gives the character "3".
  if (c >= static_cast<int>(KeyCode::Digit0) && c <= static_cast<int>(KeyCode::Digit9))
    return {NamedKey::Character, std::string(1, static_cast<char>('0' + c - static_cast<int>(KeyCode::Digit0)))};
  switch (code) {
    case KeyCode::KeyE: return {NamedKey::Character, "e"};
    case KeyCode::KeyQ: return {NamedKey::Character, "q"};
    case KeyCode::KeyR: return {NamedKey::Character, "r"};
    case KeyCode::KeyW: return {NamedKey::Character, "w"};
    case KeyCode::AltLeft: return {NamedKey::Alt, {}};
    case KeyCode::ControlLeft: return {NamedKey::Control, {}};
    case KeyCode::Space: return {NamedKey::Space, {}};
    default: return {};
  }
}

void left_press_delivered(Fingers& f, bool records, bool on_hot_bar) {
  // The flag is used up even when a later condition refuses the record, so a later left press
  // can't start one for the same touch.
  const bool was_down = f.first_down;
  f.first_down = false;
  if (!was_down || !records || !f.first || f.attack_found != kNone || f.beside_map) return;
  f.press_time = 0.0f;
  f.scrolling = f.inspecting = f.inspect_sent = false;
  f.press = on_hot_bar ? 1 : 0;
}

bool advance_timers(Fingers& f, float dt) {
  if (f.pinch != kNone) {
    f.pinch_time += dt;
    // Only a pending pinch (0) turns into the right button; one already under way (1) just keeps
    // counting time.
    if (f.pinch_time > kTwoFingerHold && f.pinch == 0) {
      f.pinch = kNone;
      f.mouse_queue.push_back({engine::MouseButton::Right, engine::ButtonState::Pressed});
    }
  }
  bool held = false;
  if (f.press != kNone) {
    // Comparing the time before and after the step catches the one frame that crosses the
    // threshold, whatever dt is.
    const bool before = f.press_time >= kInspectHold;
    f.press_time += dt;
    if (!before && f.press_time >= kInspectHold && !f.inspecting) {
      f.inspecting = true;
      ORV_LOG(info, "orv_client::touch", "touch: held, inspecting (the lift clicks nothing)");
    }
    // Scrolling holds the message back, and inspect_sent keeps it to one for this press record.
    if (f.press_time >= kInspectHold && f.inspecting && !f.scrolling && !f.inspect_sent) {
      f.inspect_sent = true;
      held = true;
    }
  }
  if (f.bar_slot_finger) f.bar_slot_time += dt;
  if (f.tap_pending) {
    f.tap_time += dt;
    // While a first finger is down the tap keeps waiting, as that touch may prove to be the second
    // tap. The pair queued here leaves over two calls of take_frame_input.
    if (f.tap_time >= kTapDelay && !f.first) {
      f.tap_pending.reset();
      f.mouse_queue.push_back({engine::MouseButton::Left, engine::ButtonState::Pressed});
      f.mouse_queue.push_back({engine::MouseButton::Left, engine::ButtonState::Released});
    }
  }
  return held;
}

}  // namespace orv::touch
