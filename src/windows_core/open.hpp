#pragma once
// The open game windows: the side window that an NPC talk or a trade puts beside the inventory
// (with its item grids), the inventory, Expanded Inventory and character flags, the item on the
// pointer, the move that awaits the server, repair mode and the state of the docked layout.
// The windows plugin keeps it; it returns to its start value whenever the world screen is left.
#include "items/item.hpp"
#include "windows_core/spot.hpp"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::windows {

// Grid kinds of the side windows' grids; as a source kind, 0 is the hero's own inventory.
inline constexpr std::uint8_t kOwnInventory = 0;
inline constexpr std::uint8_t kTradeBoxGrid = 1;
inline constexpr std::uint8_t kVaultGrid = 2;
inline constexpr std::uint8_t kMarketGrid = 250;
inline constexpr std::uint8_t kExpandedVaultGrid = 251;
inline constexpr std::uint8_t kPictureSource = 252;
inline constexpr std::uint8_t kQuickSlotSource = 254;
inline constexpr std::uint8_t kNpcGoodsGrid = 255;
// Open::server_window_kind while no NPC window's answer is kept (a shop's kind is 0).
inline constexpr std::uint8_t kNoWindowKind = 255;

// The combination machine's boxes.
inline constexpr bool is_mix_box(std::uint8_t kind) { return kind == 3 || (kind >= 5 && kind <= 8); }

// Inventory slots: 0..11 worn, 12..75 the bag, 76..203 four expansion blocks of 32, 204.. the
// personal store's cells.
inline constexpr std::uint8_t kBagFirst = 12;
inline constexpr std::uint8_t kExpansionFirst = 76;
inline constexpr std::uint8_t kExpansionLast = 203;
inline constexpr std::uint8_t kStoreFirst = 204;
inline constexpr bool is_expansion_slot(std::uint8_t slot) { return slot >= kExpansionFirst && slot <= kExpansionLast; }

// Items by slot: the hero's inventory, or one grid's cells.
using SlotItems = std::map<std::uint8_t, items::Item>;

// One item grid of the side window. A grid has at least one column and one row (make_window_grid
// refuses others); the geometry treats a grid without cells as empty all the same.
struct WindowGrid {
  float x = 0.0f, y = 0.0f;  // top-left inside the side-window panel, canvas units
  SlotItems items;           // by grid slot, each item under its top-left cell
  std::map<std::uint8_t, std::uint32_t> prices;  // the store's asking prices or the shop's, by slot
  std::int32_t columns = 8, rows = 1;
  std::uint8_t kind = 0;
  std::uint8_t first_slot = 0;  // cell c shows slot c + first_slot of the wire
  bool has_cells() const { return columns >= 1 && rows >= 1; }
  friend bool operator==(const WindowGrid&, const WindowGrid&) = default;
};

// A grid of columns x rows cells; nothing (with a log line) for a size below one cell.
std::optional<WindowGrid> make_window_grid(std::uint8_t kind, float x, float y, std::int32_t columns, std::int32_t rows,
                                           std::uint8_t first_slot = 0);

// An NPC price list's key: item index, group and level.
struct PriceKey {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  friend auto operator<=>(const PriceKey&, const PriceKey&) = default;
};

// The window beside the inventory: "shop", "vault", "zaldrin", "trade", "store", "purchase" or
// "market".
struct SideWindow {
  std::string name;
  std::vector<WindowGrid> grids;
  std::optional<WindowGrid> parked;  // the Expanded Vault grid while it is hidden
  std::string npc_name;
  std::map<PriceKey, std::uint32_t> npc_prices;
  bool npc_repairs = false;
  friend bool operator==(const SideWindow&, const SideWindow&) = default;
};

// "shop", "vault", "zaldrin", "trade", "store", "market" and "purchase".
bool is_trading_window(std::string_view name);

// The item on the pointer, and the move or sale awaiting the server's answer: the grid kind
// (0 the hero's inventory) and slot of the cell the item left.
struct HeldItem {
  bool held = false;
  std::uint8_t kind = 0;
  std::uint8_t slot = 0;
  friend bool operator==(const HeldItem&, const HeldItem&) = default;
};
using PendingMove = HeldItem;

