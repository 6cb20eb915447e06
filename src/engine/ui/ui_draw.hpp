#pragma once
// ============================================================================================
// The UI pass's input. The UI extracts, every frame in PostUpdate (UiSystems::Extract), one draw
// list per viewport (camera) into the UiDrawList resource; the renderer's UI pass draws each list
// after that camera's 3D passes. Everything here is CPU-side plain data: no Vulkan.
//
// How to draw a UiCameraDrawList (the renderer's contract):
//  - Target: the camera's colour target, viewport `viewport.physical_origin/physical_size`. Quad
//    positions are physical pixels from the viewport's top-left, x right, y down.
//  - No depth test or write. Blending: colour = src.rgb * src.a + dst.rgb * (1 - src.a), alpha =
//    src.a + dst.a * (1 - src.a). Colours are linear with straight (not premultiplied) alpha.
//  - Draw `batches` in order; each covers quads [first, first + count) in order (later on top).
//  - A quad is the parallelogram centre ± axis_x ± axis_y. Its local coordinates run over
//    [-size/2, size/2] (origin at the box centre, y down) and its texture coordinates from uv.xy
//    at local (-size/2) to uv.zw at local (+size/2), interpolated linearly (flips are already in
//    uv). `clip` (min x, min y, max x, max y, viewport pixels) discards fragments outside it.
//    The renderer may grow rotated quads by a pixel for edge anti-aliasing.
//  - Per fragment, with `local` the local coordinate and the rounded box B = box of `size` with
//    corner radii `radius` (top-left, top-right, bottom-right, bottom-left) anti-aliased over one
//    pixel (sample_rounded_box below is the reference):
//      kind Rect:     colour * (textured ? texture(uv) : 1), times coverage of B.
//      kind Border:   colour, times coverage of B minus the inner box (B inset by `border`
//                     left, top, right, bottom; inner radius = max(radius - adjacent widths, 0)),
//                     only in the sides whose bit is set in the side mask (the ring split at the
//                     corners along the lines from outer to inner corner).
//      kind Glyph:    colour with alpha * texture(uv).r (the glyph atlas page is R8 coverage); no B.
//      kind Gradient: gradients[gradient] sampled at `local` (sample_gradient is the reference),
//                     times coverage of B.
//      kind Material: the batch's UI material shades it; uv runs 0..1 over the node.
//  - Textures: UiTexture::Image is the Image asset with that id (sampled with the image's own
//    sampler); GlyphPage n is page n of TextPipeline::atlas (R8, linear filtering, clamp). The
//    renderer uploads the atlas changes with text::take_dirty_regions before drawing. Quads that
//    are not textured ignore the batch's texture, so solid boxes share batches with pictures.
//  - UI materials: a batch with a material uses the pipeline the renderer built for that material
//    type (its own fragment shader, the material's texture and sampler bound), quads as above.
// ============================================================================================
#include "engine/asset/asset_id.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/type_key.hpp"
#include "engine/ui/viewport.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class UiQuadKind : std::uint32_t { Rect = 0, Border = 1, Glyph = 2, Gradient = 3, Material = 4 };

namespace ui_quad_flags {
inline constexpr std::uint32_t kind_mask = 0xF;
inline constexpr std::uint32_t textured = 1u << 4;
// Border sides (kind Border).
inline constexpr std::uint32_t side_left = 1u << 8;
inline constexpr std::uint32_t side_top = 1u << 9;
inline constexpr std::uint32_t side_right = 1u << 10;
inline constexpr std::uint32_t side_bottom = 1u << 11;
inline constexpr std::uint32_t all_sides = side_left | side_top | side_right | side_bottom;
}  // namespace ui_quad_flags

