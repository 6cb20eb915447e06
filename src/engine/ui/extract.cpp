// Builds the UI pass's draw lists from the laid-out nodes, in stacking order: per node its
// background, gradients, picture, material, border, outline, text shadow and text.
#include "engine/asset/assets.hpp"
#include "engine/ui/detail/resolve_gradient.hpp"
#include "engine/ui/detail/tree.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using namespace ui_detail;

// A cover's rectangle in the pixels of the whole target (the viewport's origin added), the ranks
// it hides, [floor, rank) (rank: its own, or its ceiling when lower), and the viewport it lies in: it hides nothing of a viewport drawn after
// its own, whose nodes all lie over it.
struct Cover {
  glm::vec2 lo{0.0f}, hi{0.0f};
  // A node of rank 50 with floor 10 and ceiling 40 hides ranks 10 to 39. The upper end is
  // exclusive, so a cover never hides its own quads.
  std::int64_t floor = 0, rank = 0;
  // Index into UiDrawList::cameras, compared with ListWriter::viewport.
  std::size_t viewport = 0;
};

// Scratch storage taken from the world by ui_extract_system. Each field is cleared or overwritten
// before it is read in a run, so nothing carries over but capacity.
struct ExtractState {
  VisibilityCache visibility;
  std::vector<Color> span_colors;
  std::vector<Cover> covers;
  std::vector<glm::vec4> pieces, next_pieces;
};

glm::vec4 vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The parts of the rectangle r (min x, min y, max x, max y) outside the rectangle h, appended to out.
void subtract(const glm::vec4& r, const glm::vec4& h, std::vector<glm::vec4>& out) {
  // Rectangles that only touch do not overlap, and r is kept whole.
  if (h.x >= r.z || h.z <= r.x || h.y >= r.w || h.w <= r.y) {
    out.push_back(r);
    return;
  }
  // The strips above and below take the full width, those at the sides only the height between, so
  // the pieces never overlap and a translucent quad is not blended twice. Taking (20, 30, 60, 80)
  // out of (0, 0, 100, 100) leaves (0, 0, 100, 30), (0, 80, 100, 100), (0, 30, 20, 80) and (60,
  // 30, 100, 80).
  if (h.y > r.y) out.push_back({r.x, r.y, r.z, h.y});
  if (h.w < r.w) out.push_back({r.x, h.w, r.z, r.w});
  const float top = std::max(r.y, h.y), bottom = std::min(r.w, h.w);
  if (h.x > r.x) out.push_back({r.x, top, h.x, bottom});
  if (h.z < r.z) out.push_back({h.z, top, r.z, bottom});
}

// Appends quads to one camera's list, opening a new batch when the texture or material must change.
// A quad of a node that a cover hides in part is drawn once per piece of its clip left uncovered.
struct ListWriter {
  UiCameraDrawList& list;
  // Null means covers are ignored. When set, rank and viewport must be those of the node being
  // written, as they decide which covers apply to it.
  ExtractState* st = nullptr;
  std::int64_t rank = 0;
  std::size_t viewport = 0;

