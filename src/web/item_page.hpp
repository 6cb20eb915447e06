#pragma once
// The wiki page of an item: its kind, with the level or the item itself when the page shows more.
#include "items/item.hpp"
#include "web/wiki_target_kinds.hpp"

#include <cstdint>
#include <string>

namespace orv::web {

// The extra query of an item's own page ("lvl=7&luck=1&exc=1,3"); empty for kinds without one.
std::string item_query_extras(const items::Item& item);
// Whether the wiki has a page of this item kind: it has a model file and its content tier is on.
bool item_kind_has_page(std::uint8_t group, std::uint16_t index);
// The page of a concrete item; with `gate`, the gold shop's guide for an item whose content is off.
WikiTarget item_wiki_target(const items::Item& item, bool gate);

}  // namespace orv::web
