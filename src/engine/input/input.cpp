/*
 * Turns each frame's input messages into the state that other systems query: held buttons,
 * modifiers and touches. The three input systems first drop the previous frame's one-frame lists,
 * then apply the new messages in order. The focus system runs last in the chain, so its release
 * also covers buttons pressed by messages of the same frame.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

// The pointer leads into active, so it holds only until that vector next changes; an unknown id
// gives null.
const Touch* Touches::get(std::uint64_t id) const {
  for (const Touch& t : active) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

void keyboard_input_system(World& world) {
  auto& keys = world.resource_mut<ButtonInput<KeyCode>>();
  keys.next_frame();
  Modifiers mods = world.resource<Modifiers>();
  for (const KeyboardInput& k : world.read<KeyboardInput>()) {
    // Unrecognised keys share this one code, so tracking it would let the release of one end the
    // hold of another.
    if (k.key_code == KeyCode::Unidentified) continue;
    keys.take(k.key_code, k.state == ButtonState::Pressed);
  }
  // Derived from the held keys, so letting go of ShiftLeft while ShiftRight is down keeps shift
  // true.
  mods.shift = keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight});
  mods.control = keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight});
  mods.alt = keys.any_pressed({KeyCode::AltLeft, KeyCode::AltRight});
  mods.super_key = keys.any_pressed({KeyCode::SuperLeft, KeyCode::SuperRight});
  const Modifiers& old = world.resource<Modifiers>();
  if (old.shift != mods.shift || old.control != mods.control || old.alt != mods.alt || old.super_key != mods.super_key) {
    world.insert_resource(mods);
  }
}

void mouse_button_input_system(World& world) {
  auto& buttons = world.resource_mut<ButtonInput<MouseButton>>();
  buttons.next_frame();
  for (const MouseButtonInput& b : world.read<MouseButtonInput>()) buttons.take(b.button, b.state == ButtonState::Pressed);
}

void touch_input_system(World& world) {
  auto& touches = world.resource_mut<Touches>();
  touches.started.clear();
  touches.ended.clear();
  touches.canceled.clear();
  for (const TouchInput& t : world.read<TouchInput>()) {
    auto it = std::find_if(touches.active.begin(), touches.active.end(), [&](const Touch& a) { return a.id == t.id; });
    switch (t.phase) {
      case TouchPhase::Started: {
        Touch touch{t.id, t.position, t.position, t.position};
        // An id that is already active is overwritten in place, so active never holds one id
        // twice.
        if (it != touches.active.end()) *it = touch;
        else touches.active.push_back(touch);
        touches.started.push_back(touch);
        break;
      }
      case TouchPhase::Moved:
        if (it != touches.active.end()) {
          // previous is the position before the latest move, not at the frame's start: moves from
          // x 10 to 12 to 15 in one frame leave previous at 12 and position at 15.
          it->previous = it->position;
          it->position = t.position;
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (it != touches.active.end()) {
          Touch touch = *it;
          touch.previous = touch.position;
          touch.position = t.position;
          (t.phase == TouchPhase::Ended ? touches.ended : touches.canceled).push_back(touch);
          touches.active.erase(it);
        }
        break;
    }
  }
}

void focus_lost_system(World& world) {
  bool lost = false;
  for (const KeyboardFocusLost& f : world.read<KeyboardFocusLost>()) {
    (void)f;
    lost = true;
  }
  if (!lost) return;
  // release_all lists the held buttons as just released and drops events still waiting, so no
  // press from before the focus loss surfaces in a later frame.
  world.resource_mut<ButtonInput<KeyCode>>().release_all();
  world.resource_mut<ButtonInput<MouseButton>>().release_all();
  world.insert_resource(Modifiers{});
}

void InputPlugin::build(App& app) {
  app.init_resource<ButtonInput<KeyCode>>();
  app.init_resource<ButtonInput<MouseButton>>();
  app.init_resource<Touches>();
  app.init_resource<Modifiers>();
  app.add_message<KeyboardInput>();
  app.add_message<MouseButtonInput>();
  app.add_message<MouseWheel>();
  app.add_message<CursorMoved>();
  app.add_message<CursorLeft>();
  app.add_message<MouseMotion>();
  app.add_message<TouchInput>();
  app.add_message<KeyboardFocusLost>();
  app.add_message<ModifiersChanged>();
  app.add_systems(PreUpdate, {keyboard_input_system, mouse_button_input_system, touch_input_system, focus_lost_system})
      .chain()
      .in_set(InputSystems{});
}

}  // namespace engine
