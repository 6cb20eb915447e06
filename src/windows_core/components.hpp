#pragma once
// The components on the game windows' interface nodes.
#include "windows_core/spot.hpp"

#include <cstdint>

namespace orv::windows {

// A node of a game window's frame (image, text or coloured quad).
struct WinPart {};

// A tab button of docking slot `slot` (0 or 1) offering `spot`.
struct Tab {
  std::uint8_t slot = 0;
  Spot spot;
};

enum class WinButtonKind : std::uint8_t {
  Quest = 0,
  Pet = 1,
  Store = 2,
  Deposit = 3,
  Withdraw = 4,
  Lock = 5,
  Expand = 6,
  ExpandInv = 7,
  Character = 8,
};
struct WinButton {
  WinButtonKind kind = WinButtonKind::Quest;
};
const char* win_button_name(WinButtonKind kind);

enum class ExitKind : std::uint64_t {
  InventoryWindow = 0,
  CharacterWindow = 1,
  SideWindow = 2,  // the X of a docked side-window panel
  ExpandedVault = 3,
  ExpandedInventory = 4,
  Slot = 5,  // the X of docking slot `slot`
};
struct ExitButton {
  ExitKind kind = ExitKind::InventoryWindow;
  std::uint64_t slot = 0;
};

// true: the repair-all button; false: the repair-mode button.
struct RepairButton {
  bool all = false;
};

// A button whose picture holds the normal frame on top and the pressed frame right below it.
struct TwoFrames {
  float width = 0.0f, height = 0.0f;
};

// The item tooltip box (the item hover fills it) and the set-item box.
struct Tooltip {};
struct SetTip {};

// Tagged text lines the windows' text refresh fills.
struct PelkText {};
struct VaultLine {
  std::uint8_t line = 0;
};
struct SetHeader {};
struct RepairSum {};
// A character-window line: its kind (0..9), the stat section and the row within the section.
struct CharLine {
  std::uint8_t kind = 0;
  std::uint8_t section = 0;
  std::uint8_t row = 0;
  friend bool operator==(const CharLine&, const CharLine&) = default;
};

// A stat row's plus button: 0 strength, 1 agility, 2 vitality, 3 energy, 4 command.
struct StatButton {
  std::uint8_t row = 0;
};

}  // namespace orv::windows
