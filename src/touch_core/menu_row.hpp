#pragma once
// The touch player menu's rows: each row button carries the command window's social entry it
// runs, and the open menu lists its rows with their centres in window logical pixels.
#include <glm/vec2.hpp>

#include <cstddef>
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

// The player menu's panel: 150 wide, 34 a row under a 22 head.
inline constexpr float kMenuWidth = 150.0f, kMenuRow = 34.0f, kMenuHead = 22.0f;

// Where the panel of `rows` rows stands beside the anchor (the player's point over his feet) in a
// window of that logical size: right of him when it fits, else left of him (at 0 at the least);
// centred on him in height and kept inside the window. The (min, max) corners.
std::pair<glm::vec2, glm::vec2> player_menu_rect(glm::vec2 anchor, std::size_t rows, float width, float height);

}  // namespace orv::touch
