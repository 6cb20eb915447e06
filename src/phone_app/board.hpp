#pragma once
// The soft keyboard's state and the rule that decides, once a frame, whether it is up: what the
// frame brought (presses and releases, Enter presses, the chat line opening or closing, requests
// from other parts) goes in as a plain record, so the rule runs without a world.
#include "engine/input/events.hpp"
#include "phone/phone.hpp"

#include <glm/vec2.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace orv::phone_app {

// Centre and half size, window logical pixels.
struct Rect {
  glm::vec2 centre{0.0f};
  glm::vec2 half{0.0f};
  bool contains(glm::vec2 p) const {
    return p.x >= centre.x - half.x && p.x <= centre.x + half.x && p.y >= centre.y - half.y && p.y <= centre.y + half.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Board {
  std::vector<Rect> line_rects;   // the chat-line parts, refreshed every frame
  std::vector<Rect> press_rects;  // the line and keep-up parts when the current press began
  float idle_secs = 0.0f;         // the chat line closed and no field focused this long
  float return_wait = 0.0f;       // left before an Enter may put the keyboard away
  bool keyboard_up = false;
  bool line_open = false;         // the chat line at the end of the last frame
  bool press_on_ui = false;       // the current press began on other interface: its release is no tap outside
};

// What one frame brought the steering.
struct Frame {
  float dt = 0.0f;
  bool line_parts = false;             // a chat-line part exists
  std::vector<Rect> line_rects;        // the visible ones
  std::vector<Rect> stay_rects;        // the keep-up parts
  bool line_open = false;              // the chat line (the typing state's first flag)
  bool field_flag = false;             // the typing state's second flag
  bool field_text = false;             // a focused text field gives a text
  bool line_focused = false;           // ORV_PHONE and the chat window's line has the focus
  std::optional<glm::vec2> press;      // the left button newly pressed in the window, logical px
  std::optional<glm::vec2> release;    // newly released in the window
  bool press_over_ui = false;          // the press point lies on a visible interface node
  int enters = 0;                      // Enter presses among the new key messages
  phone::Requested requests;
  int put_aways = 0;                   // logins sent this frame
};

struct Decision {
  bool up = false;
  std::string_view reason;
  bool log = false;    // the state changed
  bool write = false;  // keyboard_up and the shown flag take `up`
};

// One frame of the steering; the caller logs and stores the shown flag as the decision says.
Decision steer(Board& board, const Frame& frame);

// Enter as a soft keyboard may deliver it: the named key or a character "\n" or "\r".
bool is_enter_press(const engine::KeyboardInput& key);
// The message that repairs what a soft keyboard sent (Enter or Tab as a character, a bare line
// break), or none for a message that needs no repair.
std::optional<engine::KeyboardInput> repaired_key(const engine::KeyboardInput& key);

}  // namespace orv::phone_app
