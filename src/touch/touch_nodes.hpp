#pragma once
// The markers of the touch pieces' nodes, for the systems that keep them and the tests that look.
#include <cstdint>

namespace orv::touch_play {

// A round button's root (its index into touch::kButtons) and its three children.
struct Pad {
  std::uint8_t index = 0;
};
enum class PadPart : std::uint8_t { Face, Glyph, Caption };
struct PadChild {
  std::uint8_t index = 0;
  PadPart part = PadPart::Face;
};

// The quick slot picture riding with a finger that drags it.
struct CarriedSlot {};
struct CarriedGlyph {};

// The stick's ring and knob (true).
struct StickPart {
  bool knob = false;
};
// The pin over a Ping drag.
struct PingDrag {};
// The aim pictures over an aimed button: 0 wheel, 1 halo, 2 dead zone, 3 knob.
struct AimPart {
  std::uint8_t kind = 0;
};

// The head bars' root, and the fills of its life (true) and mana bar.
struct HeadBars {};
struct HeadFill {
  bool life = false;
};
// The bar tab over the bottom bar; the experience line along the game view's bottom and its fill.
struct Tab {};
struct XpLine {};
struct XpFill {};

}  // namespace orv::touch_play
