// The layout pass: finds the node trees that changed, lays them out with the flex engine and
// writes ComputedNode (rounded to pixels, with transforms and clips) and the text layouts.
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/detail/flex.hpp"
#include "engine/ui/detail/text_spans.hpp"
#include "engine/ui/detail/tree.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

using namespace ui_detail;

// Text is laid out a hair wider than the width it measured, so rounding never wraps it anew.
constexpr float kTextSlack = 0.01f;

// What a node measures itself by, held at the same index as its FlexItem. A node with Text is
// measured as text even if it also has an ImageNode.
struct Content {
  enum class Kind : std::uint8_t { None, Text, Image };
  Kind kind = Kind::None;
  TextSource text;
  glm::vec2 natural{0.0f};  // image: physical pixels
};

// Passed through the flex engine as a void pointer, so that measure_content can get from an item
// index back to its Content.
struct MeasureContext {
  TextPipeline* text = nullptr;
  std::vector<Content>* contents = nullptr;
};

// The width at which text wraps. A width already known wins over the available space; a
// min-content query uses 0 so that the text breaks wherever it can, and an unbounded one never
// wraps.
float text_width_limit(const Content& c, float known_w, Avail aw) {
  if (c.text.line_break == text::LineBreak::none) return std::numeric_limits<float>::infinity();
  if (defined(known_w)) return known_w + kTextSlack;
  if (aw.kind == AvailKind::Definite) return aw.value + kTextSlack;
  if (aw.kind == AvailKind::MinContent) return 0.0f;
  return std::numeric_limits<float>::infinity();
}

// Callback for the flex engine, which may ask with neither, one or both sides fixed. An undefined
// known_w or known_h means that side is still to be found.
glm::vec2 measure_content(void* context, std::uint32_t item, float known_w, float known_h, Avail aw, Avail) {
  MeasureContext& mc = *static_cast<MeasureContext*>(context);
  const Content& c = (*mc.contents)[item];
  if (c.kind == Content::Kind::Image) {
    const glm::vec2 n = c.natural;
    if (defined(known_w) && defined(known_h)) return {known_w, known_h};
    // An image with no size, for instance one whose asset is not there yet, has no ratio to keep;
    // leaving here also avoids dividing by zero below.
    if (n.x <= 0.0f || n.y <= 0.0f) return {defined(known_w) ? known_w : 0.0f, defined(known_h) ? known_h : 0.0f};
    // One fixed side keeps the picture's ratio: a natural 128x64 with a known width of 200 gives a
    // height of 100, and with a known height of 32 a width of 64.
    if (defined(known_w)) return {known_w, known_w * n.y / n.x};
    if (defined(known_h)) return {known_h * n.x / n.y, known_h};
    return n;
  }
  if (c.kind == Content::Kind::Text && mc.text) {
    const auto layout = lay_out_text(*mc.text, c.text, text_width_limit(c, known_w, aw));
    return {layout->width, layout->height};
  }
  return {0.0f, 0.0f};
}

// Lives across runs. The first group of fields records what the last run saw, to tell when
// everything must be laid out again; roots stays sorted because it is searched by bisection; tree,
// entities, parents and contents are parallel and refilled for each root.
struct LayoutState {
  bool first = true;
  std::vector<UiViewport> viewports;
  float ui_scale = 1.0f;
  std::uint64_t font_revision = ~std::uint64_t{0};
  std::vector<Entity> roots;  // sorted
  std::vector<Entity> scratch_roots;
  // scratch, kept for its capacity
  FlexTree tree;
  std::vector<Entity> entities;
  std::vector<std::uint32_t> parents;
  std::vector<Content> contents;
  std::vector<Entity> hidden;
  std::vector<Entity> dirty;

