/*
 * Hands the item lookups to the modules that call them through function pointers, and builds the
 * game-master item list by testing each group and index against the model table, the definitions
 * and the content list.
 */
#include "items/item_tables.hpp"

#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "items/item_wire.hpp"
#include "paths/folders.hpp"
#include "shell/content.hpp"
#include "shell/text.hpp"

#include "engine/os/once_cell.hpp"

namespace orv::items {
namespace {

std::optional<shell::ItemClasses> classes_of(std::uint8_t group, std::uint16_t index) {
  // A kind without a definition gives nothing, which keeps it apart from a kind whose class bytes
  // are all zero.
  const auto def = item_def(group, index);
  if (!def) return std::nullopt;
  return def->classes;
}

bool has_model_row(std::uint8_t group, std::uint16_t index) { return item_model_file(group, index).has_value(); }

}  // namespace

void install_item_tables() {
  shell::set_item_classes_lookup(&classes_of);
  set_item_kind_listed(&has_model_row);
  set_item_name_table(load_item_name_table(paths::data_dir()));
}

std::vector<GmItemEntry> game_master_items_for(const std::vector<std::string>& content_list) {
  std::vector<GmItemEntry> out;
  for (std::uint8_t g = 0; g < 16; ++g) {
    for (std::uint16_t i = 0; i < 512; ++i) {
      if (!item_model_file(g, i)) continue;
      const auto def = item_def(g, i);
      // The name is trimmed just for this test; the entry keeps it as the definition has it.
      if (!def || shell::trim(def->name).empty()) continue;
      if (!shell::content_enabled_in(content_list, shell::item_content_tier(g, i, def->classes))) continue;
      out.push_back({i, g, std::string(def->name)});
    }
  }
  return out;
}

const std::vector<GmItemEntry>& game_master_item_list() {
  static engine::OnceCell<std::vector<GmItemEntry>> cell;
  // The content list is read on the first call alone, so a later change to it does not reach this
  // list.
  return cell.get_or_init([] { return game_master_items_for(shell::content_list()); });
}

}  // namespace orv::items
