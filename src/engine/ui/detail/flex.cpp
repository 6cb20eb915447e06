/*
 * Computes positions and sizes for a tree of boxes with CSS-like flexbox rules. layout_root places
 * the root against the viewport through place_absolute, and from there compute and compute_flex
 * call each other down the tree. A pass with perform false only measures and is memoised per item,
 * while a pass with perform true writes positions, sizes, padding and borders. An undefined size
 * means the size is still to be worked out. Containers share per-thread scratch stacks, which
 * layout_root clears and reserves before the recursion starts.
 */
#include "engine/ui/detail/flex.hpp"

#include <algorithm>

namespace engine::ui_detail {

namespace {

// Two NaNs count as equal here, which plain == denies; otherwise a cache entry with a NaN input
// could never be found again.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
// The value matters only for a definite size, so two min-content or two max-content entries match
// whatever value they carry.
bool same(Avail a, Avail b) { return a.kind == b.kind && (a.kind != AvailKind::Definite || a.value == b.value); }

// The lower bound is applied last, so it wins when the bounds conflict: 50 with lo 80 and hi 40
// becomes 40, then 80. Undefined bounds are skipped, and an undefined value stays undefined rather
// than turning into a bound.
float clamp_size(float v, float lo, float hi) {
  if (!defined(v)) return v;
  if (defined(hi)) v = std::min(v, hi);
  if (defined(lo)) v = std::max(v, lo);
  return v;
}
float or_zero(float v) { return defined(v) ? v : 0.0f; }
// NaN also gives 0, since the comparison is false for it.
float max0(float v) { return v > 0.0f ? v : 0.0f; }

// Takes margins or padding off a definite room, stopping at zero. Min-content and max-content are
// questions rather than lengths, so they pass through unchanged.
Avail shrink_avail(Avail a, float by) {
  if (a.kind == AvailKind::Definite) return Avail::definite(max0(a.value - by));
  return a;
}

bool is_row(FlexDirection d) { return d == FlexDirection::Row || d == FlexDirection::RowReverse; }
bool is_reverse(FlexDirection d) { return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse; }

struct Sides {
  float left = 0, right = 0, top = 0, bottom = 0;
  float x() const { return left + right; }
  float y() const { return top + bottom; }
};

// All four sides use the one basis, so percentages on top and bottom follow the same length as
// those on left and right.
Sides resolve_sides(const UiRect& r, float basis, const FlexTree& t) {
  return {or_zero(resolve(r.left, basis, t)), or_zero(resolve(r.right, basis, t)), or_zero(resolve(r.top, basis, t)),
          or_zero(resolve(r.bottom, basis, t))};
}

enum SideKind { kMargin = 0, kPadding = 1, kBorder = 2 };

// An item's margin, padding or border against `basis` (the containing block's width), resolved
// once per distinct basis.
Sides sides_of(FlexTree& t, std::uint32_t i, SideKind kind, float basis) {
  FlexItem& item = t.items[i];
  const Node& s = *item.style;
  const UiRect& r = kind == kMargin ? s.margin : kind == kPadding ? s.padding : s.border;
  std::uint8_t& state = item.sides_state[kind];  // 0 unknown, 1 fixed, 2 percentages, 3 resolved at sides_basis
  BorderRect& cached = item.sides[kind];
  if (state == 0) {
    const bool percent = r.left.kind == Val::Kind::Percent || r.right.kind == Val::Kind::Percent ||
                         r.top.kind == Val::Kind::Percent || r.bottom.kind == Val::Kind::Percent;
    // Without percentages the basis plays no part, so state 1 is final and later calls go straight
    // to the cached values.
    state = percent ? 2 : 1;
    if (!percent) {
      const Sides v = resolve_sides(r, basis, t);
      cached = {v.left, v.right, v.top, v.bottom};
    }
  }
  // State 2 means percentages were seen but not yet resolved. State 3 is reused until a different
  // basis arrives, and same() lets an undefined basis match itself.
  if (state == 2 || (state == 3 && !same(item.sides_basis[kind], basis))) {
    const Sides v = resolve_sides(r, basis, t);
    cached = {v.left, v.right, v.top, v.bottom};
    item.sides_basis[kind] = basis;
    state = 3;
  }
  return {cached.left, cached.right, cached.top, cached.bottom};
}

// Declared early because measure_child, place_absolute and compute_flex call it, while it calls
// back into the last two.
glm::vec2 compute(FlexTree& t, std::uint32_t i, float known_w, float known_h, float parent_w, float parent_h,
                  Avail aw, Avail ah, bool perform);

// Tells whether compute's result for this node can depend on the parent's size. Margins, offsets
// and flex-basis are left out because the parent resolves them, and gaps because they resolve
// against the node's own inner size. A new property that compute resolves against the parent must
// be added here, or stale cached sizes would be returned.
bool uses_percentages(const Node& s) {
  auto p = [](const Val& v) { return v.kind == Val::Kind::Percent; };
  auto sides = [&](const UiRect& r) { return p(r.left) || p(r.right) || p(r.top) || p(r.bottom); };
  return p(s.width) || p(s.height) || p(s.min_width) || p(s.min_height) || p(s.max_width) || p(s.max_height) ||
         sides(s.padding) || sides(s.border);
}

// One in-flow child of a flex container while its line is resolved.
struct Flexing {
  std::uint32_t item = 0;
  // Auto margins are recorded apart from their numeric value, because they share out free space
  // during positioning and switch off stretching.
  bool auto_main_start = false, auto_main_end = false, auto_cross_start = false, auto_cross_end = false;
  float main_style = kUndefined, cross_style = kUndefined;  // border-box sizes from width/height
  float min_main = kUndefined, max_main = kUndefined, min_cross = kUndefined, max_cross = kUndefined;
  bool auto_min_main = false;  // min main is "auto": content-based, worked out when shrinking
  // Padding plus border along each axis, the floor below which the border box does not shrink.
  float pb_main = 0, pb_cross = 0;
  // basis is the starting size, hypo is basis after the min and max limits, and target is the size
  // after growing or shrinking.
  float basis = 0, hypo = 0, target = 0;
  float cross = 0;
  // Measured from the content box's start, before any reversal and before the container's border
  // and padding are added.
  float main_pos = 0, cross_pos = 0;
  AlignSelf align = AlignSelf::Stretch;
  // Once set, target is settled and free space counts it in place of basis.
  bool frozen = false;
  // How far the limits moved the last target: positive when a minimum raised it, negative when a
  // maximum lowered it.
  float violation = 0;
  float margin_main() const { return margin_main_start + margin_main_end; }
  float margin_cross() const { return margin_cross_start + margin_cross_end; }
  float margin_main_start = 0, margin_main_end = 0, margin_cross_start = 0, margin_cross_end = 0;
};

// A run of consecutive items, with end exclusive, plus the line's size and offset on the cross
// axis.
struct FlexLine {
  std::uint32_t begin = 0, end = 0;  // into the Flexing array
  float cross = 0;
  float cross_pos = 0;
};

// Scratch space for the containers being laid out, used as stacks: the active calls are a chain
// of ancestors, each holding at most its children (and as many lines), so capacities reserved
// for the whole tree are never exceeded and pointers into them stay valid during the recursion.
struct Scratch {
  std::vector<Flexing> items;
  std::vector<FlexLine> lines;
};
// One instance per thread, so layouts on different threads do not share stacks. The capacity
// survives between layouts.
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// A window onto the top of a shared vector. It starts at the vector's size on construction and
// cuts the vector back to that size on destruction, so windows must end in reverse order of
// creation. size() and end() read the vector's current end, so they describe this window only
// while no nested window is alive.
template <class T>
struct Stack {
  std::vector<T>& pool;
  std::size_t base;
  explicit Stack(std::vector<T>& p) : pool(p), base(p.size()) {}
  ~Stack() { pool.resize(base); }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;
  T* data() { return pool.data() + base; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(pool.size() - base); }
  T& operator[](std::size_t k) { return pool[base + k]; }
  T* begin() { return data(); }
  T* end() { return pool.data() + pool.size(); }
  void push_back(const T& value) {
    // Growing the vector would move it and leave dangling the pointers and references that
    // ancestor calls hold, so running out of the reserved room is fatal.
    if (pool.size() == pool.capacity()) fatal("ui layout: scratch space overflow");
    pool.push_back(value);
  }
};

// The child's own setting wins unless it is Auto; then the container's align_items decides, with
// Default acting as Stretch.
AlignSelf effective_align(const Node& container, const Node& child) {
  if (child.align_self != AlignSelf::Auto) return child.align_self;
  switch (container.align_items) {
    case AlignItems::Default:
    case AlignItems::Stretch: return AlignSelf::Stretch;
    case AlignItems::Start: return AlignSelf::Start;
    case AlignItems::End: return AlignSelf::End;
    case AlignItems::FlexStart: return AlignSelf::FlexStart;
    case AlignItems::FlexEnd: return AlignSelf::FlexEnd;
    case AlignItems::Center: return AlignSelf::Center;
    case AlignItems::Baseline: return AlignSelf::Baseline;
  }
  return AlignSelf::Stretch;
}

// Size of a child's box along the two axes given its main size (for the cross size).
glm::vec2 measure_child(FlexTree& t, const Flexing& f, bool row, float main, float cross, float inner_w, float inner_h,
                        Avail avail_main, Avail avail_cross) {
  // Callers think in main and cross, compute in width and height; these four lines translate.
  const float kw = row ? main : cross;
  const float kh = row ? cross : main;
  const Avail aw = row ? avail_main : avail_cross;
  const Avail ah = row ? avail_cross : avail_main;
  // Perform is false, so this only measures: no position or final size is written, and the answer
  // may come from compute's cache.
  return compute(t, f.item, kw, kh, inner_w, inner_h, aw, ah, false);
}

// The main sizes along one line: CSS "resolve flexible lengths".
void resolve_flexible_lengths(FlexTree& t, Flexing* items, const FlexLine& line, float inner_main,
                              float gap, bool row, float inner_w, float inner_h, Avail avail_cross) {
  const std::uint32_t n = line.end - line.begin;
  if (n == 0) return;
  float outer_hypo = gap * static_cast<float>(n - 1);
  for (std::uint32_t k = line.begin; k < line.end; ++k) outer_hypo += items[k].hypo + items[k].margin_main();
  // The line as a whole either grows or shrinks, decided once from the limited sizes including
  // margins and gaps. An exact fit takes the shrink path.
  const bool grow = outer_hypo < inner_main;

  for (std::uint32_t k = line.begin; k < line.end; ++k) {
    Flexing& f = items[k];
    const Node& s = *t.items[f.item].style;
    // The automatic minimum matters only when shrinking, so growing lines skip this extra
    // measurement of the subtree.
    if (!grow && f.auto_min_main) {
      // Content-based minimum: the item's min-content size along the main axis, not above its
      // own specified size.
      const glm::vec2 mc = measure_child(t, f, row, kUndefined, f.cross_style, inner_w, inner_h, Avail::min_content(),
                                         avail_cross);
      float content_min = row ? mc.x : mc.y;
      if (defined(f.main_style)) content_min = std::min(content_min, f.main_style);
      if (defined(f.max_main)) content_min = std::min(content_min, f.max_main);
      f.min_main = content_min;
    }
    // From here min_main is defined, and padding and border are its least value.
    f.min_main = defined(f.min_main) ? std::max(f.min_main, f.pb_main) : f.pb_main;
    const float factor = grow ? s.flex_grow : s.flex_shrink;
    // Items that cannot flex are settled at once: a zero factor, a maximum already below the basis
    // while growing, or a minimum already above it while shrinking.
    f.frozen = factor <= 0.0f || (grow && f.basis > f.hypo) || (!grow && f.basis < f.hypo);
    f.target = f.frozen ? clamp_size(f.hypo, f.min_main, f.max_main) : f.basis;
  }

  // Room left on the line, with settled items at their target and the others back at their basis.
  // It is negative when the line overflows.
  auto free_space = [&] {
    float used = gap * static_cast<float>(n - 1);
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      used += (items[k].frozen ? items[k].target : items[k].basis) + items[k].margin_main();
    }
    return inner_main - used;
  };
  // Taken after the first freezing and before the rounds, because factors that sum to less than
  // one claim a share of this amount.
  const float initial_free = free_space();