  // node -> the root it was last laid out under, by entity index (the node's id checks the slot)
  std::vector<std::pair<Entity, Entity>> root_by_index;
  void set_root(Entity node, Entity root) {
    if (node.index >= root_by_index.size()) root_by_index.resize(static_cast<std::size_t>(node.index) + 1);
    root_by_index[node.index] = {node, root};
  }
  // Answers from the record of the last layout, so it still works for a node that has since been
  // despawned or moved, when walking up its parents no longer leads to the old root.
  Entity root_of(Entity node) const {
    if (node.index >= root_by_index.size() || root_by_index[node.index].first != node) return Entity::null();
    return root_by_index[node.index].second;
  }
  void forget(Entity node) {
    if (node.index < root_by_index.size() && root_by_index[node.index].first == node) root_by_index[node.index] = {};
  }
};

// Working values of one node that its children need. abs stays unrounded so that rounding errors
// do not add up down the tree.
struct Placed {
  glm::vec2 abs{0.0f};       // unrounded top-left in the viewport
  glm::vec2 pos{0.0f};       // rounded
  glm::vec2 size{0.0f};      // rounded
  glm::mat3 transform{1.0f};
  UiClipRect child_clip;
};

// glm stores matrices by column, so m[2] is the translation column.
glm::mat3 translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
// Scales first, then rotates. As y points down, a positive angle turns clockwise: at π/2 the x
// axis maps to (0, 1), which is downwards.
glm::mat3 rotate_scale(float angle, glm::vec2 scale) {
  const float c = std::cos(angle), s = std::sin(angle);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}

// A percentage is of the shorter side, and the result never exceeds half of it, so two corners on
// one side cannot overlap: on a 100x40 node a radius of 30 pixels becomes 20. Undefined or
// negative values become 0.
float resolve_radius(const Val& v, float min_side, const FlexTree& t) {
  float r = v.kind == Val::Kind::Percent ? v.value * min_side / 100.0f : resolve(v, min_side, t);
  if (!defined(r) || r < 0.0f) r = 0.0f;
  return std::min(r, min_side * 0.5f);
}

// Adds the subtree under `e` to the flex tree; returns its item index.
std::uint32_t add_to_tree(World& world, LayoutState& st, Entity e, std::uint32_t parent, float scale,
                          const Assets<Image>* images) {
  // The index is fixed before any child is added, so a parent always has a lower index than its
  // descendants. lay_out_root relies on this order.
  const std::uint32_t index = static_cast<std::uint32_t>(st.tree.items.size());
  FlexItem item;
  item.style = world.get<Node>(e);
  st.tree.items.push_back(item);
  st.entities.push_back(e);
  st.parents.push_back(parent);
  st.contents.emplace_back();
  Content& content = st.contents.back();
  if (world.has<Text>(e)) {
    content.kind = Content::Kind::Text;
    gather_text(world, e, scale, content.text);
    // Items are reached by index rather than through a kept reference, since the recursion below
    // grows the vector and may move it.
    st.tree.items[index].has_content = true;
  } else if (const ImageNode* image = world.get<ImageNode>(e)) {
    content.kind = Content::Kind::Image;
    glm::vec2 texels{0.0f};
    if (image->rect) {
      // The absolute value accepts a rectangle whose corners are given in the opposite order.
      texels = glm::abs(image->rect->size());
    } else if (images) {
      if (const Image* data = images->get(image->image)) texels = {float(data->width()), float(data->height())};
    }
    // One texel is one logical pixel: a 64x32 image at scale 2 has a natural size of 128x64.
    content.natural = texels * scale;
    st.tree.items[index].has_content = true;
  }

  const Children* children = world.get<Children>(e);
  if (!children) return index;
  std::uint32_t count = 0;
  for (Entity c : *children) {
    const Node* node = world.get<Node>(c);
    if (!node) continue;
    // Nodes with Display::None get no flex item and so take no room; they are noted here and
    // receive their empty box after layout.
    if (node->display == Display::None) {
      st.hidden.push_back(c);
    } else {
      ++count;
    }
  }
  // A child list must be contiguous, so its slots are reserved before recursing, as the
  // grandchildren append to the same array. With children A and B, slots 0 and 1 are theirs and
  // A's own children start at 2.
  const std::uint32_t first = static_cast<std::uint32_t>(st.tree.children.size());
  st.tree.children.resize(first + count);
  st.tree.items[index].first_child = first;
  st.tree.items[index].child_count = count;
  std::uint32_t k = 0;
  for (Entity c : *children) {
    const Node* node = world.get<Node>(c);
    if (!node || node->display == Display::None) continue;
    const std::uint32_t child = add_to_tree(world, st, c, index, scale, images);
    st.tree.children[first + k++] = child;
  }
  return index;
}

