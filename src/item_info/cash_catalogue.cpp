#include "item_info/cash_catalogue.hpp"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace orv::item_info {
namespace {

struct Catalogue {
  std::shared_mutex lock;
  std::vector<ItemKindPair> kinds;
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

}  // namespace

void replace_cash_shop_catalogue(std::vector<ItemKindPair> kinds) {
  Catalogue& c = catalogue();
  std::unique_lock write(c.lock);
  c.kinds = std::move(kinds);
}

bool in_cash_shop_catalogue(std::uint8_t group, std::uint16_t index) {
  Catalogue& c = catalogue();
  // Held for the length of the search. The list is only ever swapped in whole by a move that
  // cannot throw, so no writer can leave it half written and there is no broken state to skip.
  std::shared_lock read(c.lock);
  return std::find(c.kinds.begin(), c.kinds.end(), ItemKindPair{group, index}) != c.kinds.end();
}

}  // namespace orv::item_info
