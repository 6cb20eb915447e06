#pragma once
// Marker and state components on the nodes and models of the login screens.
#include "login/front/front_state.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::login {

// The front's state resource (defined in flow.cpp).
FrontState& front(engine::World& world);

// Every node the screen builder spawns; despawned on each rebuild and on entering the world.
struct FrontPart {};

// A login node's rectangle on the 640x480 canvas (x, y, width, height); the placement turns it
// into window pixels each frame.
struct CanvasRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool operator==(const CanvasRect&) const = default;
};

// A text whose size is given in canvas units.
struct CanvasText {
  float size = 9.0f;
};

// A button drawn from a sprite sheet whose frames (normal, hovered, pressed) are stacked
// vertically, `frame_h` canvas units each (three texels per unit). `fixed_row` pins one frame.
struct SpriteButton {
  float frame_w = 0.0f;
  float frame_h = 0.0f;
  std::optional<std::uint8_t> fixed_row;
};

// The text line inside a field box.
struct FieldText {
  FieldKind kind = FieldKind::Account;
};

// A node lit up (opaque white) while hovered or pressed, transparent otherwise.
struct HoverLit {};

// Which slide progress a node follows.
enum class SlideWith : std::uint8_t { LoginBox, CreateWindow, Plates };

// A node that slides in: its rectangle is its rest rectangle shifted by distance·(1 − p)².
// Positive distances come up from below, negative ones down from above.
struct Slide {
  float distance = 0.0f;
  SlideWith with = SlideWith::LoginBox;
  bool has_rest = false;
  float rest_x0 = 0.0f, rest_y0 = 0.0f, rest_x1 = 0.0f, rest_y1 = 0.0f;
};

// A character model on the selection stage, in slot 0..4 (the first five characters).
struct SelectChar {
  std::size_t slot = 0;
};

// A material whose texture scrolls through its height every 4 s.
struct Scroll {};

}  // namespace orv::login
