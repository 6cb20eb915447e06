#pragma once
// Where the windows that dock at the canvas's right edge stand: in 190-unit columns packed from
// the right, or in the two panels of the optimized layout. Overlays keep clear of the leftmost
// docked edge.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {

inline constexpr float kDockColumnWidth = 190.0f;
inline constexpr std::uint8_t kColumnLayoutKind = 254;
inline constexpr std::uint8_t kNoTradingKind = 255;
inline constexpr std::uint8_t kExpandedVaultGrid = 251;

struct PanelRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

// The two panels of the optimized layout and three values of that layout carried through.
struct OptimizedPanels {
  PanelRect left;
  PanelRect right;
  std::array<float, 3> extra{};
  friend bool operator==(const OptimizedPanels&, const OptimizedPanels&) = default;
};

// The NPC's or player's window docked beside the inventory.
struct TradingWindow {
  std::string name;                      // "store", "trade", "market", "vault", ...
  std::vector<std::uint8_t> grid_kinds;  // location kind of each item grid
  // First entry of the windows module's code list for this window (content code, sub-code).
  std::optional<std::array<std::uint8_t, 2>> first_code;
};

// What the docking reads of the windows state.
struct DockState {
  float canvas_width = 0.0f;  // 0 or below: 640
  bool inventory_open = false;
  bool expanded_open = false;
  bool character_open = false;
  std::optional<TradingWindow> trading;
  std::optional<OptimizedPanels> optimized;  // present while the optimized layout is in force
  std::array<std::uint8_t, 4> panels{};      // left code, left sub-code, right code, right sub-code
  std::array<std::uint8_t, 2> scroll{};
};

struct DockSlots {
  std::optional<float> inventory;
  std::optional<float> trading;
  std::optional<float> character;
  std::optional<float> trading_extra;
  std::optional<float> expanded;
  std::array<std::uint8_t, 4> panels{};
  std::optional<OptimizedPanels> optimized;
  std::array<std::uint8_t, 2> scroll{};
  std::uint8_t kind = kColumnLayoutKind;
  friend bool operator==(const DockSlots&, const DockSlots&) = default;
};

// Panel content codes.
inline constexpr std::uint8_t kPanelEmpty = 1;
inline constexpr std::uint8_t kPanelEquipment = 2;
inline constexpr std::uint8_t kPanelStats = 3;
inline constexpr std::uint8_t kPanelBag = 4;
inline constexpr std::uint8_t kPanelVault = 6;

// The kind byte of a trading window's name: "store" and "purchase" 0, "trade" 1, "zaldrin" 2,
// "market" 3, anything else 255.
std::uint8_t window_kind_of(std::string_view name);

DockSlots dock_slots(const DockState& state);
// The smallest left edge of everything docked; nothing when nothing is.
std::optional<float> docked_windows_edge(const DockState& state);

}  // namespace orv::ui
