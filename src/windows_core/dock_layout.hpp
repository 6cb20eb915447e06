#pragma once
// Where the windows that dock at the canvas's right edge stand this frame: in the original layout
// in 190-unit columns packed from the right edge, in the docked layout in two docking slots that
// each show one Spot. A pure function of Open; every geometry function takes its record.
#include "windows_core/open.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::windows {

inline constexpr float kColumnWidth = 190.0f;
inline constexpr std::uint8_t kOriginalLayout = 254;
inline constexpr std::uint8_t kNoTradingKind = 255;

struct DockColumn {
  bool present = false;
  float x = 0.0f;  // left edge
  friend bool operator==(const DockColumn&, const DockColumn&) = default;
};

struct DockedSlot {
  Spot spot;
  PanelRect rect;
  float x_offset = 0.0f;
  std::uint8_t scroll = 0;  // first visible row of its grid
  friend bool operator==(const DockedSlot&, const DockedSlot&) = default;
};

struct DockLayout {
  // 254 the original layout; docked: the side window's trading kind (window_kind_of), 255 for none
  // or a window without one (the vault, the shop), whose grids scroll inside their slots.
  std::uint8_t kind = kOriginalLayout;
  DockColumn inventory;      // column 1
  DockColumn trading;        // column 2; docked: a slot shows a Dock
  DockColumn character;      // column 3
  DockColumn trading_extra;  // column 4: the Expanded Vault's grid or the market, left of column 2
  DockColumn expanded;       // column 5: the Expanded Inventory
  std::array<DockedSlot, 2> slots{};
  float cell = 20.0f;
  bool docked() const { return kind != kOriginalLayout; }
  friend bool operator==(const DockLayout&, const DockLayout&) = default;
};

// The trading kind of a side window's name: "store" and "purchase" 0, "trade" 1, "zaldrin" 2,
// "market" 3, any other 255.
std::uint8_t window_kind_of(std::string_view name);

DockLayout dock_slots(const Open& open);

// The canvas x where the docked windows begin (the smallest left edge), or nothing when nothing
// docks.
std::optional<float> docked_windows_edge(const Open& open);

// The first docking slot (slot 0 first) whose Spot has that kind, or the same Spot; null when none.
const DockedSlot* slot_showing(const DockLayout& layout, SpotKind kind);
const DockedSlot* slot_showing(const DockLayout& layout, Spot spot);

}  // namespace orv::windows
