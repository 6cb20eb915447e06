#pragma once
// What the interface draws on the 640x480 canvas: the canvas rectangle of a node, its zoom about a
// point, the scale of its text, the HUD's layout set, the bold font, who holds the keyboard, the
// hero's numbers, and the two process-wide flags other modules read without the world.
// They live below the toolkit, the HUD and the windows, which all use them; the HUD registers them.
#include "engine/text/font_store.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

namespace orv::canvas {

// A node's rectangle on the canvas, min corner and max corner (min <= max). The HUD's canvas
// placement positions and sizes every node that has one.
struct Virt {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  // From (x, y, width, height), normalised so a negative size still gives min <= max.
  static Virt from_rect(float x, float y, float w, float h) {
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
  }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  friend bool operator==(const Virt&, const Virt&) = default;
};

// The node is drawn scaled by `scale` about the canvas point (cx, cy).
struct Zoom {
  float cx = 0.0f, cy = 0.0f, scale = 1.0f;
  // A canvas point mapped back into the node's unzoomed coordinates.
  float unzoom_x(float x) const { return (x - cx) / scale + cx; }
  float unzoom_y(float y) const { return (y - cy) / scale + cy; }
  friend bool operator==(const Zoom&, const Zoom&) = default;
};

// Placement markers. HudPart: a node of the in-play HUD, shown only in the world screen (in the
// upright layout only its bottom-band nodes follow the sliding bar). OnBar: a bottom-bar part,
// always on the sliding bar placement unless the phone layout is in force. ListPart: a node of the
// skill list, which keeps to the window's bottom edge and is removed and rebuilt as a whole.
// PinCorner: a corner node, offset by the safe-area insets. PinTop: a node at the top edge, offset
// by the top inset. Stretched: a full-canvas picture filling the window in x and y apart.
// ChatScaled: a part of the chat line and log, on the chat placement.
struct HudPart {};
struct OnBar {};
struct ListPart {};
struct PinCorner {};
struct PinTop {};
struct Stretched {};
struct ChatScaled {};
// A tiled picture repeated at its own size (its tile scale as set): the placement leaves it, where
// it gives every other tiled picture three texels a canvas unit.
struct OwnTileSize {};

// Scales a text node's size (1.0 when absent).
struct FontScale {
  float value = 1.0f;
  friend bool operator==(const FontScale&, const FontScale&) = default;
};

// A text node whose size is given in canvas units; the placement turns it into pixels.
struct CanvasText {
  float size = 9.0f;
  friend bool operator==(const CanvasText&, const CanvasText&) = default;
};

// The HUD's set in PostUpdate in which it lays out its nodes (before the UI framework's layout).
enum class HudSystems : std::uint8_t { Layout };
inline constexpr HudSystems HudLayout = HudSystems::Layout;

// The bold interface font.
struct BoldFont {
  engine::text::FontId font = engine::text::kDefaultFont;
};

// Who holds the keyboard this frame.
struct Typing {
  bool chat_typing = false;  // the chat line
  bool in_field = false;     // a toolkit text field
  bool ui_input = false;     // the interface holds the input (a field, a message box)
  bool npc_window = false;   // an NPC's or a trading window is open
  friend bool operator==(const Typing&, const Typing&) = default;
};

// The hero's numbers, kept by the HUD's server notices from the session's events; 0 and an empty
// name until the hero enters the world (level 0 means not entered yet).
struct Stats {
  std::string name;
  std::uint64_t experience = 0;
  std::uint32_t class_code = 0;  // 1 Kaelith, 2 Sterrick, 3 Lunethe, 4 Halvander, 5 Ostrane; 0 unset
  std::uint32_t life = 0, max_life = 0;
  std::uint32_t mana = 0, max_mana = 0;
  std::uint32_t pelk = 0;  // money carried
  std::uint16_t attack_speed = 0, magic_speed = 0;
  std::uint32_t ag = 0, max_ag = 0;  // the ability gauge
  std::uint32_t sd = 0, max_sd = 0;  // the shield; 0 while the server never sent shield numbers
  std::uint16_t level = 0;
  std::uint16_t strength = 0, agility = 0, vitality = 0, energy = 0, command = 0;
  std::uint16_t free_points = 0;  // unspent level-up points
  friend bool operator==(const Stats&, const Stats&) = default;
};

// The frame-clock time (s) until which the hero's hit texts are held: the cast flow sets it 0.4 s
// ahead for the skills whose blow lands later; the hit texts zero it once a spell of the hero's
// own is on its way (then the spell's arrival releases them).
struct Casting {
  float until = 0.0f;
};

namespace detail {
inline std::atomic<bool> g_in_world{false};
}  // namespace detail

// Set on entering the world screen, cleared on leaving it.
inline bool in_world() { return detail::g_in_world.load(std::memory_order_relaxed); }
inline void set_in_world(bool on) { detail::g_in_world.store(on, std::memory_order_relaxed); }

// The HUD's cash-shop button asks with a release store of true; the cash-shop key takes it.
inline std::atomic<bool> cash_shop_request{false};

}  // namespace orv::canvas