// 128 bytes, laid out for direct use as std430 instance data.
struct UiQuad {
  glm::vec2 centre{0.0f};
  glm::vec2 axis_x{0.0f};   // half the local x edge, after the node's scale and rotation
  glm::vec2 axis_y{0.0f};
  glm::vec2 size{0.0f};     // local box size in pixels (before UiTransform scale)
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 radius{0.0f};   // top-left, top-right, bottom-right, bottom-left
  glm::vec4 border{0.0f};   // left, top, right, bottom
  glm::vec4 clip{-1e30f, -1e30f, 1e30f, 1e30f};
  std::uint32_t flags = 0;
  std::uint32_t gradient = 0;  // index into gradients (kind Gradient)
  std::uint32_t reserved[2] = {0, 0};

  UiQuadKind kind() const { return static_cast<UiQuadKind>(flags & ui_quad_flags::kind_mask); }
  bool textured() const { return (flags & ui_quad_flags::textured) != 0; }
};
static_assert(sizeof(UiQuad) == 128);

// Gradients, resolved for one node. Stop colours are already in the gradient's colour space
// (InterpolationColorSpace: 0 Oklab with alpha, 1 sRGB-encoded, 2 linear); `t` is the position along
// the line (linear: t = dot(local, direction) / length + 0.5) or the ray (radial:
// t = length((local - centre) / radii)).
struct UiGradient {
  std::uint32_t kind = 0;         // 0 linear, 1 radial
  std::uint32_t color_space = 0;
  std::uint32_t first_stop = 0;
  std::uint32_t stop_count = 0;
  glm::vec2 point{0.0f};          // linear: unit direction (y down); radial: centre, local pixels
  glm::vec2 extent{0.0f};         // linear: (line length, 0); radial: radii in pixels
};

struct UiGradientStop {
  glm::vec4 color{0.0f};
  float t = 0.0f;
  float hint = 0.5f;  // 0..1 between this stop and the next: where the colour is half-way
  float reserved[2] = {0.0f, 0.0f};
};

enum class UiTextureKind : std::uint8_t { None, Image, GlyphPage };

struct UiTexture {
  UiTextureKind kind = UiTextureKind::None;
  AssetId image;            // kind Image
  std::uint32_t page = 0;   // kind GlyphPage
  friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

// A custom UI material: its type (type_key<M>()) and the material asset's id. type null: the
// built-in UI pipeline.
struct UiMaterialRef {
  TypeKey type = nullptr;
  AssetId id;
  friend bool operator==(const UiMaterialRef&, const UiMaterialRef&) = default;
};

struct UiBatch {
  UiTexture texture;
  UiMaterialRef material;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct UiCameraDrawList {
  UiViewport viewport;
  std::vector<UiQuad> quads;
  std::vector<UiBatch> batches;
  std::vector<UiGradient> gradients;
  std::vector<UiGradientStop> gradient_stops;
  std::vector<Entity> quad_nodes;  // the node each quad came from (tools and tests)
};

// Resource, rebuilt every frame.
struct UiDrawList {
  std::vector<UiCameraDrawList> cameras;  // one per viewport, in viewport order (empty: nothing to draw)
  std::uint32_t glyph_page_size = 0;      // side of each glyph atlas page in pixels
  std::uint64_t frame = 0;
  const UiCameraDrawList* find(Entity camera) const {
    for (const UiCameraDrawList& list : cameras) {
      if (list.viewport.camera == camera) return &list;
    }
    return nullptr;
  }
};

// ---- reference shading (CPU), for tests and for checking a shader against

// Coverage (0..1) of the rounded box of `size` and `radius` at `local`, anti-aliased over a pixel.
float sample_rounded_box(glm::vec2 local, glm::vec2 size, glm::vec4 radius);
// The linear colour of a gradient at `local`.
glm::vec4 sample_gradient(const UiGradient& gradient, std::span<const UiGradientStop> stops, glm::vec2 local);
// The colour (straight alpha) a quad gives at `local`, with `texel` the texture's sample at that
// point (ignored unless textured; .r for glyphs). Material quads give transparent.
glm::vec4 shade_quad(const UiQuad& quad, const UiCameraDrawList& list, glm::vec2 local, glm::vec4 texel);

}  // namespace engine
