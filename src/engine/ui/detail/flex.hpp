#pragma once
// The layout engine behind ui_layout_system: a flexbox subset over a flat array of items, in
// physical pixels. Free of the ECS so it can be tested and measured on its own.
//
// Covered: flex direction (and reverse), wrap (and reverse), grow/shrink with min/max clamping and
// content-based minimum sizes, basis, justify-content, align-items/self/content, gaps, auto
// margins, padding and border (border-box sizing), percentages, viewport units, aspect ratio,
// absolute positioning against the parent's padding box, relative offsets. Leaves with content
// (text, images) are measured through a callback.
#include "engine/ui/node.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::ui_detail {

inline constexpr float kUndefined = std::numeric_limits<float>::quiet_NaN();
inline bool defined(float v) { return !std::isnan(v); }

enum class AvailKind : std::uint8_t { Definite, MinContent, MaxContent };
struct Avail {
  AvailKind kind = AvailKind::MaxContent;
  float value = 0.0f;
  static Avail definite(float v) { return {AvailKind::Definite, v}; }
  static Avail min_content() { return {AvailKind::MinContent, 0.0f}; }
  static Avail max_content() { return {AvailKind::MaxContent, 0.0f}; }
};

// Content size of a leaf's content box. known_*: the content box's decided size (undefined when
// free); avail_*: the room there is for it.
using MeasureFn = glm::vec2 (*)(void* context, std::uint32_t item, float known_w, float known_h, Avail avail_w,
                                Avail avail_h);

struct FlexItem {
  const Node* style = nullptr;
  std::uint32_t first_child = 0;  // into FlexTree::children
  std::uint32_t child_count = 0;
  bool has_content = false;       // measured through the callback when it has no in-flow children
  // Results of perform: border box relative to the parent's border box, unrounded.
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 content_size{0.0f};
  BorderRect border;   // resolved widths
  BorderRect padding;

  struct CacheEntry {
    float known_w, known_h, parent_w, parent_h;
    Avail avail_w, avail_h;
    glm::vec2 size;
  };
  CacheEntry cache[4];
  std::uint8_t cache_count = 0;
  std::uint8_t cache_next = 0;
  std::int8_t uses_parent_size = -1;  // any percentage in its own sizes (unknown: -1)
  // Margin, padding and border as last resolved, with the width they were resolved against.
  BorderRect sides[3];
  float sides_basis[3] = {0.0f, 0.0f, 0.0f};
  std::uint8_t sides_state[3] = {0, 0, 0};
};

struct FlexTree {
  std::vector<FlexItem> items;
  std::vector<std::uint32_t> children;  // flattened child index lists (displayed nodes only)
  glm::vec2 viewport{0.0f};             // physical size, for viewport units
  float scale = 1.0f;                   // physical pixels per logical pixel (window × UiScale)
  MeasureFn measure = nullptr;
  void* measure_context = nullptr;
};

// Lays out the tree under `root` in a viewport of the tree's size: the root is placed like an
// absolutely positioned child of the viewport. Fills position/size of every item below it.
void layout_root(FlexTree& tree, std::uint32_t root);

// A length in physical pixels; undefined for Auto and for percentages of an undefined basis.
inline float resolve(const Val& v, float basis, const FlexTree& t) {
  if (!std::isfinite(v.value)) return kUndefined;  // a broken length counts as automatic
  switch (v.kind) {
    case Val::Kind::Auto: return kUndefined;
    case Val::Kind::Px: return v.value * t.scale;
    case Val::Kind::Percent: return defined(basis) ? v.value * basis / 100.0f : kUndefined;
    case Val::Kind::Vw: return v.value * t.viewport.x / 100.0f;
    case Val::Kind::Vh: return v.value * t.viewport.y / 100.0f;
    case Val::Kind::VMin: return v.value * std::min(t.viewport.x, t.viewport.y) / 100.0f;
    case Val::Kind::VMax: return v.value * std::max(t.viewport.x, t.viewport.y) / 100.0f;
  }
  return kUndefined;
}

}  // namespace engine::ui_detail