  // Shares out the space, applies the limits, settles the items whose limits decided the outcome,
  // and repeats with the rest. Settling an item changes what remains for the others, which is why
  // one pass is not enough.
  for (int round = 0; round < 64; ++round) {
    bool all_frozen = true;
    float sum_factors = 0.0f;
    float sum_scaled_shrink = 0.0f;
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      const Flexing& f = items[k];
      if (f.frozen) continue;
      all_frozen = false;
      const Node& s = *t.items[f.item].style;
      sum_factors += grow ? s.flex_grow : s.flex_shrink;
      // Shrinking is weighted by basis as well as by factor, so large items give up more than
      // small ones.
      sum_scaled_shrink += s.flex_shrink * f.basis;
    }
    if (all_frozen) break;
    float remaining = free_space();
    // Factors below one in total hand out only part of the space: a lone item with grow 0.5 and
    // 100 free gains 50 and leaves 50 empty.
    if (sum_factors < 1.0f) {
      const float scaled = initial_free * sum_factors;
      if (std::abs(scaled) < std::abs(remaining)) remaining = scaled;
    }
    float total_violation = 0.0f;
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      Flexing& f = items[k];
      if (f.frozen) continue;
      const Node& s = *t.items[f.item].style;
      float target = f.basis;
      if (remaining != 0.0f) {
        if (grow) {
          // With bases of 100 and 100, grow factors 1 and 3 and 300 to fill, 100 is free and the
          // targets are 125 and 175.
          target = f.basis + remaining * s.flex_grow / sum_factors;
        } else if (sum_scaled_shrink > 0.0f) {
          // With bases of 200 and 100, shrink factors of 1 and 240 to fill, 60 must go: the items
          // lose 40 and 20 and end at 160 and 80.
          target = f.basis - std::abs(remaining) * (s.flex_shrink * f.basis) / sum_scaled_shrink;
        }
      }
      const float clamped = clamp_size(target, f.min_main, f.max_main);
      f.violation = clamped - target;
      f.target = clamped;
      total_violation += f.violation;
    }
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      Flexing& f = items[k];
      if (f.frozen) continue;
      // The sign of the sum tells which limits dominate. A positive sum settles the items raised
      // by a minimum, a negative one those lowered by a maximum, and zero settles the whole line.
      // Items limited the other way are tried again, since the space has changed.
      if (total_violation == 0.0f || (total_violation > 0.0f && f.violation > 0.0f) ||
          (total_violation < 0.0f && f.violation < 0.0f)) {
        f.frozen = true;
      }
    }
  }
}

