/*
 * Decides from one frame's record whether the soft keyboard stands, and recognises or rewrites the
 * key messages a soft keyboard sends. steer first brings the remembered rectangles, idle time,
 * press and Enter wait in Board up to date, then picks the strongest cause and returns it as a
 * Decision. Board carries what must outlast a frame, so steer has to run once a frame on the same
 * Board. The key functions keep no state.
 */
#include "phone_app/board.hpp"

#include <algorithm>
#include <utility>

namespace orv::phone_app {
namespace {

bool inside_any(const std::vector<Rect>& rects, glm::vec2 p) {
  return std::ranges::any_of(rects, [&](const Rect& r) { return r.contains(p); });
}

bool line_break(const engine::LogicalKey& key) {
  return key.named == engine::NamedKey::Character && (key.character == "\n" || key.character == "\r");
}

}  // namespace

bool is_enter_press(const engine::KeyboardInput& key) {
  if (key.state != engine::ButtonState::Pressed) return false;
  return key.logical_key.named == engine::NamedKey::Enter || line_break(key.logical_key);
}

// The tests run in order: a Tab key that carries "\n" becomes Tab, not Enter, and BrowserBack
// becomes Escape whatever its logical key. State and window are kept, so a press and its lift are
// both repaired.
std::optional<engine::KeyboardInput> repaired_key(const engine::KeyboardInput& key) {
  const bool character = key.logical_key.named == engine::NamedKey::Character;
  engine::KeyCode code;
  engine::NamedKey named;
  if (key.key_code == engine::KeyCode::BrowserBack) {
    code = engine::KeyCode::Escape;
    named = engine::NamedKey::Escape;
  } else if ((key.key_code == engine::KeyCode::Enter || key.key_code == engine::KeyCode::NumpadEnter) && character) {
    code = engine::KeyCode::Enter;
    named = engine::NamedKey::Enter;
  } else if (key.key_code == engine::KeyCode::Tab && character) {
    code = engine::KeyCode::Tab;
    named = engine::NamedKey::Tab;
  } else if (line_break(key.logical_key)) {
    code = engine::KeyCode::Enter;
    named = engine::NamedKey::Enter;
  } else {
    return std::nullopt;
  }
  // Not a character any more, so the repaired message is never repaired again.
  return engine::KeyboardInput{code, engine::LogicalKey{named, {}}, key.state, std::nullopt, false, key.window};
}

Decision steer(Board& board, const Frame& f) {
  // Parts that exist but are all hidden keep their last rectangles; these are dropped only when no
  // part exists.
  if (!f.line_parts) board.line_rects.clear();
  else if (!f.line_rects.empty()) board.line_rects = f.line_rects;

  board.idle_secs = f.line_open || f.field_text ? 0.0f : board.idle_secs + f.dt;

  if (f.press) {
    // Copied at the press, so the lift still counts as a tap on a part that moved or vanished in
    // between.
    board.press_rects = board.line_rects;
    board.press_rects.insert(board.press_rects.end(), f.stay_rects.begin(), f.stay_rects.end());
    if (!inside_any(board.press_rects, *f.press) && f.press_over_ui) board.press_on_ui = true;
  }
  bool field_tapped = false, tap_outside = false;
  if (f.release) {
    const bool on_ui = std::exchange(board.press_on_ui, false);
    if (!on_ui) {
      const glm::vec2 p = *f.release;
      if (inside_any(board.line_rects, p) || inside_any(f.stay_rects, p) || inside_any(board.press_rects, p))
        field_tapped = true;
      else
        tap_outside = true;
    }
  }

  const bool was_open = std::exchange(board.line_open, f.line_open);

  bool returned = false;
  if (f.enters == 0 || f.line_focused || f.line_open || !board.keyboard_up) {
    if (board.return_wait > 0.0f) {
      board.return_wait -= f.dt;
      if (board.return_wait <= 0.0f) {
        board.return_wait = 0.0f;
        if (!f.field_flag) returned = !f.field_text;
      }
    }
  } else if (f.field_flag) {
    returned = true;
  } else {
    // The focus may move during the wait. At steps of 0.125 it falls to 0.175, 0.05, then below
    // zero: the third later frame reports a Return only if no field gives a text by then and
    // field_flag is off. Another such Enter starts the wait again.
    board.return_wait = 0.3f;
  }

  const phone::Requested& req = f.requests;
  bool up = false;
  std::string_view reason;
  if (f.put_aways > 0) {
    up = false;
    reason = "login sent";
  } else {
    const bool opened = f.line_open && !was_open, closed = was_open && !f.line_open;
    const bool asked = req.up || req.down || field_tapped;
    if (tap_outside || returned || opened || closed || asked) {
      // A down request beats whatever would raise the keyboard; an up request or a tap on a part
      // beats a closing line, a Return and a tap outside.
      up = (asked || opened) && !req.down;
      reason = req.down   ? *req.down
               : req.up   ? *req.up
               : asked    ? std::string_view("field tapped")
               : opened   ? std::string_view("chat line opened")
               : closed   ? std::string_view("chat line closed")
               : returned ? std::string_view("Return")
                          : std::string_view("tap outside");
    } else if (board.keyboard_up) {
      up = board.idle_secs < 1.0f;
      reason = "idle";
    } else {
      reason = "idle";
    }
  }
  Decision d{up, reason, up != board.keyboard_up, false};
  // An up request or a tapped part is written even when the state stays the same.
  d.write = d.log || req.up.has_value() || field_tapped;
  if (d.write) board.keyboard_up = up;
  return d;
}

}  // namespace orv::phone_app
