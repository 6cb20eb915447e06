#pragma once
// The HUD's canvas layout: every node with a Virt gets its window rectangle each frame from its
// placement (the plain canvas, the sliding bottom bar, the corner, the top edge, the chat line, or
// stretched over the window), with its text sized in canvas units and tiled pictures at three
// texels per unit. Also the bottom bar's slide, the small-touch-screen test and the big
// experience digit of the phone layout.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"

#include <cstdint>
#include <optional>

namespace orv::hud {

// The placements of one frame, worked out once for every node.
struct LayoutFrame {
  ui::CanvasPlacement plain, sliding, chat, bottom_list;
  float short_side = 0.0f;
  bool small_screen = false;  // touch controls on and the short side under 460
  bool phone = false;         // small screen or the phone layout
  bool upright = false, upright_wide = false;
  float corner_factor = 1.0f;  // the corner nodes' scale on a small screen
  float stretch_x = 1.0f, stretch_y = 1.0f;
  ui::Margins safe, inset;
  float scale_factor = 1.0f;
};
// `chat_open`: the chat line is open (the chat's nodes take its raised placement).
LayoutFrame layout_frame(const ui::WindowMetrics& w, const ui::PlacementEnv& env, bool chat_open = false);

struct Markers {
  bool on_bar = false, list_part = false, pin_corner = false, pin_top = false, stretched = false, chat_scaled = false,
       hud_part = false;
};

// A node's rectangle (zoomed when it has a Zoom) and its scales and offsets in logical pixels.
struct NodePlacement {
  canvas::Virt rect;
  float sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f, zoom = 1.0f;
};
NodePlacement place_node(const LayoutFrame& frame, canvas::Virt rect, const std::optional<canvas::Zoom>& zoom,
                         const Markers& markers);

// PostUpdate, in HudLayout: every Virt node but the gauges and the experience fill.
void place_virt_nodes(engine::World& world);

// The bottom bar slides off while it is out of the way (touch::bar_out_of_the_way) and back
// otherwise, a full slide in 0.2 s.
float next_bar_slide(float slide, float dt, bool away);
void slide_bottom_bar(engine::World& world);

// Nothing unless the touch controls are on and the window is small; then the corner factor.
std::optional<float> small_touch_screen(engine::World& world);

// The experience tenth (0..9) of the current level, and the system that shows it big on phones.
std::uint32_t exp_tenth_digit(std::uint16_t level, std::uint64_t experience);
void show_phone_exp_digit(engine::World& world);

}  // namespace orv::hud
