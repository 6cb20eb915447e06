#pragma once

namespace orv::canvas {

// Marks a node of a floating window (or the boot picture) that stacks above the rest of the
// interface and the item models.
struct OnTop {};

}  // namespace orv::canvas
