// Least form of the shared random generator until the effects module owns it: one process-wide
// xorshift state, touched only from the frame loop's systems.
#include "actors/actor_seams.hpp"

namespace orv::actors {

float shared_draw() {
  static std::uint32_t x = 0x9E3779B9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x % 10000u) / 10000.0f;
}

}  // namespace orv::actors
