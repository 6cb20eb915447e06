#include "web/item_page.hpp"

#include "items/item_names.hpp"

namespace orv::web {

std::string item_wiki_target(const items::Item& item, bool /*gated*/) { return items::item_name(item); }

}  // namespace orv::web
