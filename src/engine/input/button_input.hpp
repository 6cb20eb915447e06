#pragma once
// The state of buttons this frame: held, just pressed, just released. Systems may consume a press
// (clear_just_pressed) or inject one (press) for the systems after them.
//
// The platform's events come in through take(): a press is never undone in the frame it came, so
// a press and its release that arrive within one frame (a quick click at a low frame rate) are a
// press held in this frame and a release in the next; without that, a system that acts on a held
// button would never see the click. The events of a button after such a release wait with it, in
// order. A release and a new press in one frame are both taken at once (the key stays down), so
// a chord typed fast keeps its keys together.
#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct ButtonInput {
  std::vector<T> held;
  std::vector<T> pressed_now;
  std::vector<T> released_now;

  void press(T b) {
    if (!contains(held, b)) {
      held.push_back(b);
      pressed_now.push_back(b);
    }
  }
  void release(T b) {
    if (erase(held, b)) released_now.push_back(b);
  }
  void release_all() {
    for (T b : held) released_now.push_back(b);
    held.clear();
    waiting.clear();
  }
  // A platform event: applied now, or kept for the next frame when it would undo this frame's press.
  void take(T b, bool down) {
    const bool after_waiting = std::any_of(waiting.begin(), waiting.end(), [&](const auto& w) { return w.first == b; });
    if (after_waiting || (!down && contains(went_down, b))) {
      waiting.emplace_back(b, down);
      return;
    }
    if (!down) {
      release(b);
    } else if (!pressed(b)) {
      press(b);
      went_down.push_back(b);
    }
  }
  // The start of a frame's events: nothing is "just" anything any more, then what waited is taken.
  void next_frame() {
    clear();
    went_down.clear();
    std::vector<std::pair<T, bool>> earlier = std::move(waiting);
    waiting.clear();
    for (const auto& [b, down] : earlier) take(b, down);
  }
  // Whether platform events wait for a later frame.
  bool events_waiting() const { return !waiting.empty(); }
  bool pressed(T b) const { return contains(held, b); }
  bool just_pressed(T b) const { return contains(pressed_now, b); }
  bool just_released(T b) const { return contains(released_now, b); }
  bool any_pressed(std::initializer_list<T> bs) const {
    return std::any_of(bs.begin(), bs.end(), [&](T b) { return pressed(b); });
  }
  bool any_just_pressed(std::initializer_list<T> bs) const {
    return std::any_of(bs.begin(), bs.end(), [&](T b) { return just_pressed(b); });
  }
  // Consumes: later systems this frame no longer see it as just pressed (it stays held).
  bool clear_just_pressed(T b) { return erase(pressed_now, b); }
  bool clear_just_released(T b) { return erase(released_now, b); }
  // Forgets every state of the button.
  void reset(T b) {
    erase(held, b);
    erase(pressed_now, b);
    erase(released_now, b);
    std::erase_if(waiting, [&](const std::pair<T, bool>& w) { return w.first == b; });
  }
  void reset_all() {
    held.clear();
    pressed_now.clear();
    released_now.clear();
    waiting.clear();
  }
  // Start of a frame: nothing is "just" anything any more.
  void clear() {
    pressed_now.clear();
    released_now.clear();
  }
  const std::vector<T>& get_pressed() const { return held; }
  const std::vector<T>& get_just_pressed() const { return pressed_now; }

 private:
  std::vector<T> went_down;                  // buttons the platform's events pressed this frame
  std::vector<std::pair<T, bool>> waiting;   // events for the next frame (button, down)
  static bool contains(const std::vector<T>& v, T b) { return std::find(v.begin(), v.end(), b) != v.end(); }
  static bool erase(std::vector<T>& v, T b) {
    auto it = std::find(v.begin(), v.end(), b);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
  }
};

}  // namespace engine
