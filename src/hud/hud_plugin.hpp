#pragma once
// The heads-up display's plugin (place 12 of the start-up order). For now it holds what the
// interface toolkit needs of the HUD: the canvas placement of every node with a Virt rectangle,
// the in-world flag, the keyboard-ownership flags, the hero's numbers and the bold font. The
// HUD's own bars, buffs and trackers join here.
#include "engine/core/app.hpp"

namespace orv::hud {

// Every node with a Virt gets its window position and size from the main canvas placement (the
// bottom bar's nodes, marked OnBar, from the bottom-anchored placement); text
// sized in canvas units (CanvasText, times FontScale) gets its pixel size; a Zoom becomes the
// node's transform about the zoom point; tiled canvas art gets three texels per canvas unit.
void place_virt_nodes(engine::World& world);

// Touch input active and the usable logical height under 460.
bool small_touch_screen(engine::World& world);

struct HudPlugin {
  void build(engine::App& app);
};

}  // namespace orv::hud