// Offset of the first item and the space between items for a justification.
void distribute(JustifyContent justify, float free, std::uint32_t n, bool reverse, float& offset, float& between) {
  // Works in flow order, counting from the side where the first item goes. free may be negative
  // when the content overflows.
  offset = 0.0f;
  between = 0.0f;
  // Start and End name physical sides, while the caller mirrors reversed containers afterwards, so
  // they swap here. With 100 of room and one 30 item in a reversed row, Start becomes an offset of
  // 70, which the mirror turns into 0.
  if (justify == JustifyContent::Start) justify = reverse ? JustifyContent::FlexEnd : JustifyContent::FlexStart;
  if (justify == JustifyContent::End) justify = reverse ? JustifyContent::FlexStart : JustifyContent::FlexEnd;
  switch (justify) {
    case JustifyContent::Default:
    case JustifyContent::FlexStart:
    case JustifyContent::Start:
    case JustifyContent::End: break;
    case JustifyContent::FlexEnd: offset = free; break;
    // Negative free space gives a negative offset, so centred content overflows equally on both
    // sides.
    case JustifyContent::Center: offset = free / 2; break;
    case JustifyContent::SpaceBetween:
      // Without spare room, or with a single item, this behaves like FlexStart. The check on n
      // also avoids dividing by zero.
      if (free > 0 && n > 1) between = free / static_cast<float>(n - 1);
      break;
    case JustifyContent::SpaceAround:
      if (free > 0) {
        // Half a space at each end: 60 free over 3 items gives 20 between them and 10 before the
        // first.
        between = free / static_cast<float>(n);
        offset = between / 2;
      } else {
        offset = free / 2;
      }
      break;
    case JustifyContent::SpaceEvenly:
      if (free > 0) {
        // Equal spaces at the ends and between: 60 free over 3 items gives four spaces of 15.
        between = free / static_cast<float>(n + 1);
        offset = between;
      } else {
        offset = free / 2;
      }
      break;
  }
}

