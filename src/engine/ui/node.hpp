#pragma once
// UI nodes: entities with `Node` (the layout style) form trees through ChildOf; a node whose parent
// is not a node is a root and is laid out against its camera's viewport. Layout (PostUpdate,
// UiSystems::Layout) writes `ComputedNode`. Sizes are border-box: width includes padding and border.
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/val.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace engine {

enum class Display : std::uint8_t { Flex, None };  // None: out of layout, drawing and picking, with its subtree
enum class PositionType : std::uint8_t { Relative, Absolute };
enum class FlexDirection : std::uint8_t { Row, Column, RowReverse, ColumnReverse };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap, WrapReverse };
enum class JustifyContent : std::uint8_t { Default, Start, End, FlexStart, FlexEnd, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class AlignItems : std::uint8_t { Default, Start, End, FlexStart, FlexEnd, Center, Baseline, Stretch };
enum class AlignSelf : std::uint8_t { Auto, Start, End, FlexStart, FlexEnd, Center, Baseline, Stretch };
enum class AlignContent : std::uint8_t { Default, Start, End, FlexStart, FlexEnd, Center, Stretch, SpaceBetween, SpaceAround, SpaceEvenly };
enum class OverflowAxis : std::uint8_t { Visible, Clip, Hidden };  // Clip and Hidden both cut the children

struct Overflow {
  OverflowAxis x = OverflowAxis::Visible;
  OverflowAxis y = OverflowAxis::Visible;
  static constexpr Overflow clip() { return {OverflowAxis::Clip, OverflowAxis::Clip}; }
  static constexpr Overflow clip_x() { return {OverflowAxis::Clip, OverflowAxis::Visible}; }
  static constexpr Overflow clip_y() { return {OverflowAxis::Visible, OverflowAxis::Clip}; }
  static constexpr Overflow visible() { return {}; }
  friend bool operator==(const Overflow&, const Overflow&) = default;
};

struct Node {
  Display display = Display::Flex;
  PositionType position_type = PositionType::Relative;
  Overflow overflow;
  // Absolute nodes: offsets from the parent's padding box. Relative nodes: a visual shift.
  Val left, right, top, bottom;
  Val width, height;
  Val min_width, min_height;
  Val max_width, max_height;
  std::optional<float> aspect_ratio;  // width / height, used when one of the sizes is automatic
  AlignItems align_items = AlignItems::Default;  // Default: Stretch
  AlignSelf align_self = AlignSelf::Auto;
  AlignContent align_content = AlignContent::Default;  // Default: Stretch
  JustifyContent justify_content = JustifyContent::Default;  // Default: FlexStart
  UiRect margin = kZeroRect;   // Auto margins take the free space
  UiRect padding = kZeroRect;  // percentages of the parent's width on every side
  UiRect border = kZeroRect;   // widths; colours in BorderColor
  FlexDirection flex_direction = FlexDirection::Row;
  FlexWrap flex_wrap = FlexWrap::NoWrap;
  float flex_grow = 0.0f;
  float flex_shrink = 1.0f;
  Val flex_basis;
  Val row_gap = Val::px(0);
  Val column_gap = Val::px(0);
  friend bool operator==(const Node&, const Node&) = default;
};

// ---- styling

struct BackgroundColor {
  Color color = colors::transparent;
  friend bool operator==(const BackgroundColor&, const BackgroundColor&) = default;
};

struct BorderColor {
  Color top = colors::transparent, right = colors::transparent, bottom = colors::transparent, left = colors::transparent;
  static constexpr BorderColor all(Color c) { return {c, c, c, c}; }
  friend bool operator==(const BorderColor&, const BorderColor&) = default;
};

// A line drawn outside the border box; takes no room in the layout.
struct Outline {
  Val width = Val::px(0);
  Val offset = Val::px(0);  // gap between the border box and the outline
  Color color = colors::transparent;
  friend bool operator==(const Outline&, const Outline&) = default;
};

// Corner radii; percentages of the node's smaller side. Each radius is capped at half that side.
struct BorderRadius {
  Val top_left = Val::px(0), top_right = Val::px(0), bottom_right = Val::px(0), bottom_left = Val::px(0);
  static constexpr BorderRadius all(Val v) { return {v, v, v, v}; }
  static constexpr BorderRadius max() { return all(Val::px(std::numeric_limits<float>::max())); }
  friend bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// ---- stacking

// Order among siblings (higher draws later, on top). Ties keep the order of the children.
struct ZIndex {
  std::int32_t value = 0;
  friend bool operator==(const ZIndex&, const ZIndex&) = default;
};
// Takes the node (and its subtree) out of its parent's stacking and orders it among the roots.
struct GlobalZIndex {
  std::int32_t value = 0;
  friend bool operator==(const GlobalZIndex&, const GlobalZIndex&) = default;
};
// Orders a root or GlobalZIndex node (with its subtree) among the others before any z: lower
// ranks are drawn first and picked last, and z only orders nodes of one rank. A GlobalZIndex node
// without a rank of its own takes its root's, so a tree keeps its nodes in its own band. Nodes
// without one rank 0. The program ranks whole windows and layers with it.
struct StackRank {
  std::int64_t value = 0;
  friend bool operator==(const StackRank&, const StackRank&) = default;
};
// A node that hides what lies beneath it: nodes ranked from `floor` up to, not including, this
// node's own rank (or `ceiling`, when that is lower) are not drawn inside its rectangle (what is
// ranked below `floor`, and the 3D scene, still shows). It draws nothing itself. The program covers
// each window with one, so a window's see-through back lets the world show but no label beneath.
struct UiCover {
  std::int64_t floor = 0;
  std::int64_t ceiling = std::numeric_limits<std::int64_t>::max();
  friend bool operator==(const UiCover&, const UiCover&) = default;
};

// ---- transform, scale, target

// Applied after layout, about the node's centre: scale, then rotation (radians, clockwise on
// screen), then translation (percentages of the node's own size). Children follow their parent.
// Takes no part in layout; picking and drawing respect it.
struct UiTransform {
  Val2 translation;
  glm::vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;
  friend bool operator==(const UiTransform&, const UiTransform&) = default;
};

// Resource: multiplies every logical length of the UI (on top of the window's scale factor).
struct UiScale {
  float scale = 1.0f;
  friend bool operator==(const UiScale&, const UiScale&) = default;
};

// On a root node: the camera whose viewport the tree is laid out in and drawn by. Without it the
// tree goes to the default UI viewport (see UiViewports).
struct UiTargetCamera {
  Entity camera;
  friend bool operator==(const UiTargetCamera&, const UiTargetCamera&) = default;
};

// ---- layout results

struct BorderRect {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const BorderRect&, const BorderRect&) = default;
};

struct ResolvedBorderRadius {
  float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
  bool is_zero() const { return top_left == 0 && top_right == 0 && bottom_right == 0 && bottom_left == 0; }
  friend bool operator==(const ResolvedBorderRadius&, const ResolvedBorderRadius&) = default;
};

// An axis-aligned rectangle in the target's physical pixels.
struct UiClipRect {
  glm::vec2 min{-std::numeric_limits<float>::infinity()};
  glm::vec2 max{std::numeric_limits<float>::infinity()};
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  bool is_empty() const { return !(max.x > min.x && max.y > min.y); }
  friend bool operator==(const UiClipRect&, const UiClipRect&) = default;
};

// What layout made of a node, in the target's physical pixels (multiply by inverse_scale_factor
// for logical pixels). Written by the layout only when something changed.
struct ComputedNode {
  glm::vec2 size{0.0f};            // border box, rounded to whole pixels
  glm::vec2 unrounded_size{0.0f};
  glm::vec2 position{0.0f};        // top-left of the border box in the viewport, before UiTransform
  glm::vec2 content_size{0.0f};    // measured text or image, 0 for plain containers
  BorderRect border;
  BorderRect padding;
  ResolvedBorderRadius border_radius;
  float outline_width = 0.0f;
  float outline_offset = 0.0f;
  float inverse_scale_factor = 1.0f;
  // Node-local coordinates (origin at the node's centre, x right, y down) to viewport pixels:
  // the layout position with every UiTransform from the root down.
  glm::mat3 transform{1.0f};
  UiClipRect clip;                 // what the node's ancestors let show of it
  Entity camera;                   // the root's target camera (null: the default viewport)
  std::uint32_t stack_index = 0;   // drawing order across every node (higher is on top)

  glm::vec2 logical_size() const { return size * inverse_scale_factor; }
  glm::vec2 centre() const { return glm::vec2(transform[2]); }
  // Whether a viewport pixel lies on the node, in its transformed rectangle and inside its clip.
  bool contains(glm::vec2 viewport_point) const;
  // A viewport pixel in node-local coordinates (origin at the centre).
  glm::vec2 to_local(glm::vec2 viewport_point) const;
  friend bool operator==(const ComputedNode&, const ComputedNode&) = default;
};

template <>
struct RequiredComponents<Node> {
  static void add(World& world, Entity e) {
    if (!world.has<ComputedNode>(e)) world.insert(e, ComputedNode{});
  }
};

}  // namespace engine
