#pragma once
// Pictures on UI nodes. The node's content size (when its width or height is automatic) is the
// source rectangle's size in logical pixels, one per texel.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace engine {

// A rectangle of texels: min and max corners, x right and y down from the image's top-left.
struct ImageRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

struct NodeImageMode {
  // Auto and Stretch both stretch the source over the content box; Tiled repeats it from the
  // top-left, each tile `stretch_value` physical pixels per texel, the last row and column cut.
  enum class Kind : std::uint8_t { Auto, Stretch, Tiled };
  Kind kind = Kind::Auto;
  bool tile_x = true;
  bool tile_y = true;
  float stretch_value = 1.0f;

  static constexpr NodeImageMode stretch() { return {Kind::Stretch}; }
  static constexpr NodeImageMode tiled(bool x, bool y, float stretch_value) { return {Kind::Tiled, x, y, stretch_value}; }
  friend bool operator==(const NodeImageMode&, const NodeImageMode&) = default;
};

struct ImageNode {
  Handle<Image> image;              // default: the white pixel (a plain tinted box)
  Color color = colors::white;      // tint, multiplied with the texels
  std::optional<ImageRect> rect;    // the part of the image shown; none: all of it
  bool flip_x = false;
  bool flip_y = false;
  NodeImageMode image_mode;
  friend bool operator==(const ImageNode&, const ImageNode&) = default;
};

}  // namespace engine
