#pragma once
// The toolkit's components on the nodes the painter spawns.
#include "canvas/canvas.hpp"
#include "ui/names.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv::ui {

// The pane a node belongs to: how Painter::begin finds a pane's nodes and how the toolkit's
// systems find a pane's buttons. Names are interned, so any string will do.
struct Part {
  std::string_view pane;
  Part() = default;
  Part(std::string_view name) : pane(intern_name(name)) {}
  friend bool operator==(const Part&, const Part&) = default;
};

// A picture button whose image holds its frames stacked vertically: frame k (0 normal, 1 hovered,
// 2 pressed) is the texel rectangle (0, 3hk)-(3w, 3h(k + 1)).
struct Frames {
  float w = 0.0f, h = 0.0f;
  friend bool operator==(const Frames&, const Frames&) = default;
};

// A button that closes its pane.
struct Close {
  std::string_view pane;
  Close() = default;
  Close(std::string_view name) : pane(intern_name(name)) {}
};

// A text-input box: its text, caret and focus live in Fields under (pane, key).
struct FieldBox {
  std::string_view pane;
  std::string_view key;
  std::size_t max_len = 0;  // characters
  float width = 0.0f;       // canvas units
  bool masked = false;      // shows one "*" per character
  bool multiline = false;   // taller than 18 units: wraps, inline "_" caret, no scrolling
  FieldBox() = default;
  FieldBox(std::string_view pane_name, std::string_view key_name, std::size_t max_len = 0, float width = 0.0f,
           bool masked = false, bool multiline = false)
      : pane(intern_name(pane_name)), key(intern_name(key_name)), max_len(max_len), width(width), masked(masked),
        multiline(multiline) {}
};

// A button whose press leaves the focused field its keyboard.
struct KeepFocus {};

// A list's scroll-bar track.
struct ScrollGrip {
  std::string_view name;
  canvas::Virt track;
  float page = 0.0f;  // 0 top .. 1 bottom
  ScrollGrip() = default;
  ScrollGrip(std::string_view grip_name, canvas::Virt track = {}, float page = 0.0f)
      : name(intern_name(grip_name)), track(track), page(page) {}
};

// A message-box button: 1 OK, 0 Cancel.
struct AskButton {
  std::uint8_t button = 1;
};

// Click and finger-hold records that window modules of other subsystems attach to their buttons
// and read themselves; the toolkit never touches them.
struct Clicks {
  std::array<std::uint8_t, 32> record{};
};
struct FingerHolds {
  float held_secs = 0.0f;
  bool fired = false;
};

}  // namespace orv::ui
