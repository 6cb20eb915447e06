#pragma once
// How an item model lies on the ground (or shows as an item-model effect): its turn, an optional
// scale and an offset along the turned model.
#include <array>
#include <cstdint>
#include <optional>

namespace orv::assets {

struct ItemPose {
  std::optional<float> scale;         // none: the caller's default for the group
  std::array<float, 3> angles{};      // degrees about x, y and z; the caller composes them
  float offset = 0.0f;                // model units along the turned model
  friend bool operator==(const ItemPose&, const ItemPose&) = default;
};

// The pose of an item kind; (none; 0, 0, -45; 0) for kinds not listed.
ItemPose item_ground_pose(std::uint8_t group, std::uint16_t index);

}  // namespace orv::assets
