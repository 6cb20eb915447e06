#pragma once
// The game windows' plugin (place 9 of the start-up order): the windows' shared state, the
// on-top and item-model cameras, the two tooltip boxes, and the systems of the window Parts in
// their schedules.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::windows {

// The windows' update sets: the button presses (not while the full map is open), then the main
// group of window systems; the item clicks, drawing and hover join them.
enum class WindowSystems : std::uint8_t { Buttons, Main };

// The render layer of the item models drawn in window cells.
inline constexpr std::uint32_t kItemLayer = 11;

// Marks the orthographic camera that draws the item models of the window cells.
struct ItemCamera {};
// Marks the camera of the ordinary interface (nodes without OnTop), drawn below the item models.
struct InterfaceCamera {};

// Start-up: the item-model camera and the two tooltip boxes (Tooltip, SetTip), hidden.
void spawn_item_camera_and_tips(engine::World& world);

// On-top nodes are drawn by the on-top camera while it draws interface; otherwise (no renderer,
// no device) they stay with the default interface camera, so they never drop out of the layout.
void target_on_top_camera(engine::World& world, engine::Entity e);
void keep_on_top_targets(engine::World& world);

// Leaving the world: Open and Vault to their start values, every window node, item view, tint and
// placement square hidden and removed.
void clear_windows_on_leave(engine::World& world);

struct WindowsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::windows