struct PanelRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

// The docked layout's state, recomputed each frame by the layout system; the pair and the first
// rows persist while the world screen lasts.
struct Docking {
  bool docked = false;
  SlotPair slots{};                     // stored pair; with both Auto the default pair applies
  std::array<std::uint8_t, 2> first_rows{};
  float right_edge = 640.0f;            // L: where the visible screen ends on the canvas
  float corner_margin = 0.0f;           // M: how far a panel's X stands in from the right edge
  std::array<PanelRect, 2> panels{};    // slot 0, slot 1
  float cell = 20.0f;                   // c: a docked grid cell, canvas units
  friend bool operator==(const Docking&, const Docking&) = default;
};

struct Open {
  // The NPC talk that ends when the side window closes: the NPC's name and tile.
  struct Talk {
    std::string name;
    std::int32_t x = 0, y = 0;
    // The talk's kind name, filled by the NPC talk from the window kind the server answered with
    // ("shop", "vault", "zaldrin" the combination machine, "npc" another); empty until it came.
    std::string kind;
    friend bool operator==(const Talk&, const Talk&) = default;
  };

  std::optional<SideWindow> side;
  std::optional<Talk> talk;
  std::optional<std::uint16_t> npc_class;  // the talking NPC's class, found by the NPC talk
  bool inventory_open = false;
  bool expanded_open = false;  // the Expanded Inventory
  bool character_open = false;
  HeldItem held;
  PendingMove pending;
  bool repair_mode = false;
  bool repair_clicked = false;
  bool click_blocking = false;  // the combination machine is at work: item clicks wait
  // The trainer is mending the pet: while set, the machine's box (if one is open) keeps its items.
  // A box made anew starts without it.
  bool recovery_pending = false;
  std::uint8_t server_window_kind = kNoWindowKind;  // the NPC window kind the talk's answer carried (2 the vault), 255 none
  Docking dock;
  friend bool operator==(const Open&, const Open&) = default;
};

// The side window's name, or "" with none open.
std::string_view side_name(const Open& open);
bool side_is(const Open& open, std::string_view name);

// The first grid of that kind in the side window's list, or null.
const WindowGrid* find_grid(const SideWindow& side, std::uint8_t kind);
WindowGrid* find_grid(SideWindow& side, std::uint8_t kind);
// The side window has an Expanded Vault: shown (its grid listed) or hidden (its grid parked).
bool has_expanded_vault(const SideWindow& side);

// An item is held and came from the hero's expansion slots (76..203).
bool held_from_expansion(const Open& open);

// Closes the side window: the record goes, the hand empties, and repair mode and the combination
// machine's click block end with it, however the window closed.
void close_side_window(Open& open);

// Shows (true) or hides (false) the vault's Expanded Vault; only while the side window is the
// vault. Showing turns the Expanded Inventory off and brings a parked grid back to the end of the
// list; hiding parks the first grid of kind 251 (replacing one parked before) and empties the
// hand when its item came from that grid.
void toggle_expanded_vault(Open& open, bool show);

// The dock spots of the open side window: the market's grid (Dock 250); the vault's grid (Dock 2)
// and, when its Expanded Vault grid is parked or listed, Dock 251; else one Dock per grid.
std::vector<Spot> window_code_list(const Open& open);

// The spots a docking slot's tabs offer: with no side window Equip, Stats, Bag; with one its dock
// spots, Equip, Bag; then Pack 1 and Pack 2 when expansion packs are open.
std::vector<Spot> spot_choices(const Open& open, bool packs_open);
inline std::vector<Spot> docked_panel_codes(const Open& open, bool packs_listed) { return spot_choices(open, packs_listed); }

// The pair a docked layout starts from: with no side window (Equip, Bag), with one its first dock
// spot and Bag (or (Equip, Bag) when it has none).
SlotPair default_slot_pair(const Open& open);
// The stored pair when either kind is not Auto, else the default pair.
SlotPair current_slot_pair(const Open& open);

}  // namespace orv::windows
