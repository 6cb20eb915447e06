#pragma once
// Least form of the personal stores (the trade module fills it once it is built): whether store
// titles are shown and each seller's title by network index.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace orv::trade {

struct Store {
  std::uint8_t titles_shown = 1;  // 1: titles are drawn over sellers
  std::unordered_map<std::uint16_t, std::string> titles;
  bool own_open = false;  // the hero's own personal store is open

  bool shows_title_of(std::uint16_t index) const { return titles_shown == 1 && titles.contains(index); }
};

}  // namespace orv::trade
