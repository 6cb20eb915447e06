#pragma once
// The wiki page of an item. Least form: the page is named after the item's plain name; the wiki's
// own page list joins here with the content gating.
#include "items/item.hpp"

#include <string>

namespace orv::web {

// `gated`: leave out content the client has switched off (not applied yet).
std::string item_wiki_target(const items::Item& item, bool gated);

}  // namespace orv::web
