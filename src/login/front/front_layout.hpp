#pragma once
// What the login front and the selection overlay show, as a flat list of nodes on the 640x480
// canvas, worked out from FrontState alone. The screen builder spawns them; tests read them.
#include "login/front/front_state.hpp"
#include "login/parts.hpp"
#include "screen/screen.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::login {

enum class NodeKind : std::uint8_t {
  Picture,       // a texture file
  Text,          // a line of text
  SpriteButton,  // a button over a sprite sheet of frames, with an optional label
  Field,         // a text field box with its text line
  Veil,          // a plain colour over everything
};

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba&) const = default;
};
inline constexpr Rgba kWhite{255, 255, 255, 255};

struct FrontNode {
  NodeKind kind = NodeKind::Picture;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // canvas units
  std::int32_t z = 20;
  std::string folder;  // "Interface" or "Logo"
  std::string file;
  std::string text;    // the text, a button's label, or the text of a field line
  std::string red_tail;  // a part in red after the text, on the same line
  Rgba colour;
  bool centred = false;
  bool mirrored = false;
  std::optional<Act> act;
  std::optional<FieldKind> field;
  float frame_px_w = 0.0f, frame_px_h = 0.0f;  // sprite frames in texture pixels
  std::optional<std::uint8_t> fixed_row;       // a frame shown in every state
  std::optional<Slide> slide;
  float scale = 1.0f;  // the dialog's k (text grows with it)
  bool arrow = false;  // the selection arrow picture (made at start-up), not a file
};

struct FrontLayoutInput {
  screen::Screen screen = screen::Screen::Front;
  bool small_screen = false;         // logical height under 460
  float logical_height = 768.0f;
  float canvas_scale = 1.6f;         // u of the canvas placement
  float top_inset = 0.0f;            // the safe area's top, logical pixels
  std::uint16_t world_offset = 0;
  bool arrow_available = true;       // the selection arrow picture exists
  bool register_switch = false;      // ORV_REGISTER
  bool phone = false;                // ORV_PHONE
  std::string signup_domain;
  std::string version_text;          // "build ... (a.b.c)"
};

// The login box's corner and scale: box (bx, by, 329·s, 245·s).
struct BoxGeometry {
  float s = 0.75f;
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
BoxGeometry box_geometry(bool small_screen);

std::vector<FrontNode> front_layout(const FrontState& state, const FrontLayoutInput& in);

}  // namespace orv::login
