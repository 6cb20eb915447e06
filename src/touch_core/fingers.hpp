#pragma once
// The touch controls' finger records and their synthetic input. Everything the controls press
// goes through the two queues, which leave one event each per frame, so a press and its release
// always reach the engine in two successive frames.
#include "engine/input/keys.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace orv::touch {

using FingerId = std::uint64_t;

enum class Phase : std::uint8_t { Started, Moved, Ended, Canceled };

struct MouseEvent {
  engine::MouseButton button = engine::MouseButton::Left;
  engine::ButtonState state = engine::ButtonState::Pressed;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};
struct KeyEvent {
  engine::KeyCode code = engine::KeyCode::Unidentified;
  engine::ButtonState state = engine::ButtonState::Pressed;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

inline constexpr std::uint8_t kNone = 2;  // the "none" value of the byte states below

struct Fingers {
  // The first finger drives the cursor and the left button; a second one pinches or is the right.
  std::optional<FingerId> first, second;
  glm::vec2 first_start{0.0f}, first_pos{0.0f};
  bool moved = false;
  float press_time = 0.0f;
  std::uint8_t press = kNone;  // a press record: 1 when it started on the hot bar, 0 elsewhere
  bool inspecting = false, inspect_sent = false, scrolling = false;
  // Pinch: 0 pending, 1 pinching, kNone none.
  glm::vec2 pinch_pos{0.0f};
  float pinch_start_dist = 0.0f, pinch_last_dist = 0.0f, pinch_time = 0.0f;
  std::uint8_t pinch = kNone;
  float wheel = 0.0f;  // wheel steps not yet sent
  // A lifted tap whose click waits for a possible second tap.
  std::optional<glm::vec2> tap_pending;
  float tap_time = 0.0f;
  // The stick holds the left button down to walk.
  bool stick = false;
  glm::vec2 stick_vec{0.0f};
  bool beside_map = false;
  // The held attack or skill button.
  FingerId attack_finger = 0;
  std::uint16_t attack_found = kNone;  // kNone: no attack held; else whether a target was found
  std::uint16_t attack_target = 0;
  engine::MouseButton attack_button = engine::MouseButton::Left;
  bool attack_pressed = false;
  // The Pick button is held by that finger; frames counted since.
  bool pick_held = false;
  FingerId pick_finger = 0;
  std::uint32_t pick_frames = 0;
  // A quick slot button held by that finger: its lift within 10 px casts, a drag aims.
  bool slot_held = false;
  FingerId slot_finger = 0;
  std::uint8_t slot_index = 0;
  glm::vec2 slot_start{0.0f}, slot_pos{0.0f};
  bool slot_aimed = false;  // dragged past 14 px: the lift casts where the drag points
  bool slot_may_aim = false;  // off a safe tile, with no attack held
  float slot_time = 0.0f;
  bool slot_hold_logged = false;
  // A skill slot of the desktop bottom bar held by that finger (the hot bar's slot 0..9): its tap
  // presses the slot's digit key, a hold with the skill list open stores the skill in use there.
  std::optional<FingerId> bar_slot_finger;
  std::uint8_t bar_slot = 0;
  glm::vec2 bar_slot_start{0.0f};
  float bar_slot_time = 0.0f;
  bool bar_slot_moved = false;
  // The skill list opened to fill this quick slot, and whether it was seen open for it.
  std::optional<std::uint8_t> list_for_slot;
  bool list_seen_open = false;
  // A finger dragging a quick slot's skill while the list is open: onto another slot swaps, off
  // the buttons and the list empties the slot.
  std::optional<FingerId> drag_finger;
  std::uint8_t drag_slot = 0;
  glm::vec2 drag_start{0.0f}, drag_pos{0.0f};
  bool drag_moved = false;
  // A player tapped: the cursor follows them for a while.
  bool selected = false;
  std::uint16_t selected_player = 0;
  float selected_time = 0.0f;
  // A finger held on another player: after 0.45 s the player menu opens for them.
  FingerId hold_finger = 0;
  glm::vec2 hold_start{0.0f};
  float hold_time = 0.0f;
  std::uint16_t hold_player = 0;
  std::uint8_t hold_state = kNone;  // 0 pending, 1 the menu opened
  // The player menu: its player and the panel's rectangle once it is laid out.
  bool menu_open = false;
  std::uint16_t menu_player = 0;
  std::optional<std::pair<glm::vec2, glm::vec2>> menu_rect;  // min, max
  std::uint8_t players_mode = 0;  // 1: Ctrl is held so that players are targets
  // The Target button's finger: a tap toggles players mode or lets the lock go, a flick locks.
  std::optional<FingerId> target_finger;
  glm::vec2 target_start{0.0f}, target_pos{0.0f};
  bool preview_found = false;
  std::uint16_t preview_id = 0;
  // The Ping button's finger: a tap pings the hero's tile, a drag the ground where it is let go.
  std::optional<FingerId> ping_finger;
  glm::vec2 ping_start{0.0f}, ping_pos{0.0f};
  // The locked target every target choice prefers while it stays in view.
  bool lock = false;
  std::uint16_t lock_player = 0;
  std::deque<MouseEvent> mouse_queue;
  std::deque<KeyEvent> key_queue;
  std::vector<std::pair<FingerId, glm::vec2>> snaps;  // fingers acting at a small button's centre
  bool touched = false;  // a touch was seen: the device is used by touch (kept across a reset)
  bool first_down = false;
  bool tap_inspects = false, defer_taps = false;
};

// Back to the defaults, keeping whether the device was ever touched.
inline void reset_fingers(Fingers& f) {
  const bool touched = f.touched;
  f = Fingers{};
  f.touched = touched;
}

}  // namespace orv::touch