// Lets distribute place lines as well as items. Stretch maps to FlexStart because compute_flex
// enlarges the lines itself when there is space to share, and comes here only when there is none.
JustifyContent content_as_justify(AlignContent a) {
  switch (a) {
    case AlignContent::Default:
    case AlignContent::Stretch:
    case AlignContent::FlexStart: return JustifyContent::FlexStart;
    case AlignContent::Start: return JustifyContent::Start;
    case AlignContent::End: return JustifyContent::End;
    case AlignContent::FlexEnd: return JustifyContent::FlexEnd;
    case AlignContent::Center: return JustifyContent::Center;
    case AlignContent::SpaceBetween: return JustifyContent::SpaceBetween;
    case AlignContent::SpaceAround: return JustifyContent::SpaceAround;
    case AlignContent::SpaceEvenly: return JustifyContent::SpaceEvenly;
  }
  return JustifyContent::FlexStart;
}

// Places an absolutely positioned child inside the padding box (cb_w × cb_h at border offsets).
void place_absolute(FlexTree& t, std::uint32_t c, float cb_w, float cb_h, float origin_x, float origin_y, bool perform) {
  const Node& s = *t.items[c].style;
  const Sides m = sides_of(t, c, kMargin, cb_w);
  const float l = resolve(s.left, cb_w, t), r = resolve(s.right, cb_w, t);
  const float top = resolve(s.top, cb_h, t), b = resolve(s.bottom, cb_h, t);
  float w = resolve(s.width, cb_w, t), h = resolve(s.height, cb_h, t);
  // Opposite offsets fix a size left open: in a 200 wide box, left 10 and right 30 without margins
  // give 160.
  if (!defined(w) && defined(l) && defined(r)) w = max0(cb_w - l - r - m.x());
  if (!defined(h) && defined(top) && defined(b)) h = max0(cb_h - top - b - m.y());
  if (s.aspect_ratio && *s.aspect_ratio > 0.0f) {
    // The ratio fills in a missing side only, after the offsets had their chance, and the limits
    // apply to the result.
    if (defined(w) && !defined(h)) h = w / *s.aspect_ratio;
    else if (defined(h) && !defined(w)) w = h * *s.aspect_ratio;
  }
  w = clamp_size(w, resolve(s.min_width, cb_w, t), resolve(s.max_width, cb_w, t));
  h = clamp_size(h, resolve(s.min_height, cb_h, t), resolve(s.max_height, cb_h, t));
  glm::vec2 size{w, h};
  // At least one side is still open, so the content decides it, within the room left by offsets
  // and margins. A side already known is passed on as fixed.
  if (!defined(w) || !defined(h)) {
    const Avail aw = defined(cb_w) ? Avail::definite(max0(cb_w - or_zero(l) - or_zero(r) - m.x())) : Avail::max_content();
    const Avail ah = defined(cb_h) ? Avail::definite(max0(cb_h - or_zero(top) - or_zero(b) - m.y())) : Avail::max_content();
    size = compute(t, c, w, h, cb_w, cb_h, aw, ah, false);
  }
  if (!perform) return;
  float x = m.left;
  // When both opposite offsets are set, left wins over right and top over bottom. With neither,
  // the box sits at the start plus its margin.
  if (defined(l)) x = l + m.left;
  else if (defined(r)) x = cb_w - r - m.right - size.x;
  float y = m.top;
  if (defined(top)) y = top + m.top;
  else if (defined(b)) y = cb_h - b - m.bottom - size.y;
  t.items[c].position = {origin_x + x, origin_y + y};
  // The second call fixes both sides to the size just found, so the subtree is laid out for the
  // box actually placed.
  compute(t, c, size.x, size.y, cb_w, cb_h, Avail::definite(size.x), Avail::definite(size.y), true);
}

