/*
 * Translates touches into mouse button events, queued in order, and wheel movement. The first
 * finger holds the left button and may become a walking stick; a second one holds the right button
 * or starts a pinch. Fingers carries all the state between events, and finger_as_mouse sends each
 * phase to the handler of the finger it belongs to. The attack button has its own press and
 * release pair, which shares the queue and works around the stick's held left button.
 */
#include "touch_core/finger_mouse.hpp"

#include "engine/log/log.hpp"

#include <glm/geometric.hpp>

namespace orv::touch {
namespace {

using engine::ButtonState;
using engine::MouseButton;

void queue(Fingers& f, MouseButton b, ButtonState s) { f.mouse_queue.push_back({b, s}); }
void click(Fingers& f, MouseButton b) {
  queue(f, b, ButtonState::Pressed);
  queue(f, b, ButtonState::Released);
}

bool finger_down(Fingers& f, FingerId id, bool gestures, glm::vec2 p) {
  if (!f.first) {
    if (f.tap_pending && glm::distance(*f.tap_pending, p) > kDoubleTap) f.tap_pending.reset();
    f.first = id;
    f.first_start = f.first_pos = p;
    f.stick = false;
    f.first_down = true;
    queue(f, MouseButton::Left, ButtonState::Pressed);
    return true;
  }
  // Two fingers are tracked at most; a third is ignored until one of their places is free.
  if (f.second) return false;
  f.second = id;
  const bool live = f.press != kNone;
  if (live) f.inspecting = true;  // a second finger spoils the tap
  // With gestures on, the right button waits: pinch 0 means undecided, and the next movement or
  // lift settles whether this is a pinch, a tap or a held right button.
  if (gestures && !f.stick) {
    f.pinch_pos = p;
    f.pinch_start_dist = f.pinch_last_dist = glm::distance(p, f.first_pos);
    f.pinch_time = 0.0f;
    f.pinch = 0;
  } else {
    queue(f, MouseButton::Right, ButtonState::Pressed);
  }
  return !live;
}

// The pinch for a new distance between the fingers; false once it steers the wheel.
bool pinch_step(Fingers& f, float d) {
  if (f.pinch == 1) {
    f.wheel += (d - f.pinch_last_dist) / kPinchStep;
    f.pinch_last_dist = d;
    return false;
  }
  if (std::abs(d - f.pinch_start_dist) <= kPinchSlop) return true;
  f.pinch = 1;
  // Measuring restarts here, so the distance spent on passing the slop does not turn the wheel.
  f.pinch_last_dist = d;
  queue(f, MouseButton::Left, ButtonState::Released);
  return false;
}

bool finger_moved(Fingers& f, FingerId id, bool gestures, glm::vec2 p) {
  if (f.first == id) {
    // Kept before first_pos is overwritten, since scrolling needs the step from the previous
    // event.
    const float y0 = f.first_pos.y;
    f.first_pos = p;
    // Comes before the press and stick cases, so a pinching first finger neither scrolls nor pulls
    // the stick.
    if (f.pinch != kNone) {
      (void)pinch_step(f, glm::distance(f.pinch_pos, p));
      return false;
    }
    if (f.press != kNone) {
      // Passing the slop turns a tap into an inspection, and only a press of 0 scrolls as well. If
      // a second finger has already set inspecting, this block is skipped and scrolling does not
      // begin.
      if (!f.inspecting && glm::distance(p, f.first_start) > kMoveSlop) {
        f.inspecting = true;
        f.scrolling = f.press == 0;
      }
      if (f.scrolling) f.wheel += (p.y - y0) / kScrollStep;
      return true;
    }
    const glm::vec2 v = p - f.first_start;
    if (f.stick) {
      f.stick_vec = v;
      return false;
    }
    if (!gestures || glm::length(v) <= kStickPull) return true;
    ORV_LOG(info, "orv_client::touch", "touch: stick, pulled {:.0f},{:.0f}", v.x, v.y);
    // The walk restarts under the stick; beside the open map the held press goes on instead, as
    // a new one would land on the map, which keeps it from the world.
    if (!f.beside_map) {
      queue(f, MouseButton::Left, ButtonState::Released);
      queue(f, MouseButton::Left, ButtonState::Pressed);
    }
    f.stick = true;
    f.stick_vec = v;
    return false;
  }
  if (f.second == id && f.press == kNone) {
    if (f.pinch == kNone) return true;
    f.pinch_pos = p;
    return pinch_step(f, glm::distance(p, f.first_pos));
  }
  return false;
}

void new_tap(Fingers& f) {
  // A deferred tap queues no click here. It waits in tap_pending, where a second tap close by can
  // turn it into a right click.
  if (f.defer_taps) {
    f.tap_pending = f.first_pos;
    f.tap_time = 0.0f;
  } else {
    click(f, MouseButton::Left);
  }
}

void first_lifted(Fingers& f, bool cancelled) {
  f.stick = false;
  // Read before press is cleared, as it decides between ending a tap and ending a plain hold.
  const bool live = f.press != kNone;
  f.press = kNone;
  if (live) {
    // The tap's click stands for the release. A lift that clicks nothing still lets the left
    // button go: held on, it would swallow the next finger's press (a held button is not pressed
    // again).
    f.first.reset();
    // Taken out whatever follows, so a cancelled or inspecting lift also drops the earlier tap and
    // cannot leave half a double tap behind.
    const std::optional<glm::vec2> pending = std::exchange(f.tap_pending, std::nullopt);
    if (cancelled || f.inspecting) {
      queue(f, MouseButton::Left, ButtonState::Released);
      return;
    }
    if (f.tap_inspects) {
      ORV_LOG(info, "orv_client::touch", "touch: tap selects the item (tap inspects)");
      queue(f, MouseButton::Left, ButtonState::Released);
      return;
    }
    if (pending && glm::distance(*pending, f.first_pos) <= kDoubleTap) {
      ORV_LOG(info, "orv_client::touch", "touch: double tap, the item's right click");
      // Left goes up before the right click, so the two buttons are not held together.
      queue(f, MouseButton::Left, ButtonState::Released);
      click(f, MouseButton::Right);
      return;
    }
    new_tap(f);
    return;
  }
  if (f.pinch == 0) queue(f, MouseButton::Right, ButtonState::Pressed);  // the other finger holds the right button
  f.pinch = kNone;
  f.first.reset();
  queue(f, MouseButton::Left, ButtonState::Released);
}

void second_lifted(Fingers& f, bool cancelled) {
  f.second.reset();
  if (f.pinch != kNone) {
    // A pinch still at 0 never turned the wheel, so this lift is a tap; at 1 it ends the pinch
    // without a click.
    const bool pending = f.pinch == 0;
    f.pinch = kNone;
    if (pending && !cancelled) click(f, MouseButton::Right);  // a two-finger tap
    return;
  }
  // Pairs with the right press queued when this finger landed, or when the first finger lifted
  // with the pinch undecided.
  queue(f, MouseButton::Right, ButtonState::Released);
}

}  // namespace

bool finger_as_mouse(Fingers& f, FingerId id, Phase phase, bool gestures, glm::vec2 point) {
  switch (phase) {
    case Phase::Started: return finger_down(f, id, gestures, point);
    case Phase::Moved: return finger_moved(f, id, gestures, point);
    case Phase::Ended:
    case Phase::Canceled: {
      const bool cancelled = phase == Phase::Canceled;
      if (f.first == id) first_lifted(f, cancelled);
      else if (f.second == id) second_lifted(f, cancelled);
      return false;
    }
  }
  return false;
}

void press_attack_button(Fingers& f, FingerId id, engine::MouseButton button, bool target_found, std::uint16_t target) {
  // The stick is holding the left button, so it is let go for the attack; release_attack_button
  // presses it again.
  if (f.stick) queue(f, MouseButton::Left, ButtonState::Released);
  // A left press without a target is not queued, while any other button goes through.
  // attack_pressed remembers which happened, so that the release matches.
  const bool press = target_found || button != MouseButton::Left;
  if (press) queue(f, button, ButtonState::Pressed);
  f.attack_pressed = press;
  f.attack_finger = id;
  f.attack_found = target_found ? 1 : 0;
  f.attack_target = target;
  f.attack_button = button;
}

void release_attack_button(Fingers& f) {
  // attack_found is 0 even for a press without a target, so kNone alone means that no press is
  // held. It is read before being cleared, and a repeated call queues no second release.
  const bool held = f.attack_found != kNone;
  f.attack_found = kNone;
  if (held && f.attack_pressed) queue(f, f.attack_button, ButtonState::Released);
  if (f.stick) queue(f, MouseButton::Left, ButtonState::Pressed);  // walking under the stick resumes
}

}  // namespace orv::touch
