#pragma once
// An effect held at a character's hand item: where the item sits on its bone, which item it is
// and the item model's bones at its first pose. The character builder spawns one per glowing
// hand item as a child of the model; the effect systems draw the weapon's glow from it.
#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::effects {

struct Held {
  glm::mat4 placement{1.0f};  // on the bone
  std::size_t bone = 0;
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::uint8_t level = 0;
  std::vector<glm::mat4> item_bones;  // the item model at action 0, frame 0
};

}  // namespace orv::effects