// Compares through the read-only get and calls get_mut only for a real difference, so an equal
// result does not mark ComputedNode as changed. An entity without the component is left as it is.
void write_if_changed(World& world, Entity e, const ComputedNode& value) {
  const ComputedNode* current = world.get<ComputedNode>(e);
  if (current && *current == value) return;
  if (ComputedNode* slot = world.get_mut<ComputedNode>(e)) *slot = value;
}

// Nodes out of layout (Display::None, or under one) get an empty box.
void hide_subtree(World& world, Entity e, Entity camera, float inverse_scale, int depth = 0) {
  // Bounds the recursion; levels deeper than 256 keep their old box.
  if (depth > 256) return;
  if (const ComputedNode* current = world.get<ComputedNode>(e)) {
    ComputedNode hidden;
    // The layout pass does not work out the stack order, so the index is carried over instead of
    // being reset.
    hidden.stack_index = current->stack_index;
    hidden.camera = camera;
    hidden.inverse_scale_factor = inverse_scale;
    write_if_changed(world, e, hidden);
  }
  if (const Children* children = world.get<Children>(e)) {
    for (Entity c : *children) {
      if (world.has<Node>(c)) hide_subtree(world, c, camera, inverse_scale, depth + 1);
    }
  }
}

// Lays out one root in three steps: build the flex tree, let layout_root size and place the items,
// then walk them in order to write ComputedNode and TextLayoutInfo. The scratch vectors in the
// state are emptied first, so trees of different roots never mix.
void lay_out_root(World& world, LayoutState& st, Entity root, const UiViewport& vp, float ui_scale, TextPipeline* text,
                  const Assets<Image>* images) {
  const float scale = vp.scale_factor * ui_scale;
  const float inverse_scale = 1.0f / scale;
  st.tree.items.clear();
  st.tree.children.clear();
  st.entities.clear();
  st.parents.clear();
  st.contents.clear();
  st.hidden.clear();

  const Node* root_node = world.get<Node>(root);
  if (!root_node) return;
  if (root_node->display == Display::None) {
    hide_subtree(world, root, vp.camera, inverse_scale);
    st.set_root(root, root);
    return;
  }
  // UINT32_MAX marks the item without a parent.
  add_to_tree(world, st, root, UINT32_MAX, scale, images);
  st.tree.viewport = vp.physical_size;
  st.tree.scale = scale;
  // The context is a local, so the pointer in the tree is good only during this call and is set
  // again for each root.
  MeasureContext context{text, &st.contents};
  st.tree.measure = measure_content;
  st.tree.measure_context = &context;
  layout_root(st.tree, 0);

  // Sized once and never grown, so pointers to a parent's entry stay valid. Parents come first in
  // the list, so each one is finished before its children read it.
  std::vector<Placed> placed(st.tree.items.size());
  for (std::uint32_t k = 0; k < st.tree.items.size(); ++k) {
    const FlexItem& item = st.tree.items[k];
    const Entity e = st.entities[k];
    const std::uint32_t parent = st.parents[k];
    Placed& p = placed[k];
    const Placed* up = parent == UINT32_MAX ? nullptr : &placed[parent];
    p.abs = (up ? up->abs : glm::vec2(0.0f)) + item.position;
    p.pos = glm::round(p.abs);
    // Both edges are rounded rather than the size, so neighbours meet without gaps. A node from
    // 10.4 with width 20.3 gets position 10 and right edge 31, thus size 21, and a neighbour
    // starting at 30.7 also begins at 31.
    p.size = glm::max(glm::round(p.abs + item.size) - p.pos, glm::vec2(0.0f));

    // Transform: the layout position, then this node's UiTransform about its centre.
    const glm::vec2 centre = p.pos + p.size * 0.5f;
    // Relative to the parent's centre, because the parent's transform takes that as its origin. A
    // root measures from the viewport's corner instead.
    glm::vec2 offset = up ? centre - (up->pos + up->size * 0.5f) : centre;
    float angle = 0.0f;
    glm::vec2 node_scale{1.0f};
    if (const UiTransform* ut = world.get<UiTransform>(e)) {
      const float tx = resolve(ut->translation.x, p.size.x, st.tree);
      const float ty = resolve(ut->translation.y, p.size.y, st.tree);
      offset += glm::vec2(defined(tx) ? tx : 0.0f, defined(ty) ? ty : 0.0f);
      // A rotation or scale that is not finite falls back to neutral; otherwise NaN would spread
      // through the matrices to all descendants.
      angle = std::isfinite(ut->rotation) ? ut->rotation : 0.0f;
      node_scale = std::isfinite(ut->scale.x) && std::isfinite(ut->scale.y) ? ut->scale : glm::vec2(1.0f);
    }
    const glm::mat3 local = translate(offset) * rotate_scale(angle, node_scale);
    // Chaining onto the parent's matrix makes descendants move, turn and scale with it. Layout
    // positions and sizes are not affected by this.
    p.transform = up ? up->transform * local : local;

    ComputedNode cn;
    cn.size = p.size;
    cn.unrounded_size = item.size;
    cn.position = p.pos;
    cn.content_size = item.content_size;
    cn.border = item.border;
    cn.padding = item.padding;
    const float min_side = std::min(p.size.x, p.size.y);
    if (const BorderRadius* r = world.get<BorderRadius>(e)) {
      cn.border_radius = {resolve_radius(r->top_left, min_side, st.tree), resolve_radius(r->top_right, min_side, st.tree),
                          resolve_radius(r->bottom_right, min_side, st.tree),
                          resolve_radius(r->bottom_left, min_side, st.tree)};
    }
    if (const Outline* o = world.get<Outline>(e)) {
      const float w = resolve(o->width, p.size.x, st.tree), off = resolve(o->offset, p.size.x, st.tree);
      cn.outline_width = defined(w) ? std::max(w, 0.0f) : 0.0f;
      cn.outline_offset = defined(off) ? off : 0.0f;
    }
    cn.inverse_scale_factor = inverse_scale;
    cn.transform = p.transform;
    // A node is clipped by its ancestors, not by its own overflow, which goes into child_clip
    // below.
    cn.clip = up ? up->child_clip : UiClipRect{};
    cn.camera = vp.camera;
    // Carried over as in hide_subtree; without it, the comparison in write_if_changed would see a
    // difference on nodes that did not move.
    if (const ComputedNode* current = world.get<ComputedNode>(e)) cn.stack_index = current->stack_index;

    // What this node lets its children show: its padding box, on the clipped axes.
    p.child_clip = cn.clip;
    const Node& style = *item.style;
    const bool clip_x = style.overflow.x != OverflowAxis::Visible, clip_y = style.overflow.y != OverflowAxis::Visible;
    if (clip_x || clip_y) {
      const glm::vec2 half = p.size * 0.5f;
      const glm::vec2 lo{-half.x + item.border.left, -half.y + item.border.top};
      const glm::vec2 hi{half.x - item.border.right, half.y - item.border.bottom};
      glm::vec2 bmin{std::numeric_limits<float>::infinity()}, bmax{-std::numeric_limits<float>::infinity()};
      // The clip is an upright rectangle, so a turned padding box is replaced by the bounds of its
      // four transformed corners. For a node turned by 45 degrees, children can therefore show
      // somewhat outside its edges.
      for (const glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        const glm::vec2 q = glm::vec2(p.transform * glm::vec3(corner, 1.0f));
        bmin = glm::min(bmin, q);
        bmax = glm::max(bmax, q);
      }
      if (clip_x) {
        // Intersecting with the inherited clip means a child can narrow the visible area but never
        // widen it. An axis left Visible keeps the inherited limits.
        p.child_clip.min.x = std::max(p.child_clip.min.x, bmin.x);
        p.child_clip.max.x = std::min(p.child_clip.max.x, bmax.x);
      }
      if (clip_y) {
        p.child_clip.min.y = std::max(p.child_clip.min.y, bmin.y);
        p.child_clip.max.y = std::min(p.child_clip.max.y, bmax.y);
      }
    }
    write_if_changed(world, e, cn);
    st.set_root(e, root);

    const Content& content = st.contents[k];
    if (content.kind == Content::Kind::Text && text) {
      // Text is laid out once more at the final inner width, since the measuring calls may have
      // used other widths. Taking the unrounded size keeps it in step with what was measured.
      const float inner_w = std::max(item.size.x - item.padding.left - item.padding.right - item.border.left -
                                         item.border.right,
                                     0.0f);
      TextLayoutInfo info;
      info.layout = lay_out_text(*text, content.text, inner_w + kTextSlack);
      info.spans = content.text.span_entities;
      info.scale_factor = scale;
      info.size = {info.layout->width, info.layout->height};
      const TextLayoutInfo* current = world.get<TextLayoutInfo>(e);
      if (!current || !(*current == info)) {
        if (TextLayoutInfo* slot = world.get_mut<TextLayoutInfo>(e)) *slot = std::move(info);
      }
    }
  }
  for (Entity h : st.hidden) {
    hide_subtree(world, h, vp.camera, inverse_scale);
    st.set_root(h, root);
  }
}

