#pragma once
// Wiring of the item tables into code that reaches them through installed lookups, and the
// game-master console's list of item kinds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::items {

// Installs the item tables where other modules look them up: the class bytes of each kind for
// the content gates, and the model-file table for the report of unlisted kinds in parse_item;
// and reads the game data's item name table (kItemNameTableFile). The program calls it once at
// start-up, before the first item is parsed or named.
void install_item_tables();

struct GmItemEntry {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::string name;  // the definition's name
  friend bool operator==(const GmItemEntry&, const GmItemEntry&) = default;
};

// Every kind (group 0..15, index 0..511) with a model file and a definition whose name is not
// blank, whose content tier (by the kind's own class bytes) the given content list enables; in
// group-then-index order.
std::vector<GmItemEntry> game_master_items_for(const std::vector<std::string>& content_list);
// The same for the process's content list (ORV_CONTENT), built on first use and kept for the run:
// the game-master console's item catalogue.
const std::vector<GmItemEntry>& game_master_item_list();

}  // namespace orv::items