  void push(const UiQuad& quad, Entity node, const UiTexture& texture = {}, const UiMaterialRef& material = {}) {
    if (!st || st->covers.empty()) return push_one(quad, node, texture, material);
    // Half the size of the quad's bounding box, since the axes are half sides that may be rotated.
    // The extra pixel leaves room for the soft edge, which reaches half a pixel past the shape.
    const glm::vec2 reach = glm::abs(quad.axis_x) + glm::abs(quad.axis_y) + glm::vec2(1.0f);
    const glm::vec2 origin = glm::vec2(list.viewport.physical_origin);
    const glm::vec4 bounds{std::max(quad.clip.x, quad.centre.x - reach.x), std::max(quad.clip.y, quad.centre.y - reach.y),
                           std::min(quad.clip.z, quad.centre.x + reach.x), std::min(quad.clip.w, quad.centre.y + reach.y)};
    std::vector<glm::vec4>& pieces = st->pieces;
    pieces.assign(1, bounds);
    bool cut = false;
    for (const Cover& c : st->covers) {
      if (rank < c.floor || rank >= c.rank || viewport > c.viewport) continue;
      // Covers are stored in target pixels while quads are relative to their viewport, so the
      // origin is taken off again.
      const glm::vec4 hole{c.lo.x - origin.x, c.lo.y - origin.y, c.hi.x - origin.x, c.hi.y - origin.y};
      // A hole clear of the quad must not set cut, or the quad would needlessly be written with a
      // narrowed clip.
      if (hole.x >= bounds.z || hole.z <= bounds.x || hole.y >= bounds.w || hole.w <= bounds.y) continue;
      cut = true;
      st->next_pieces.clear();
      for (const glm::vec4& p : pieces) subtract(p, hole, st->next_pieces);
      // The remaining pieces become the input for the next cover, so several covers add up.
      std::swap(pieces, st->next_pieces);
      // Nothing is left uncovered, so the quad is dropped and no batch is opened for it.
      if (pieces.empty()) return;
    }
    // An untouched quad keeps its own clip and is written once.
    if (!cut) return push_one(quad, node, texture, material);
    for (const glm::vec4& p : pieces) {
      if (p.z <= p.x || p.w <= p.y) continue;
      UiQuad piece = quad;
      // Only the clip differs between pieces; geometry, texture coordinates and radii stay those
      // of the whole quad, so the parts join without a visible change.
      piece.clip = p;
      push_one(piece, node, texture, material);
    }
  }

  void push_one(const UiQuad& quad, Entity node, const UiTexture& texture, const UiMaterialRef& material) {
    const bool needs_texture = quad.textured() || quad.kind() == UiQuadKind::Glyph;
    UiBatch* batch = list.batches.empty() ? nullptr : &list.batches.back();
    bool fresh = batch == nullptr || !(batch->material == material);
    // A quad that samples nothing fits any batch of its material, whatever the texture. Only two
    // different real textures force a break.
    if (!fresh && needs_texture && batch->texture.kind != UiTextureKind::None && !(batch->texture == texture)) fresh = true;
    if (fresh) {
      list.batches.push_back(UiBatch{needs_texture ? texture : UiTexture{}, material,
                                     static_cast<std::uint32_t>(list.quads.size()), 0});
      batch = &list.batches.back();
    } else if (needs_texture && batch->texture.kind == UiTextureKind::None) {
      // The batch so far held only quads without a texture, so it can take this one. A background
      // followed by glyphs of one page thus shares a single batch.
      batch->texture = texture;
    }
    // quads and quad_nodes run in parallel, and batches cover consecutive ranges of quads, so the
    // three must be updated together.
    list.quads.push_back(quad);
    list.quad_nodes.push_back(node);
    ++batch->count;
  }
};

// A quad over the local rectangle [lo, hi] of the node (local: origin at the node's centre).
UiQuad box_quad(const ComputedNode& cn, glm::vec2 lo, glm::vec2 hi) {
  UiQuad q;
  const glm::vec2 mid = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f;
  q.centre = glm::vec2(cn.transform * glm::vec3(mid, 1.0f));
  // The axes carry the transform's rotation and scale, while size below stays in untransformed
  // units, the space in which radii and borders are measured.
  q.axis_x = glm::vec2(cn.transform[0]) * half.x;
  q.axis_y = glm::vec2(cn.transform[1]) * half.y;
  q.size = hi - lo;
  q.clip = {cn.clip.min.x, cn.clip.min.y, cn.clip.max.x, cn.clip.max.y};
  return q;
}

// Same corner order as the shading reads: top left, top right, bottom right, bottom left.
glm::vec4 radius_of(const ComputedNode& cn) {
  return {cn.border_radius.top_left, cn.border_radius.top_right, cn.border_radius.bottom_right,
          cn.border_radius.bottom_left};
}