// Lays out a flex container and returns its border-box size. w and h are border-box sizes,
// undefined where the container fits its content. The steps build on each other: base sizes, line
// breaking, main sizes, cross sizes, then positions. Cross sizes must follow main sizes, since a
// text's height depends on its final width.
glm::vec2 compute_flex(FlexTree& t, std::uint32_t i, float w, float h, float min_w, float max_w, float min_h,
                       float max_h, const Sides& pad, const Sides& bor, Avail aw, Avail ah, bool perform) {
  FlexItem& item = t.items[i];
  const Node& s = *item.style;
  const bool row = is_row(s.flex_direction);
  const bool reverse = is_reverse(s.flex_direction);
  const bool wrap = s.flex_wrap != FlexWrap::NoWrap;
  const float pbx = pad.x() + bor.x(), pby = pad.y() + bor.y();

  // From here on sizes refer to the content box; padding and border come back in out_w and out_h.
  float inner_w = defined(w) ? max0(w - pbx) : kUndefined;
  float inner_h = defined(h) ? max0(h - pby) : kUndefined;
  const Avail avail_inner_w = defined(inner_w) ? Avail::definite(inner_w) : shrink_avail(aw, pbx);
  const Avail avail_inner_h = defined(inner_h) ? Avail::definite(inner_h) : shrink_avail(ah, pby);

  // These are references, so filling in inner_main or inner_cross below also updates inner_w or
  // inner_h, which later measurements and offsets read.
  float& inner_main = row ? inner_w : inner_h;
  float& inner_cross = row ? inner_h : inner_w;
  const bool cross_known = defined(inner_cross);
  const Avail avail_main = row ? avail_inner_w : avail_inner_h;
  const Avail avail_cross = row ? avail_inner_h : avail_inner_w;
  // A gap that resolves to undefined counts as zero.
  const float main_gap = or_zero(resolve(row ? s.column_gap : s.row_gap, inner_main, t));
  const float cross_gap = or_zero(resolve(row ? s.row_gap : s.column_gap, inner_cross, t));

  // ---- collect the in-flow children with their hypothetical main sizes
  Stack<Flexing> items(scratch().items);
  for (std::uint32_t k = 0; k < item.child_count; ++k) {
    const std::uint32_t c = t.children[item.first_child + k];
    const Node& cs = *t.items[c].style;
    // Absolute children take no space in any line; they are placed at the end, once the
    // container's size is known.
    if (cs.position_type == PositionType::Absolute) continue;
    Flexing f;
    f.item = c;
    // Margins, padding and borders use the content width for all sides, in columns as well as
    // rows.
    const Sides m = sides_of(t, c, kMargin, inner_w);
    f.margin_main_start = row ? m.left : m.top;
    f.margin_main_end = row ? m.right : m.bottom;
    f.margin_cross_start = row ? m.top : m.left;
    f.margin_cross_end = row ? m.bottom : m.right;
    f.auto_main_start = (row ? cs.margin.left : cs.margin.top).is_auto();
    f.auto_main_end = (row ? cs.margin.right : cs.margin.bottom).is_auto();
    f.auto_cross_start = (row ? cs.margin.top : cs.margin.left).is_auto();
    f.auto_cross_end = (row ? cs.margin.bottom : cs.margin.right).is_auto();
    const Sides cp = sides_of(t, c, kPadding, inner_w);
    const Sides cb = sides_of(t, c, kBorder, inner_w);
    f.pb_main = row ? cp.x() + cb.x() : cp.y() + cb.y();
    f.pb_cross = row ? cp.y() + cb.y() : cp.x() + cb.x();
    float cw = resolve(cs.width, inner_w, t), ch = resolve(cs.height, inner_h, t);
    if (cs.aspect_ratio && *cs.aspect_ratio > 0.0f) {
      if (defined(cw) && !defined(ch)) ch = cw / *cs.aspect_ratio;
      else if (defined(ch) && !defined(cw)) cw = ch * *cs.aspect_ratio;
    }
    f.main_style = row ? cw : ch;
    f.cross_style = row ? ch : cw;
    f.min_main = resolve(row ? cs.min_width : cs.min_height, inner_main, t);
    f.max_main = resolve(row ? cs.max_width : cs.max_height, inner_main, t);
    f.min_cross = resolve(row ? cs.min_height : cs.min_width, inner_cross, t);
    f.max_cross = resolve(row ? cs.max_height : cs.max_width, inner_cross, t);
    const OverflowAxis main_overflow = row ? cs.overflow.x : cs.overflow.y;
    // Only an item with visible overflow on the main axis is protected by its content size; one
    // that clips or scrolls may shrink down to its padding and border.
    f.auto_min_main = (row ? cs.min_width : cs.min_height).is_auto() && main_overflow == OverflowAxis::Visible;
    f.main_style = clamp_size(f.main_style, f.min_main, f.max_main);
    f.cross_style = clamp_size(f.cross_style, f.min_cross, f.max_cross);
    f.align = effective_align(s, cs);

    // The base size comes from flex-basis, else from width or height, else from measuring the
    // content.
    f.basis = resolve(cs.flex_basis, inner_main, t);
    if (!defined(f.basis)) f.basis = f.main_style;
    if (!defined(f.basis)) {
      float known_cross = f.cross_style;
      // A stretched item's cross size is already certain in a single line of known cross size, so
      // it is measured with it. In a 300 wide column, a child with margins of 10 on both sides is
      // measured at 280, which gives its text the right height.
      if (!defined(known_cross) && f.align == AlignSelf::Stretch && !wrap && defined(inner_cross) &&
          !f.auto_cross_start && !f.auto_cross_end) {
        known_cross = clamp_size(max0(inner_cross - f.margin_cross()), f.min_cross, f.max_cross);
      }
      const glm::vec2 sz = measure_child(t, f, row, kUndefined, known_cross, inner_w, inner_h,
                                         shrink_avail(avail_main, f.margin_main()),
                                         shrink_avail(avail_cross, f.margin_cross()));
      f.basis = row ? sz.x : sz.y;
    }
    f.basis = std::max(f.basis, f.pb_main);
    // Line breaking and the choice between growing and shrinking use this limited size, while
    // basis keeps the unlimited one for sharing out space.
    f.hypo = std::max(clamp_size(f.basis, f.min_main, f.max_main), f.pb_main);
    items.push_back(f);
  }

  // ---- lines
  Stack<FlexLine> lines(scratch().lines);
  {
    // Without wrapping the limit stays infinite, so there is one line. Under min-content it is
    // zero, so a second item joins a line only if the sum stays at zero.
    float limit = std::numeric_limits<float>::infinity();
    if (wrap) {
      if (defined(inner_main)) limit = inner_main;
      else if (avail_main.kind == AvailKind::Definite) limit = avail_main.value;
      else if (avail_main.kind == AvailKind::MinContent) limit = 0.0f;
    }
    FlexLine line;
    float used = 0.0f;
    for (std::uint32_t k = 0; k < items.size(); ++k) {
      const float outer = items[k].hypo + items[k].margin_main();
      const float add = (k == line.begin ? 0.0f : main_gap) + outer;
      // The first item of a line is accepted even if it is too big, which avoids empty lines. With
      // a limit of 100, a gap of 10 and three 40 wide items, the first two use 90 and the third
      // would reach 140, so it starts a new line.
      if (k != line.begin && used + add > limit) {
        line.end = k;
        lines.push_back(line);
        line = FlexLine{k, k};
        used = outer;
      } else {
        used += add;
      }
    }
    // The last line is added even when there are no items, so lines holds at least one entry.
    line.end = static_cast<std::uint32_t>(items.size());
    lines.push_back(line);
  }

  // ---- the container's main size when it is free: its content, within the room it has
  const float min_main_inner = defined(row ? min_w : min_h) ? (row ? min_w - pbx : min_h - pby) : kUndefined;
  const float max_main_inner = defined(row ? max_w : max_h) ? (row ? max_w - pbx : max_h - pby) : kUndefined;
  if (!defined(inner_main)) {
    float content = 0.0f;
    for (const FlexLine& line : lines) {
      float sum = 0.0f;
      for (std::uint32_t k = line.begin; k < line.end; ++k) {
        sum += items[k].hypo + items[k].margin_main() + (k == line.begin ? 0.0f : main_gap);
      }
      // The longest line decides the container's content size.
      content = std::max(content, sum);
    }
    if (avail_main.kind == AvailKind::Definite) content = std::min(content, avail_main.value);
    // Must be set before the flexible lengths are resolved, because they fill exactly this size.
    inner_main = max0(clamp_size(content, min_main_inner, max_main_inner));
  }

  for (const FlexLine& line : lines) {
    resolve_flexible_lengths(t, items.data(), line, inner_main, main_gap, row, inner_w, inner_h, avail_cross);
  }

  // ---- cross sizes (a stretched item in a single line of known cross size takes that size: no
  // need to measure it)
  const bool single_known_line = !wrap && cross_known;
  for (FlexLine& line : lines) {
    line.cross = 0.0f;
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      Flexing& f = items[k];
      if (defined(f.cross_style)) {
        f.cross = f.cross_style;
      } else if (single_known_line && f.align == AlignSelf::Stretch && !f.auto_cross_start && !f.auto_cross_end) {
        f.cross = 0.0f;  // set by the stretch below
      } else {
        // Measured at the final main size, so wrapped text reports the height it needs at that
        // width.
        const glm::vec2 sz = measure_child(t, f, row, f.target, kUndefined, inner_w, inner_h,
                                           Avail::definite(f.target), shrink_avail(avail_cross, f.margin_cross()));
        f.cross = clamp_size(row ? sz.y : sz.x, f.min_cross, f.max_cross);
      }
      f.cross = std::max(f.cross, f.pb_cross);
      // The line is as thick as its thickest item, margins included. Stretched items skipped above
      // add only their padding, border and margins.
      line.cross = std::max(line.cross, f.cross + f.margin_cross());
    }
  }
  const float min_cross_inner = defined(row ? min_h : min_w) ? (row ? min_h - pby : min_w - pbx) : kUndefined;
  const float max_cross_inner = defined(row ? max_h : max_w) ? (row ? max_h - pby : max_w - pbx) : kUndefined;
  if (!defined(inner_cross)) {
    float content = 0.0f;
    // Lines stack along the cross axis with a gap before each one except the first.
    for (std::size_t l = 0; l < lines.size(); ++l) content += lines[l].cross + (l == 0 ? 0.0f : cross_gap);
    inner_cross = max0(clamp_size(content, min_cross_inner, max_cross_inner));
  }
  // A lone line fills the container's cross size, so alignment and stretching work against the
  // container and not just the tallest item. This also holds for a wrapping container whose items
  // fit on one line.
  if (lines.size() == 1) lines[0].cross = inner_cross;

  // align-content: spread the free cross space over the lines
  const float lines_cross = [&] {
    float sum = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) sum += lines[l].cross + (l == 0 ? 0.0f : cross_gap);
    return sum;
  }();
  const float cross_free = inner_cross - lines_cross;
  float line_offset = 0.0f, line_between = 0.0f;
  if (lines.size() > 1) {
    if ((s.align_content == AlignContent::Default || s.align_content == AlignContent::Stretch) && cross_free > 0.0f) {
      // Each line gets the same extra amount, whatever its size: 30 free over 3 lines adds 10 to
      // each.
      const float extra = cross_free / static_cast<float>(lines.size());
      for (FlexLine& line : lines) line.cross += extra;
    } else {
      distribute(content_as_justify(s.align_content), cross_free, static_cast<std::uint32_t>(lines.size()), false,
                 line_offset, line_between);
    }
  }

  // stretched items take their line's cross size
  for (const FlexLine& line : lines) {
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      Flexing& f = items[k];
      // Runs after the lines have their final size, as the stretch depends on it. A line of 50
      // with item margins of 5 and 5 gives 40, subject to the item's limits. Auto cross margins
      // take the space instead, so those items keep their measured size.
      if (f.align == AlignSelf::Stretch && !defined(f.cross_style) && !f.auto_cross_start && !f.auto_cross_end) {
        f.cross = std::max(clamp_size(max0(line.cross - f.margin_cross()), f.min_cross, f.max_cross), f.pb_cross);
      }
    }
  }

  const float out_w = row ? inner_main + pbx : inner_cross + pbx;
  const float out_h = row ? inner_cross + pby : inner_main + pby;
  // A measuring pass ends here: the size is known, and positions would be wasted work.
  if (!perform) return {out_w, out_h};

  // ---- positions
  {
    float pos = line_offset;
    for (FlexLine& line : lines) {
      line.cross_pos = pos;
      pos += line.cross + cross_gap + line_between;
    }
  }
  const JustifyContent justify = s.justify_content == JustifyContent::Default ? JustifyContent::FlexStart : s.justify_content;
  for (const FlexLine& line : lines) {
    const std::uint32_t n = line.end - line.begin;
    // n is unsigned, so n - 1 on an empty line would wrap around to a huge gap count.
    float used = main_gap * static_cast<float>(n > 0 ? n - 1 : 0);
    std::uint32_t auto_margins = 0;
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      used += items[k].target + items[k].margin_main();
      auto_margins += items[k].auto_main_start + items[k].auto_main_end;
    }
    float free = inner_main - used;
    float offset = 0.0f, between = 0.0f, auto_margin = 0.0f;
    // Auto margins take all the positive free space before justification sees it: 60 free with two
    // auto margins gives 30 each. Without free space they count for nothing and justify applies.
    if (auto_margins > 0 && free > 0.0f) {
      auto_margin = free / static_cast<float>(auto_margins);
    } else {
      distribute(justify, free, n, reverse, offset, between);
    }
    float pos = offset;
    for (std::uint32_t k = line.begin; k < line.end; ++k) {
      Flexing& f = items[k];
      if (f.auto_main_start) pos += auto_margin;
      pos += f.margin_main_start;
      f.main_pos = pos;
      pos += f.target + f.margin_main_end + main_gap + between;
      if (f.auto_main_end) pos += auto_margin;

      // cross placement within the line
      const float outer = f.cross + f.margin_cross();
      float cp = 0.0f;
      // Two auto margins centre the item, one at the start pushes it to the end, and one at the
      // end leaves it at the start. In these cases align is not consulted.
      if (f.auto_cross_start && f.auto_cross_end) {
        cp = (line.cross - outer) / 2;
      } else if (f.auto_cross_start) {
        cp = line.cross - outer;
      } else if (!f.auto_cross_end) {
        switch (f.align) {
          case AlignSelf::FlexEnd:
          case AlignSelf::End: cp = line.cross - outer; break;
          case AlignSelf::Center: cp = (line.cross - outer) / 2; break;
          default: break;
        }
      }
      f.cross_pos = line.cross_pos + cp + f.margin_cross_start;
      // Mirrors the item across the whole container, which reverses the line order too: in a cross
      // size of 100, an item of 20 at 0 moves to 80.
      if (s.flex_wrap == FlexWrap::WrapReverse) f.cross_pos = inner_cross - f.cross_pos - f.cross;
    }
  }

  const float origin_x = bor.left + pad.left;
  const float origin_y = bor.top + pad.top;
  for (Flexing& f : items) {
    // Positions were built in flow order, so reversed directions are mirrored here: with 100 of
    // room, a 30 item at 0 moves to 70.
    const float main_pos = reverse ? inner_main - f.main_pos - f.target : f.main_pos;
    const float cw = row ? f.target : f.cross;
    const float ch = row ? f.cross : f.target;
    float x = origin_x + (row ? main_pos : f.cross_pos);
    float y = origin_y + (row ? f.cross_pos : main_pos);
    // relative offsets shift the box without moving its neighbours
    const Node& cs = *t.items[f.item].style;
    const float l = resolve(cs.left, inner_w, t), r = resolve(cs.right, inner_w, t);
    const float top = resolve(cs.top, inner_h, t), b = resolve(cs.bottom, inner_h, t);
    // Left wins over right, and top over bottom, when both are set.
    if (defined(l)) x += l;
    else if (defined(r)) x -= r;
    if (defined(top)) y += top;
    else if (defined(b)) y -= b;
    t.items[f.item].position = {x, y};
    // Both sizes are fixed for this final pass, so the child adopts what the lines gave it instead
    // of its own width and height. It then lays out its own children.
    compute(t, f.item, cw, ch, inner_w, inner_h, Avail::definite(cw), Avail::definite(ch), true);
  }

  // absolutely positioned children: against the padding box
  const float cb_w = max0(out_w - bor.x()), cb_h = max0(out_h - bor.y());
  // Done last because the padding box comes from the finished outer size.
  for (std::uint32_t k = 0; k < item.child_count; ++k) {
    const std::uint32_t c = t.children[item.first_child + k];
    if (t.items[c].style->position_type == PositionType::Absolute) place_absolute(t, c, cb_w, cb_h, bor.left, bor.top, true);
  }
  return {out_w, out_h};
}

