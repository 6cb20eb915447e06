#pragma once
// Where the item held on the pointer would land: a square over each grid cell it would cover
// (free, blocked, or a jewel's target) and over the equipment slot under the pointer (free or
// refused).
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace orv::windows {

enum class SquareStatus : std::uint8_t { Free = 0, Blocked = 1, JewelTarget = 2, Refused = 3 };

struct PlaceSquareRect {
  PanelRect rect;
  SquareStatus status = SquareStatus::Free;
  friend bool operator==(const PlaceSquareRect&, const PlaceSquareRect&) = default;
};

struct PreviewInput {
  const Open* open = nullptr;
  const inventory::Inventory* inventory = nullptr;
  DockLayout layout;
  bool has_point = false;
  float x = 0.0f, y = 0.0f;  // the pointer's canvas point (off the floating panes)
  canvas::Stats stats;
  std::uint8_t class_code = 0;
  std::uint16_t map = 0;
};

struct PreviewResult {
  std::vector<PlaceSquareRect> squares;
  std::optional<std::pair<std::uint8_t, bool>> equipment;  // the slot tested and whether it refused
  std::optional<items::Item> jewel_target;
};

// The held item: the inventory's at its slot, or the first grid of its kind's.
std::optional<items::Item> held_item(const Open& open, const inventory::Inventory& inventory);

PreviewResult placement_squares(const PreviewInput& in);

engine::Color square_colour(SquareStatus status);

// Each frame in the world screen: the squares, respawned only when they change.
void show_placement_preview(engine::World& world);

}  // namespace orv::windows
