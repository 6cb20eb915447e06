#pragma once
#include <cstdint>
#include <optional>

namespace orv::gm {

// The monster the game master's own character is drawn as after "/skin" (set by the console,
// read by the hero's model).
struct Skin {
  std::optional<std::uint16_t> monster;
};

}  // namespace orv::gm