void extract_image(ListWriter& w, Entity e, const ComputedNode& cn, const ImageNode& image, const Assets<Image>* images) {
  if (image.color.a <= 0.0f || !images) return;
  const Image* data = images->get(image.image);
  if (!data || data->width() == 0 || data->height() == 0) return;
  const glm::vec2 tex_size{float(data->width()), float(data->height())};
  // Without a source rectangle the whole picture is used.
  ImageRect src = image.rect.value_or(ImageRect{{0.0f, 0.0f}, tex_size});
  const glm::vec2 half = cn.size * 0.5f;
  const glm::vec2 lo{-half.x + cn.border.left + cn.padding.left, -half.y + cn.border.top + cn.padding.top};
  const glm::vec2 hi{half.x - cn.border.right - cn.padding.right, half.y - cn.border.bottom - cn.padding.bottom};
  // Written as a negation so that NaN sizes are rejected along with empty ones.
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  const float inset = std::max({cn.border.left + cn.padding.left, cn.border.top + cn.padding.top});
  const glm::vec4 radius = glm::max(radius_of(cn) - glm::vec4(inset), glm::vec4(0.0f));
  const UiTexture texture{UiTextureKind::Image, image.image.id(), 0};

  auto emit = [&](glm::vec2 a, glm::vec2 b, glm::vec2 uv_min, glm::vec2 uv_max, bool rounded) {
    UiQuad q = box_quad(cn, a, b);
    // Swapping the coordinates mirrors the picture while the quad stays in place.
    if (image.flip_x) std::swap(uv_min.x, uv_max.x);
    if (image.flip_y) std::swap(uv_min.y, uv_max.y);
    q.uv = {uv_min.x, uv_min.y, uv_max.x, uv_max.y};
    q.color = vec(image.color);
    q.flags = static_cast<std::uint32_t>(UiQuadKind::Rect) | ui_quad_flags::textured;
    if (rounded) q.radius = radius;
    w.push(q, e, texture);
  };
  const glm::vec2 uv0 = src.min / tex_size, uv1 = src.max / tex_size;
  if (image.image_mode.kind != NodeImageMode::Kind::Tiled) {
    emit(lo, hi, uv0, uv1, true);
    return;
  }
  // Tiles from the top-left, the last row and column cut short (with their texture coordinates).
  const glm::vec2 src_size = glm::abs(src.max - src.min);
  const float stretch = image.image_mode.stretch_value > 0.0f ? image.image_mode.stretch_value : 1.0f;
  glm::vec2 tile = src_size * stretch;
  // An axis that does not repeat, or whose tile has no size, gets one tile spanning the box, which
  // also keeps the divisions below valid.
  if (!image.image_mode.tile_x || tile.x <= 0.0f) tile.x = hi.x - lo.x;
  if (!image.image_mode.tile_y || tile.y <= 0.0f) tile.y = hi.y - lo.y;
  // A 100 pixel box with 32 pixel tiles needs ceil(3.125) = 4. The small subtraction stops
  // rounding noise, such as 3.00001, from adding a sliver of a tile.
  const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / tile.x - 1e-4f));
  const int ny = static_cast<int>(std::ceil((hi.y - lo.y) / tile.y - 1e-4f));
  // The product is taken in 64 bits because two large int counts could overflow. A 1000 by 1000
  // box with one-pixel tiles would need a million quads and is stretched instead.
  if (static_cast<long long>(nx) * ny > 65536) {  // a silly scale: draw it stretched instead
    emit(lo, hi, uv0, uv1, true);
    return;
  }
  for (int y = 0; y < ny; ++y) {
    for (int x = 0; x < nx; ++x) {
      const glm::vec2 a = lo + tile * glm::vec2(float(x), float(y));
      const glm::vec2 b = glm::min(a + tile, hi);
      // The part of the tile that fits: in the 100 pixel example the last tile starts at 96, so 4
      // / 32 = 0.125 of the source is shown.
      const glm::vec2 frac = (b - a) / tile;
      // Tiles are not rounded, since the radius would apply to each tile's own corners.
      emit(a, b, uv0, uv0 + (uv1 - uv0) * frac, false);
    }
  }
}

