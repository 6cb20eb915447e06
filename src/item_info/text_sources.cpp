/*
 * Registers this module's text and skill name functions with the items module, which calls them
 * through pointers.
 */
#include "item_info/text_sources.hpp"

#include "item_info/game_text.hpp"
#include "item_info/skill_names.hpp"
#include "items/item_names.hpp"

namespace orv::item_info {

void install_text_sources() {
  items::set_game_text_source(&game_text);
  items::set_spaced_text_source(&item_text_spaced);
  items::set_skill_name_source(&skill_name);
}

}  // namespace orv::item_info
