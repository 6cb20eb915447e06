#pragma once
// The interface's one drawing order. Every node lies in a layer, bottom to top: the 3D scene's
// picture where it is drawn at a lower resolution than the window, the labels of things in the world, the HUD and the rest of the interface, the windows (each one whole, in the
// order they were opened or last clicked), message boxes and menus, tips, and covers (the loading
// screen). A layer and a window's place in it make the engine's stacking rank, which the UI's
// drawing and its pointer picking both follow; a node's own z orders it only within its window or
// layer. The toolkit ranks the nodes (ui/stacking.hpp).
#include <cstdint>
#include <optional>

namespace orv::canvas {

enum class Layer : std::int8_t { Scene = -2, WorldLabels = -1, Interface = 0, Windows = 1, Boxes = 2, Tips = 3, Cover = 4 };

// The stacking rank of a place within a layer (windows: their place in the window order, 1 up).
constexpr std::int64_t layer_rank(Layer layer, std::uint32_t place = 0) {
  return static_cast<std::int64_t>(static_cast<std::int8_t>(layer)) * (std::int64_t{1} << 32) + place;
}
constexpr Layer rank_layer(std::int64_t rank) {
  const std::int64_t span = std::int64_t{1} << 32;
  return static_cast<Layer>(static_cast<std::int8_t>(rank >= 0 ? rank / span : -((-rank + span - 1) / span)));
}

// A node its spawner puts in a layer (tips, world labels, covers); a pane's nodes take their pane's.
struct InLayer {
  Layer layer = Layer::Interface;
  friend bool operator==(const InLayer&, const InLayer&) = default;
};

// Whether a node is drawn above the item models in the windows' cells, by the on-top camera: a node
// of the layers above the windows is; a node of a window or below is not, whatever its on-top
// marker says, so that windows stack among themselves (a window's item models are hidden where a
// later window covers them); a node without a rank is when it carries the on-top marker.
constexpr bool above_item_models(std::optional<std::int64_t> rank, bool on_top) {
  if (rank) return rank_layer(*rank) >= Layer::Boxes;
  return on_top;
}

}  // namespace orv::canvas