void extract_border(ListWriter& w, Entity e, const ComputedNode& cn, const BorderColor& colors) {
  const BorderRect& b = cn.border;
  if (b.left <= 0 && b.right <= 0 && b.top <= 0 && b.bottom <= 0) return;
  struct Side {
    Color color;
    float width;
    std::uint32_t flag;
  };
  const Side sides[4] = {{colors.left, b.left, ui_quad_flags::side_left},
                         {colors.top, b.top, ui_quad_flags::side_top},
                         {colors.right, b.right, ui_quad_flags::side_right},
                         {colors.bottom, b.bottom, ui_quad_flags::side_bottom}};
  // Sides already drawn as part of an earlier side's quad.
  std::uint32_t done = 0;
  for (const Side& s : sides) {
    if ((done & s.flag) || s.width <= 0.0f || s.color.a <= 0.0f) continue;
    std::uint32_t mask = 0;
    for (const Side& o : sides) {
      // Sides of equal colour share one quad: red left and right with blue top and bottom give two
      // quads, not four.
      if (o.width > 0.0f && o.color == s.color) mask |= o.flag;
    }
    done |= mask;
    const glm::vec2 half = cn.size * 0.5f;
    UiQuad q = box_quad(cn, -half, half);
    q.color = vec(s.color);
    q.radius = radius_of(cn);
    // All four widths are passed even when the mask selects fewer sides, because the shading needs
    // them to place the hole and to decide which side a point belongs to.
    q.border = {b.left, b.top, b.right, b.bottom};
    q.flags = static_cast<std::uint32_t>(UiQuadKind::Border) | mask;
    w.push(q, e);
  }
}

void extract_outline(ListWriter& w, Entity e, const ComputedNode& cn, const Outline& outline) {
  if (cn.outline_width <= 0.0f || outline.color.a <= 0.0f) return;
  // The quad reaches to the outline's outer edge. With offset 3 and width 2 it grows by 5 per
  // side, and its border of 2 leaves a gap of 3 around the node.
  const float grow = cn.outline_offset + cn.outline_width;
  const glm::vec2 half = cn.size * 0.5f + glm::vec2(grow);
  if (!(half.x > 0.0f && half.y > 0.0f)) return;
  UiQuad q = box_quad(cn, -half, half);
  q.color = vec(outline.color);
  const glm::vec4 r = radius_of(cn);
  // Rounded corners grow with the box, so radius 4 becomes 9 in that example, while square corners
  // stay square.
  for (int k = 0; k < 4; ++k) q.radius[k] = r[k] > 0.0f ? std::max(r[k] + grow, 0.0f) : 0.0f;
  q.border = glm::vec4(cn.outline_width);
  q.flags = static_cast<std::uint32_t>(UiQuadKind::Border) | ui_quad_flags::all_sides;
  w.push(q, e);
}

// The nearest TextColor wins, searching from the span up to and including the text node; white if
// there is none. The result refers to a component or to the static, so it is copied before the
// world changes.
const Color& span_color(const World& world, Entity span, Entity node) {
  static const Color white = colors::white;
  Entity cur = span;
  for (int depth = 0; depth < 64 && !cur.is_null(); ++depth) {
    if (const TextColor* c = world.get<TextColor>(cur)) return c->color;
    if (cur == node) break;
    const ChildOf* p = world.get<ChildOf>(cur);
    cur = p ? p->parent : Entity::null();
  }
  return white;
}

