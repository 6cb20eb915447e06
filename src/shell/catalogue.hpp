#pragma once
// One product line of the cash shop's catalogue (tab-separated columns) read into a row. The
// shop decides what the numbers mean on screen; this only fixes their places and which lines
// are refused (a refused line is simply left out of the catalogue).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

struct CatalogueRow {
  std::uint32_t id = 0;            // column 0
  std::string name;                // column 1, trimmed
  std::uint32_t number_a = 0;      // column 2
  std::uint64_t kind = 0;          // column 3: 0 or 2
  bool flag = false;               // column 4 (a byte) is not 0
  std::uint32_t number_c = 0;      // column 5
  std::uint32_t number_d = 0;      // column 6
  std::uint8_t item_group = 0;     // column 7
  std::uint16_t item_index = 0;    // column 8
  std::uint8_t item_level = 0;     // column 9
  std::uint32_t number_e = 0;      // column 10
  std::vector<std::string> texts;  // column 11 as a semicolon list; empty when missing
  std::uint32_t number_b = 0;      // column 12 when present and usable, else column 2
};

// Whether the client knows an item kind (a compiled-in definition or a model file).
using KnownItemKind = std::function<bool(std::uint8_t group, std::uint16_t index)>;

// The row of one line (without its line end), or nothing when the line is refused: fewer than
// 11 columns, an unusable number (trimmed, one leading "+", no overflow), an unknown item kind
// or a kind other than 0 and 2.
std::optional<CatalogueRow> read_catalogue_row(std::string_view line, const KnownItemKind& known_item);

}  // namespace orv::shell
