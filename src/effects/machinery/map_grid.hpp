#pragma once
// The side of the map's height grid as the effects index it (row-major, 256 x 256 heights): the
// terrain's own grid.
#include "orv/terrain/terrain.hpp"

#include <cstddef>

namespace orv::effects {

inline constexpr std::size_t kMapGrid = static_cast<std::size_t>(terrain::kGridSize);

}  // namespace orv::effects