void extract_text(ListWriter& w, Entity e, const World& world, const ComputedNode& cn, const TextLayoutInfo& info,
                  const text::GlyphAtlas& atlas, ExtractState& st) {
  // Texture coordinates are divided by the page size below, so a zero size must end here.
  if (!info.layout || atlas.config.page_size == 0) return;
  const text::TextLayoutResult& layout = *info.layout;
  st.span_colors.clear();
  for (Entity span : info.spans) st.span_colors.push_back(span_color(world, span, e));
  const glm::vec2 half = cn.size * 0.5f;
  // Rounds the content offset as measured from the node's top left corner, not its centre. For a
  // width of 101 and an inset of 5.4, the offset becomes 5 and the local x -45.5, so text stays on
  // whole pixels when the corner is.
  const glm::vec2 origin = glm::round(glm::vec2(-half.x + cn.border.left + cn.padding.left,
                                                -half.y + cn.border.top + cn.padding.top) + half) - half;
  const float page = static_cast<float>(atlas.config.page_size);

  auto glyph_pass = [&](glm::vec2 offset, const Color* fixed) {
    for (const text::LayoutGlyph& g : layout.glyphs) {
      if (!g.drawable || g.cell.w == 0 || g.cell.h == 0) continue;
      // Glyphs refer to their span by index, and an index without a gathered colour falls back to
      // white.
      const Color& color = fixed ? *fixed : (g.span < st.span_colors.size() ? st.span_colors[g.span] : colors::white);
      if (color.a <= 0.0f) continue;
      const glm::vec2 lo = origin + offset + glm::vec2(g.x, g.y);
      const glm::vec2 hi = lo + glm::vec2(g.cell.w, g.cell.h);
      UiQuad q = box_quad(cn, lo, hi);
      q.uv = {g.cell.x / page, g.cell.y / page, (g.cell.x + g.cell.w) / page, (g.cell.y + g.cell.h) / page};
      q.color = vec(color);
      q.flags = static_cast<std::uint32_t>(UiQuadKind::Glyph) | ui_quad_flags::textured;
      w.push(q, e, UiTexture{UiTextureKind::GlyphPage, {}, g.cell.page});
    }
  };
  // The shadow goes first because later quads lie on top. Its offset is scaled to physical pixels
  // and rounded, keeping shadow glyphs on the same pixel grid as the text.
  if (const TextShadow* shadow = world.get<TextShadow>(e)) {
    if (shadow->color.a > 0.0f) glyph_pass(glm::round(shadow->offset * info.scale_factor), &shadow->color);
  }
  glyph_pass(glm::vec2(0.0f), nullptr);
}

}  // namespace

