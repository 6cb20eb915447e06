/*
 * Maps a class number to the class whose look it takes, using the object index to choose between
 * two variants for six of them.
 */
#include "monsters/look_class.hpp"

namespace orv::monsters {

std::uint16_t look_class(std::uint16_t class_number, std::uint32_t index) {
  switch (class_number) {
    case 163: case 165: case 167: case 169: case 171: case 173: {
      // Index 1 gives 0x9E37, so 163 becomes 1163; index 2 gives 0x3C6E and stays 163.
      const std::uint32_t mixed = (index * 40503u) & 0xFFFFu;  // index x -25033, low 16 bits
      return (mixed & 0x8000u) != 0 ? static_cast<std::uint16_t>(class_number + 1000) : class_number;
    }
    case 721: return 19;
    case 722: return 23;
    case 723: return 20;
    default: return class_number;
  }
}

}  // namespace orv::monsters
