#pragma once
// The gates walked into: one move request per visit, refused locally by level and equipment, and
// left to the automatic helper while it walks.
#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::player {

// The remembered gate of the current visit.
struct GateVisit {
  std::optional<std::uint16_t> gate;
};

void walk_into_gates(engine::World& world);

}  // namespace orv::player