// Sizes one item and returns its border box. Known sizes are taken from the caller without
// applying the item's own limits, and undefined ones are worked out from style, aspect ratio or
// content. With perform true it also stores the result and places the descendants.
glm::vec2 compute(FlexTree& t, std::uint32_t i, float known_w, float known_h, float parent_w, float parent_h,
                  Avail aw, Avail ah, bool perform) {
  FlexItem& item = t.items[i];
  // A negative value means not yet determined; the answer is kept on the item.
  if (item.uses_parent_size < 0) item.uses_parent_size = uses_percentages(*item.style);
  // Clearing the parent size also makes calls that differ only in it share one cache entry.
  if (!item.uses_parent_size) parent_w = parent_h = kUndefined;  // the results cannot depend on them
  // A performing call skips the cache, since a cached size alone would leave the descendants
  // without positions.
  if (!perform) {
    for (std::uint8_t k = 0; k < item.cache_count; ++k) {
      const FlexItem::CacheEntry& e = item.cache[k];
      if (same(e.known_w, known_w) && same(e.known_h, known_h) && same(e.parent_w, parent_w) &&
          same(e.parent_h, parent_h) && same(e.avail_w, aw) && same(e.avail_h, ah)) {
        return e.size;
      }
    }
  }
  const Node& s = *item.style;
  const float min_w = resolve(s.min_width, parent_w, t), max_w = resolve(s.max_width, parent_w, t);
  const float min_h = resolve(s.min_height, parent_h, t), max_h = resolve(s.max_height, parent_h, t);
  float w = known_w, h = known_h;
  if (!defined(w)) w = clamp_size(resolve(s.width, parent_w, t), min_w, max_w);
  if (!defined(h)) h = clamp_size(resolve(s.height, parent_h, t), min_h, max_h);
  if (s.aspect_ratio && *s.aspect_ratio > 0.0f) {
    if (defined(w) && !defined(h)) h = clamp_size(w / *s.aspect_ratio, min_h, max_h);
    else if (defined(h) && !defined(w)) w = clamp_size(h * *s.aspect_ratio, min_w, max_w);
  }
  const Sides pad = sides_of(t, i, kPadding, parent_w);
  const Sides bor = sides_of(t, i, kBorder, parent_w);
  const float pbx = pad.x() + bor.x(), pby = pad.y() + bor.y();
  // Padding and border are an unconditional minimum, even over a known size or a maximum.
  if (defined(w)) w = std::max(w, pbx);
  if (defined(h)) h = std::max(h, pby);

  bool has_flow_children = false;
  // Absolute children do not make an item a flex container: content with only such children is
  // still measured as content.
  for (std::uint32_t k = 0; k < item.child_count && !has_flow_children; ++k) {
    has_flow_children = t.items[t.children[item.first_child + k]].style->position_type != PositionType::Absolute;
  }

  glm::vec2 result;
  if (item.child_count == 0 && !item.has_content) {
    // An empty box: its own sizes, or just its padding and border.
    result = {defined(w) ? w : std::max(clamp_size(pbx, min_w, max_w), pbx),
              defined(h) ? h : std::max(clamp_size(pby, min_h, max_h), pby)};
    if (perform) item.content_size = {0.0f, 0.0f};
  } else if (item.has_content && !has_flow_children && t.measure) {
    glm::vec2 content{0.0f};
    // Measuring is skipped when both sides are known and nothing is to be stored.
    if (!defined(w) || !defined(h)) {
      const float kw = defined(w) ? max0(w - pbx) : kUndefined;
      const float kh = defined(h) ? max0(h - pby) : kUndefined;
      content = t.measure(t.measure_context, i, kw, kh, defined(w) ? Avail::definite(kw) : shrink_avail(aw, pbx),
                          defined(h) ? Avail::definite(kh) : shrink_avail(ah, pby));
      if (!defined(w)) {
        const float natural = content.x + pbx;
        w = std::max(clamp_size(natural, min_w, max_w), pbx);
        // The limits changed the width, so the text wraps differently and the first height no
        // longer holds. With 20 of padding and border, content of 280 and a maximum of 200, the
        // content is measured again at 180.
        if (w != natural && !defined(h)) {
          content = t.measure(t.measure_context, i, max0(w - pbx), kUndefined, Avail::definite(max0(w - pbx)),
                              shrink_avail(ah, pby));
        }
      }
      if (!defined(h)) h = std::max(clamp_size(content.y + pby, min_h, max_h), pby);
    } else if (perform) {
      // The box size is already fixed here; the call is made only for the content_size stored
      // below.
      content = t.measure(t.measure_context, i, max0(w - pbx), max0(h - pby), Avail::definite(max0(w - pbx)),
                          Avail::definite(max0(h - pby)));
    }
    result = {w, h};
    if (perform) {
      item.content_size = content;
      for (std::uint32_t k = 0; k < item.child_count; ++k) {
        place_absolute(t, t.children[item.first_child + k], max0(w - bor.x()), max0(h - bor.y()), bor.left, bor.top, true);
      }
    }
  } else {
    result = compute_flex(t, i, w, h, min_w, max_w, min_h, max_h, pad, bor, aw, ah, perform);
    if (perform) item.content_size = {0.0f, 0.0f};
  }

  if (perform) {
    item.size = result;
    item.padding = {pad.left, pad.right, pad.top, pad.bottom};
    item.border = {bor.left, bor.right, bor.top, bor.bottom};
  } else {
    // The four entries form a ring, so a fifth distinct question overwrites the oldest. Several
    // are kept because one layout asks the same item for its basis, minimum and cross size under
    // different constraints.
    FlexItem::CacheEntry& e = item.cache[item.cache_next];
    e = {known_w, known_h, parent_w, parent_h, aw, ah, result};
    item.cache_next = static_cast<std::uint8_t>((item.cache_next + 1) % 4);
    item.cache_count = std::min<std::uint8_t>(item.cache_count + 1, 4);
  }
  return result;
}

}  // namespace

// Entry point that prepares the scratch stacks and then treats the root as an absolute box in the
// viewport. Offsets, margins and percentages on the root therefore resolve against the viewport,
// and open sizes are measured within it.
void layout_root(FlexTree& tree, std::uint32_t root) {
  Scratch& s = scratch();
  s.items.clear();
  s.lines.clear();
  const std::size_t n = tree.items.size();
  // Reserved up front because Stack refuses to grow during the recursion. At most n items can be
  // active at once.
  if (s.items.capacity() < n + 16) s.items.reserve(n + 16);
  // Each active container adds at least one line, even when empty, on top of up to one per child,
  // hence twice the item count.
  if (s.lines.capacity() < 2 * n + 16) s.lines.reserve(2 * n + 16);
  tree.items[root].position = {0.0f, 0.0f};
  place_absolute(tree, root, tree.viewport.x, tree.viewport.y, 0.0f, 0.0f, true);
}

}  // namespace engine::ui_detail
