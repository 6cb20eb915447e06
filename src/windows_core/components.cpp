/*
 * Maps each window button kind to a constant name; the strings are literals, so callers never free
 * them.
 */
#include "windows_core/components.hpp"

namespace orv::windows {

const char* win_button_name(WinButtonKind kind) {
  switch (kind) {
    case WinButtonKind::Quest: return "Quest";
    case WinButtonKind::Pet: return "Pet";
    case WinButtonKind::Store: return "Store";
    case WinButtonKind::Deposit: return "Deposit";
    case WinButtonKind::Withdraw: return "Withdraw";
    case WinButtonKind::Lock: return "Lock";
    case WinButtonKind::Expand: return "Expand";
    case WinButtonKind::ExpandInv: return "ExpandInv";
    case WinButtonKind::Character: return "Character";
  }
  // Reached just for a value outside the enumerators, such as 9 cast to the enum.
  return "?";
}

}  // namespace orv::windows
