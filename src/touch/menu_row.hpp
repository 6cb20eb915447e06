#pragma once
// The touch player menu's rows: each row button carries the command window's social entry it
// runs, and the open menu lists its rows with their centres in window logical pixels.
#include <glm/vec2.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace orv::touch {

struct MenuRow {
  std::uint64_t entry = 0;
};

struct MenuRows {
  std::vector<std::pair<std::uint64_t, glm::vec2>> rows;
};

}  // namespace orv::touch
