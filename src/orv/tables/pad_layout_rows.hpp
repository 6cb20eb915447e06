#pragma once
// The rows of the game menu's pad-layout choice.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::data {

// Layout codes: 0 tablet, 1 phone, 2 desktop.
struct PadLayoutRow {
  std::string text;
  bool selected = false;
  std::uint8_t kind = 13;  // the menu's choice-row kind
  std::uint8_t code = 0;
};

// One row per known code of the list, in order (unknown codes are left out), selected where the
// code is the current layout's.
std::vector<PadLayoutRow> pad_layout_rows(std::span<const std::uint8_t> codes, std::uint8_t current);

}  // namespace orv::data
