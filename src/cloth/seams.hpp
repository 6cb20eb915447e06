#pragma once
// What the cloth takes from modules being built beside it; each is one function in a file of its
// own (*_seam.cpp) with a least behaviour that works alone; the hero's dress is read from its model.
#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::cloth {

// The hero's class code and whether its armour slot is empty.
struct HeroDress {
  std::int32_t class_code = 0;
  bool armour_empty = false;
};

// Nothing before the hero's model is first built.
std::optional<HeroDress> hero_dress(engine::World& world);

}  // namespace orv::cloth
