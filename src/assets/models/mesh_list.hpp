#pragma once
// Item and shine rules name meshes of a model by their index in short byte lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::assets {

// Whether the list names mesh `mesh`.
inline bool mesh_listed(std::span<const std::uint8_t> list, std::size_t mesh) {
  return std::any_of(list.begin(), list.end(), [&](std::uint8_t m) { return m == mesh; });
}

}  // namespace orv::assets
