#pragma once
// Present while ORV_ZOOM is a number (read once at start-up): the hero camera's distance, held
// there by the developer's upkeep; the player's wheel range starts at it.

namespace orv::dev {

struct ZoomPin {
  float distance = 0.0f;
};

}  // namespace orv::dev