// Marks the page of every glyph a held text uses, so the atlas keeps them this frame; a text
// whose atlas cells went stale is laid out again.
void keep_text_pages(World& world, TextPipeline& text, LayoutState& st) {
  // Must run after st.dirty is emptied and before the dirty roots are laid out, as it adds to that
  // list.
  text::GlyphAtlas& atlas = text.atlas;
  for (auto [e, info] : world.query<const TextLayoutInfo>()) {
    if (!info.layout) continue;
    if (info.layout->atlas_epoch != atlas.epoch) {
      const Entity root = root_for(world, e);
      if (!root.is_null()) st.dirty.push_back(root);
      continue;
    }
    // page_mask has one bit per page, hence the limit of 32. For a mask of 5, pages 0 and 2 are
    // marked as used this frame.
    for (std::uint32_t page = 0; page < 32 && page < atlas.pages.size(); ++page) {
      if (info.layout->page_mask & (1u << page)) atlas.pages[page].last_used = atlas.frame;
    }
  }
}

// Finds the present root of each entity whose T changed and queues it. Duplicates are fine, as
// ui_layout_system removes them before laying out.
template <class T>
void mark_changed(World& world, LayoutState& st) {
  for (auto [e, value] : world.query<const T>(Changed<T>{})) {
    const Entity root = root_for(world, e);
    if (!root.is_null()) st.dirty.push_back(root);
  }
}