void ui_extract_system(World& world) {
  UiDrawList* out = world.get_resource_mut<UiDrawList>();
  const UiStack* stack = world.get_resource<UiStack>();
  const UiViewports* viewports = world.get_resource<UiViewports>();
  if (!out || !stack || !viewports) return;
  ExtractState& st = world.local<ExtractState>();
  // Answers from the previous run may be stale; from here on the cover pass and the drawing pass
  // share one set.
  st.visibility.clear();
  TextPipeline* text = world.get_resource_mut<TextPipeline>();
  const Assets<Image>* images = world.get_resource<Assets<Image>>();
  const UiMaterialTypes* materials = world.get_resource<UiMaterialTypes>();

  // Sized once before any pointer into it is taken, so the lists handed out by list_for stay valid
  // for the whole run.
  out->cameras.resize(viewports->list.size());
  for (std::size_t i = 0; i < viewports->list.size(); ++i) {
    UiCameraDrawList& list = out->cameras[i];
    list.viewport = viewports->list[i];
    list.quads.clear();
    list.batches.clear();
    list.gradients.clear();
    list.gradient_stops.clear();
    list.quad_nodes.clear();
  }
  out->glyph_page_size = text ? text->atlas.config.page_size : 0;
  ++out->frame;

  auto list_for = [&](Entity camera) -> UiCameraDrawList* {
    for (UiCameraDrawList& list : out->cameras) {
      if (list.viewport.camera == camera) return &list;
    }
    return nullptr;
  };

  // The covers first: each hides the nodes ranked in its band inside its rectangle.
  st.covers.clear();
  // Ranks are matched to nodes by index. If the sizes differ, no covers are collected and
  // everything is drawn whole.
  const bool ranked = stack->ranks.size() == stack->nodes.size();
  for (std::size_t i = 0; ranked && i < stack->nodes.size(); ++i) {
    const Entity e = stack->nodes[i];
    const UiCover* cover = world.get<UiCover>(e);
    const ComputedNode* cn = cover ? world.get<ComputedNode>(e) : nullptr;
    if (!cn || cn->size.x <= 0.0f || cn->size.y <= 0.0f) continue;
    const UiCameraDrawList* list = list_for(cn->camera);
    if (!list || !st.visibility.visible(world, e)) continue;
    const std::size_t viewport = static_cast<std::size_t>(list - out->cameras.data());
    const glm::vec2 origin = glm::vec2(list->viewport.physical_origin);
    const glm::vec2 centre = cn->centre();
    const glm::vec2 half = glm::abs(glm::vec2(cn->transform[0])) * cn->size.x * 0.5f +
                           glm::abs(glm::vec2(cn->transform[1])) * cn->size.y * 0.5f;
    st.covers.push_back({origin + centre - half, origin + centre + half, cover->floor, std::min(stack->ranks[i], cover->ceiling), viewport});
  }

  for (std::size_t i = 0; i < stack->nodes.size(); ++i) {
    const Entity e = stack->nodes[i];
    const ComputedNode* cn = world.get<ComputedNode>(e);
    // Nodes without area or with an empty clip would show nothing, so they are skipped before the
    // visibility lookup.
    if (!cn || cn->size.x <= 0.0f || cn->size.y <= 0.0f || cn->clip.is_empty()) continue;
    UiCameraDrawList* list = list_for(cn->camera);
    if (!list || !st.visibility.visible(world, e)) continue;
    ListWriter w{*list, &st, ranked ? stack->ranks[i] : 0, static_cast<std::size_t>(list - out->cameras.data())};
    const glm::vec2 half = cn->size * 0.5f;
    const glm::vec4 radius = radius_of(*cn);

    if (const BackgroundColor* bg = world.get<BackgroundColor>(e); bg && bg->color.a > 0.0f) {
      UiQuad q = box_quad(*cn, -half, half);
      q.color = vec(bg->color);
      q.radius = radius;
      q.flags = static_cast<std::uint32_t>(UiQuadKind::Rect);
      w.push(q, e);
    }
    if (const BackgroundGradient* gradients = world.get<BackgroundGradient>(e)) {
      // The inverse factor is logical per physical pixel, so its reciprocal is the scale that
      // gradient lengths need.
      const GradientContext context{cn->size, 1.0f / cn->inverse_scale_factor, list->viewport.physical_size};
      for (const Gradient& g : gradients->gradients) {
        UiGradient resolved;
        // A gradient without stops has appended nothing, so skipping it leaves the stop list
        // intact.
        if (!resolve_gradient(g, context, resolved, list->gradient_stops)) continue;
        UiQuad q = box_quad(*cn, -half, half);
        q.radius = radius;
        q.flags = static_cast<std::uint32_t>(UiQuadKind::Gradient);
        // The index must be taken before the gradient is appended, as it is the place the gradient
        // is about to fill.
        q.gradient = static_cast<std::uint32_t>(list->gradients.size());
        list->gradients.push_back(resolved);
        w.push(q, e);
      }
    }
    if (const ImageNode* image = world.get<ImageNode>(e)) extract_image(w, e, *cn, *image, images);
    if (materials) {
      for (const auto& lookup : materials->lookups) {
        const std::optional<UiMaterialRef> material = lookup(world, e);
        if (!material) continue;
        UiQuad q = box_quad(*cn, -half, half);
        q.radius = radius;
        q.flags = static_cast<std::uint32_t>(UiQuadKind::Material);
        w.push(q, e, {}, *material);
        // The first lookup that yields a material wins, so a node draws at most one.
        break;
      }
    }
    if (const BorderColor* border = world.get<BorderColor>(e)) extract_border(w, e, *cn, *border);
    if (const Outline* outline = world.get<Outline>(e)) extract_outline(w, e, *cn, *outline);
    if (text) {
      if (const TextLayoutInfo* info = world.get<TextLayoutInfo>(e)) extract_text(w, e, world, *cn, *info, text->atlas, st);
    }
  }
  if (text) text::cache_end_frame(text->cache);
}

// Without a TextPipeline this does nothing, just as extraction then writes no text and reports a
// glyph page size of 0.
void ui_text_frame_start(World& world) {
  if (TextPipeline* text = world.get_resource_mut<TextPipeline>()) text::atlas_begin_frame(text->atlas);
}

}  // namespace engine
