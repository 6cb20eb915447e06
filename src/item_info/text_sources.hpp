#pragma once
// Hands the game texts and skill names to the item names of the items module, which cannot
// depend on this one. Call once at start-up, before the first item is named.
namespace orv::item_info {

void install_text_sources();

}  // namespace orv::item_info