// Queues the root the entity was last laid out under and, if it is still alive, the root it
// belongs to now. Losing ChildOf needs both: the old tree closes the gap and the node's new tree
// is laid out.
template <class T>
void mark_removed(World& world, LayoutState& st, bool forget) {
  for (const Removed<T>& r : world.removed<T>()) {
    const Entity root = st.root_of(r.entity);
    if (!root.is_null()) {
      st.dirty.push_back(root);
      if (forget) st.forget(r.entity);
    }
    if (world.alive(r.entity)) {
      const Entity now = root_for(world, r.entity);
      if (!now.is_null()) st.dirty.push_back(now);
    }
  }
}

}  // namespace

// Collects dirty roots from removals, asset events and changed components, then lays out just
// those. A new viewport list, UI scale or font revision affects all text and lengths, so it makes
// every root dirty.
void ui_layout_system(World& world) {
  const UiViewports* viewports = world.get_resource<UiViewports>();
  if (!viewports) return;
  LayoutState& st = world.local<LayoutState>();
  // The lower limit keeps the scale positive, since lay_out_root divides by it.
  const float ui_scale = world.has_resource<UiScale>() ? std::max(world.resource<UiScale>().scale, 1e-4f) : 1.0f;
  TextPipeline* text = world.has_resource<TextPipeline>() ? &world.resource_mut<TextPipeline>() : nullptr;
  const Assets<Image>* images = world.get_resource<Assets<Image>>();

  st.dirty.clear();
  bool all = st.first || viewports->list != st.viewports || ui_scale != st.ui_scale;
  if (text) {
    const std::uint64_t revision = text::font_store_revision(text->fonts);
    if (revision != st.font_revision) all = true;
    st.font_revision = revision;
    keep_text_pages(world, *text, st);
  }
  st.first = false;
  st.viewports = viewports->list;
  st.ui_scale = ui_scale;

  // What changed since the last run, as the roots that must be laid out again.
  mark_removed<Node>(world, st, true);
  mark_removed<ChildOf>(world, st, false);
  mark_removed<Text>(world, st, false);
  mark_removed<TextSpan>(world, st, false);
  mark_removed<ImageNode>(world, st, false);
  mark_removed<UiTransform>(world, st, false);
  mark_removed<BorderRadius>(world, st, false);
  mark_removed<Outline>(world, st, false);
  mark_removed<UiTargetCamera>(world, st, false);
  {
    // An image's size can set its node's size, so an event for it queues the trees that show it,
    // though no component of theirs changed.
    std::vector<AssetId> image_ids;
    for (const AssetEvent<Image>& event : world.read<AssetEvent<Image>>()) image_ids.push_back(event.id);
    if (!image_ids.empty()) {
      for (auto [e, image] : world.query<const ImageNode>()) {
        if (std::find(image_ids.begin(), image_ids.end(), image.image.id()) != image_ids.end()) {
          const Entity root = root_for(world, e);
          if (!root.is_null()) st.dirty.push_back(root);
        }
      }
    }
  }
  // With a full layout the list is replaced by all roots below, so looking for single changes
  // would be wasted work.
  if (!all) {
    mark_changed<Node>(world, st);
    mark_changed<ChildOf>(world, st);
    mark_changed<Children>(world, st);
    mark_changed<Text>(world, st);
    mark_changed<TextSpan>(world, st);
    mark_changed<TextFont>(world, st);
    mark_changed<TextLayout>(world, st);
    mark_changed<ImageNode>(world, st);
    mark_changed<UiTransform>(world, st);
    mark_changed<BorderRadius>(world, st);
    mark_changed<Outline>(world, st);
    mark_changed<UiTargetCamera>(world, st);
  }

  std::vector<Entity>& roots = st.scratch_roots;
  roots.clear();
  for (auto [e, node] : world.query<const Node>()) {
    if (is_root_node(world, e)) roots.push_back(e);
  }
  // Sorted because the next run searches this list with binary_search.
  std::sort(roots.begin(), roots.end());
  if (all) {
    st.dirty = roots;
  } else {
    // A root that was not in the last list, such as a node just detached from its parent, is laid
    // out even if nothing else marked it.
    for (Entity r : roots) {
      if (!std::binary_search(st.roots.begin(), st.roots.end(), r)) st.dirty.push_back(r);
    }
  }
  // Keeps this run's roots for the next comparison and hands the old buffer back as scratch.
  st.roots.swap(roots);

  // std::unique drops only adjacent duplicates, so sorting must come first; each root is then laid
  // out once.
  std::sort(st.dirty.begin(), st.dirty.end());
  st.dirty.erase(std::unique(st.dirty.begin(), st.dirty.end()), st.dirty.end());
  bool laid_out = false;
  for (Entity root : st.dirty) {
    // The list can hold remembered roots that have since been despawned, lost their Node or been
    // placed under a parent, where their new root covers them.
    if (!world.alive(root) || !world.has<Node>(root) || !is_root_node(world, root)) continue;
    const UiViewport* vp = viewport_for_root(world, *viewports, root);
    if (!vp) continue;
    lay_out_root(world, st, root, *vp, ui_scale, text, images);
    laid_out = true;
  }
  if (laid_out || !st.dirty.empty()) {  // despawned roots leave the stack too
    if (UiStack* stack = world.get_resource_mut<UiStack>()) stack->needs_update = true;
  }
}

}  // namespace engine
