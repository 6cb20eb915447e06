#include "effects/draw/draw_geometry.hpp"

#include "effects/machinery/sprite_update.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace orv::effects {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr std::string_view kDropSheet = "Object8/drop01.OZJ";

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The smallest power of two not below h (1 for h below 2).
float power_of_two_above(float h) {
  float p = 1.0f;
  while (p < h) p *= 2.0f;
  return p;
}

}  // namespace

BatchGeometry::Room BatchGeometry::take(std::size_t quads) {
  const std::size_t from = laid_;
  const std::size_t to = from + 4 * quads;
  // Grown only past the lists' old length; what lies below is written over as it stands.
  if (positions.size() < to) positions.resize(to);
  if (uvs.size() < to) uvs.resize(to);
  if (colours.size() < to) colours.resize(to);
  const std::size_t quads_to = to / 4;
  if (indexed_ < quads_to) {
    if (indices.size() < 6 * quads_to) indices.resize(6 * quads_to);
    std::uint32_t* out = indices.data() + 6 * indexed_;
    for (std::size_t q = indexed_; q < quads_to; ++q, out += 6) {
      const auto base = static_cast<std::uint32_t>(4 * q);
      out[0] = base;
      out[1] = base + 1;
      out[2] = base + 2;
      out[3] = base;
      out[4] = base + 2;
      out[5] = base + 3;
    }
    indexed_ = quads_to;
  }
  laid_ = to;
  return {positions.data() + from, uvs.data() + from, colours.data() + from};
}

void BatchGeometry::quad(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv,
                         const std::array<glm::vec4, 4>& c) {
  const Room room = take(1);
  std::copy(p.begin(), p.end(), room.positions);
  std::copy(uv.begin(), uv.end(), room.uvs);
  std::copy(c.begin(), c.end(), room.colours);
}

void BatchGeometry::finish() {
  positions.resize(laid_);
  uvs.resize(laid_);
  colours.resize(laid_);
  indices.resize(6 * quads());
  indexed_ = std::min(indexed_, quads());
}

void BatchGeometry::swap_lists(engine::Mesh& mesh) {
  mesh.positions.swap(positions);
  mesh.uv0.swap(uvs);
  mesh.colors.swap(colours);
  mesh.indices.swap(indices);
}

bool BatchGeometry::holds_handed(const engine::Mesh& mesh) const {
  return handed_ != nullptr && mesh.indices.data() == handed_ && mesh.indices.size() == 6 * handed_quads_;
}

void BatchGeometry::hand_to(engine::Mesh& mesh) {
  finish();
  // The lists coming back hold the quads' indices when they are the ones handed before (a mesh
  // taking turns with this geometry); any others are written again.
  const bool returning = holds_handed(mesh);
  const std::size_t returning_quads = handed_quads_;
  swap_lists(mesh);
  mesh.normals.clear();
  mesh.uv1.clear();
  handed_ = mesh.indices.data();
  handed_quads_ = mesh.indices.size() / 6;
  laid_ = 0;
  indexed_ = returning ? returning_quads : 0;
}

void BatchGeometry::take_back(engine::Mesh& mesh) {
  const bool ours = holds_handed(mesh);
  swap_lists(mesh);
  laid_ = 0;
  indexed_ = ours ? handed_quads_ : 0;
  handed_ = nullptr;
  handed_quads_ = 0;
}

SpriteFrame sprite_frame(const Sprite& sprite, glm::vec2 tex_size) {
  const float w = tex_size.x;
  const float h = tex_size.y;
  SpriteFrame out;
  if (sprite.texture == kDropSheet) {
    const std::uint32_t f = sprite.age % 9;
    const float c = static_cast<float>(f % 3);
    const float r = static_cast<float>(f / 3);
    const float tall = power_of_two_above(h);
    const float k = tall / std::max(h, 1.0f);
    out.rect.left = 0.25f * c + 0.005f;
    out.rect.right = out.rect.left + 0.24f;
    out.rect.top = k * (0.25f * r + 0.005f);
    out.rect.bottom = k * (0.25f * r + 0.245f);
    out.texels = glm::vec2(w, tall);
    return out;
  }
  if (sprite.sheet && sprite.sheet->cols > 0 && sprite.sheet->rows > 0) {
    const Sheet& s = *sprite.sheet;
    const std::int64_t n = std::int64_t{s.cols} * s.rows;
    const std::int64_t t = s.ticks_per_frame < 2 ? 1 : s.ticks_per_frame;
    const std::int64_t f = std::clamp<std::int64_t>((std::int64_t{s.start} - sprite.life) / t, 0, n - 1);
    const float c = static_cast<float>(f % s.cols);
    const float r = static_cast<float>(f / s.cols);
    const float cols = static_cast<float>(s.cols);
    const float rows = static_cast<float>(s.rows);
    out.rect.left = c / cols;
    out.rect.right = out.rect.left + 1.0f / cols;
    out.rect.top = r / rows;
    out.rect.bottom = out.rect.top + 1.0f / rows;
    out.texels = glm::vec2(w / cols, h / rows);
  } else {
    out.texels = glm::vec2(w, h);
  }
  const float du = 0.5f / std::max(w, 1.0f);
  const float dv = 0.5f / std::max(h, 1.0f);
  out.rect.left += du;
  out.rect.right -= du;
  out.rect.top += dv;
  out.rect.bottom -= dv;
  return out;
}

float sprite_alpha(const Sprite& s) {
  float alpha = 1.0f;
  if (s.fade_out > 0.0f) alpha = clamp01(static_cast<float>(s.life) / s.fade_out);
  if (s.fade_in > 0) alpha *= std::min(static_cast<float>(s.age) / static_cast<float>(s.fade_in), 1.0f);
  if (s.float_up) {
    const float age = static_cast<float>(s.age);
    alpha *= s.age > 150 ? std::max(1.0f - 0.025f * (age - 150.0f), 0.1f) : std::min(0.04f * age + 0.1f, 1.0f);
  }
  return alpha;
}

void push_sprite_quad(BatchGeometry& out, const Sprite& s, glm::vec3 p, glm::vec3 right, glm::vec3 up) {
  const glm::vec2 tex = s.tex_size ? glm::vec2((*s.tex_size)[0], (*s.tex_size)[1]) : glm::vec2(64.0f);
  const SpriteFrame frame = sprite_frame(s, tex);
  const glm::vec4 colour = batch_colour(s.colour * sprite_alpha(s), s.blend);
  const float a = s.angle * kDegree;
  // Most sprites stand upright: cos and sin of a zero angle are 1 and the zero itself, exactly.
  const float ca = a == 0.0f ? 1.0f : std::cos(a);
  const float sa = a == 0.0f ? a : std::sin(a);
  const glm::vec3 r = right * ca + up * sa;
  const glm::vec3 u = up * ca - right * sa;
  const glm::vec3 half_w = r * (s.size * frame.texels.x * 0.5f);
  const glm::vec3 half_h = u * (s.size * frame.texels.y * 0.5f);
  const UvRect& t = frame.rect;
  const BatchGeometry::Room room = out.take(1);
  room.positions[0] = p - half_w + half_h;
  room.positions[1] = p + half_w + half_h;
  room.positions[2] = p + half_w - half_h;
  room.positions[3] = p - half_w - half_h;
  room.uvs[0] = glm::vec2(t.left, t.top);
  room.uvs[1] = glm::vec2(t.right, t.top);
  room.uvs[2] = glm::vec2(t.right, t.bottom);
  room.uvs[3] = glm::vec2(t.left, t.bottom);
  std::fill_n(room.colours, 4, colour);
}

namespace {

// What laying one ribbon's quads reads beside its tail.
struct RibbonLook {
  float length = 0.0f;  // the tail's point count
  float d = 1.0f;       // the u divisor: the most points less one
  bool scroll = false;
  float scroll_t = 0.0f;
  glm::vec3 colour{0.0f};
  std::uint8_t mode = 0;
  glm::vec4 steady{0.0f};  // the colour of every point unless the tail fades
};

// A point's index as a float (the signed conversion is one instruction, and the same number).
inline float ribbon_index(std::size_t j) { return static_cast<float>(static_cast<std::int64_t>(j)); }

// The point's u along the ribbon; `at` is its index as a float.
inline float ribbon_u(const RibbonLook& look, float at) {
  const float u = (look.length - at) / look.d;
  return look.scroll ? 2.0f * u - look.scroll_t : u;
}

// A fading tail: dark at the head, full at the next point, nothing at the oldest.
inline glm::vec4 faded_colour(const RibbonLook& look, std::size_t j, float at) {
  glm::vec3 c = look.colour;
  c *= j == 0 ? 0.0f : (look.length - 1.0f - at) / (look.length - 2.0f);
  return batch_colour(c, look.mode);
}

#if defined(__SSE2__)
// The quads of one ribbon, four lanes at a time (the fourth is never written out), for the
// crossed or flat strips of a fading tail or not. Lane by lane the same sums as one at a time.
template <bool kCross, bool kFades>
void lay_ribbon(const RibbonLook& look, const TailPoints& tail, glm::vec3 offset, BatchGeometry::Room room) {
  // What the quads on both sides of a point share: its corners (the point moved by the offset,
  // less and plus its side and up vectors), its colour and its two texture-coordinate pairs.
  struct Section {
    __m128 side_minus, side_plus, up_minus, up_plus, colour;
    __m128 uv_near;  // (u, 0), (u, 1): a quad's first two corners
    __m128 uv_far;   // (u, 1), (u, 0): its last two
  };
  static_assert(sizeof(TailPoint) == 9 * sizeof(float));
  const __m128 moved = _mm_setr_ps(offset.x, offset.y, offset.z, 0.0f);
  const __m128 steady = _mm_loadu_ps(&look.steady.x);
  auto section = [&](const TailPoint& p, std::size_t j, float at) {
    const float* f = &p.position.x;
    const __m128 a = _mm_add_ps(_mm_loadu_ps(f), moved);  // x y z and the side's x
    const __m128 side = _mm_loadu_ps(f + 3);
    Section s;
    s.side_minus = _mm_sub_ps(a, side);
    s.side_plus = _mm_add_ps(a, side);
    if constexpr (kCross) {
      const __m128 rest = _mm_loadu_ps(f + 5);  // the side's z, then the up vector
      const __m128 up = _mm_shuffle_ps(rest, rest, _MM_SHUFFLE(3, 3, 2, 1));
      s.up_minus = _mm_sub_ps(a, up);
      s.up_plus = _mm_add_ps(a, up);
    }
    if constexpr (kFades) {
      const glm::vec4 c = faded_colour(look, j, at);
      s.colour = _mm_setr_ps(c.r, c.g, c.b, c.a);
    } else {
      s.colour = steady;
    }
    const __m128 u = _mm_set1_ps(ribbon_u(look, at));
    s.uv_near = _mm_unpacklo_ps(u, _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f));
    s.uv_far = _mm_unpacklo_ps(u, _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f));
    return s;
  };
  float* p = &room.positions->x;
  float* uv = &room.uvs->x;
  float* c = &room.colours->x;
  // Four corners of three floats: the first three stores run a lane into the next corner, which
  // the next store writes over; the last is written exactly.
  auto quad = [&](const Section& a, const Section& b, __m128 v0, __m128 v1, __m128 v2, __m128 v3) {
    _mm_storeu_ps(p, v0);
    _mm_storeu_ps(p + 3, v1);
    _mm_storeu_ps(p + 6, v2);
    _mm_storel_pi(reinterpret_cast<__m64*>(p + 9), v3);
    _mm_store_ss(p + 11, _mm_movehl_ps(v3, v3));
    _mm_storeu_ps(uv, a.uv_near);
    _mm_storeu_ps(uv + 4, b.uv_far);
    _mm_storeu_ps(c, a.colour);
    _mm_storeu_ps(c + 4, a.colour);
    _mm_storeu_ps(c + 8, b.colour);
    _mm_storeu_ps(c + 12, b.colour);
    p += 12;
    uv += 8;
    c += 16;
  };
  // The tail's ring is read as its one or two runs, newest first.
  const auto runs = tail.runs();
  const TailPoint* point = runs[0].data();
  const TailPoint* run_end = point + runs[0].size();
  const std::size_t count = tail.size();
  float at = 0.0f;
  Section a = section(*point, 0, at);
  for (std::size_t j = 1; j < count; ++j) {
    if (++point == run_end) point = runs[1].data();
    at = ribbon_index(j);
    const Section b = section(*point, j, at);
    quad(a, b, a.side_minus, a.side_plus, b.side_plus, b.side_minus);
    if constexpr (kCross) quad(a, b, a.up_minus, a.up_plus, b.up_plus, b.up_minus);
    a = b;
  }
}
#else
template <bool kCross, bool kFades>
void lay_ribbon(const RibbonLook& look, const TailPoints& tail, glm::vec3 offset, BatchGeometry::Room room) {
  const auto runs = tail.runs();
  const TailPoint* point = runs[0].data();
  const TailPoint* run_end = point + runs[0].size();
  float at = 0.0f;
  glm::vec4 ca = kFades ? faded_colour(look, 0, at) : look.steady;
  float ua = ribbon_u(look, at);
  for (std::size_t j = 1; j < tail.size(); ++j) {
    const TailPoint& pa = *point;
    if (++point == run_end) point = runs[1].data();
    const TailPoint& pb = *point;
    at = ribbon_index(j);
    const glm::vec4 cb = kFades ? faded_colour(look, j, at) : look.steady;
    const float ub = ribbon_u(look, at);
    const glm::vec3 a = pa.position + offset;
    const glm::vec3 b = pb.position + offset;
    const std::array<glm::vec2, 4> uv{glm::vec2(ua, 0.0f), glm::vec2(ua, 1.0f), glm::vec2(ub, 1.0f), glm::vec2(ub, 0.0f)};
    room.put({a - pa.side, a + pa.side, b + pb.side, b - pb.side}, uv, ca, cb);
    if (kCross) room.put({a - pa.up, a + pa.up, b + pb.up, b - pb.up}, uv, ca, cb);
    ca = cb;
    ua = ub;
  }
}
#endif

}  // namespace

void push_ribbon(BatchGeometry& out, const Joint& joint, glm::vec3 offset, float scroll_t) {
  const std::size_t count = joint.tail.size();
  if (count < 2) return;
  RibbonLook look;
  look.length = static_cast<float>(count);
  look.d = static_cast<float>(std::max<std::uint64_t>(joint.max_points, 2) - 1);
  look.scroll = joint.scroll != 0;
  look.scroll_t = scroll_t;
  look.colour = joint.colour;
  look.mode = joint.colour_mode;
  look.steady = batch_colour(joint.colour, joint.colour_mode);
  const bool cross = joint.flat == 0;
  const bool fades = joint.tail_fade != 0 && count >= 3;
  const BatchGeometry::Room room = out.take((count - 1) * (cross ? 2 : 1));
  if (cross) {
    fades ? lay_ribbon<true, true>(look, joint.tail, offset, room) : lay_ribbon<true, false>(look, joint.tail, offset, room);
  } else {
    fades ? lay_ribbon<false, true>(look, joint.tail, offset, room) : lay_ribbon<false, false>(look, joint.tail, offset, room);
  }
}

void push_joint_link(BatchGeometry& out, glm::vec3 a, glm::vec3 b, float width, glm::vec4 colour, LinkTexture along,
                     std::vector<LinkFrame>& scratch) {
  scratch.clear();
  joint_link_frames(a, b - a, width, 0, 9, scratch);
  const std::array<glm::vec4, 4> colours{colour, colour, colour, colour};
  for (std::size_t k = 0; k + 1 < scratch.size(); ++k) {
    const LinkFrame& f = scratch[k];
    const LinkFrame& g = scratch[k + 1];
    const float u0 = along.first + along.step * static_cast<float>(k);
    const float u1 = along.first + along.step * static_cast<float>(k + 1);
    const std::array<glm::vec2, 4> uv{glm::vec2(u0, 0.0f), glm::vec2(u0, 1.0f), glm::vec2(u1, 1.0f), glm::vec2(u1, 0.0f)};
    out.quad({f.centre - f.side, f.centre + f.side, g.centre + g.side, g.centre - g.side}, uv, colours);
    out.quad({f.centre - f.up, f.centre + f.up, g.centre + g.up, g.centre - g.up}, uv, colours);
  }
}

void push_ground_ring(BatchGeometry& out, const GroundRing& ring, std::span<const float> heights, glm::vec3 origin) {
  const float a = ring.angle * kDegree;
  const float ca = std::cos(a);
  const float sa = std::sin(a);
  const glm::vec4 colour(clamp01(ring.colour.r), clamp01(ring.colour.g), clamp01(ring.colour.b), 1.0f);
  auto corner = [&](int ix, int iy, glm::vec3& p, glm::vec2& uv) {
    const float gx = -0.5f + 0.125f * static_cast<float>(ix);
    const float gy = -0.5f + 0.125f * static_cast<float>(iy);
    const float x = ring.centre.x + ring.size * gx;
    const float y = ring.centre.y + ring.size * gy;
    p = glm::vec3(x, y, ground_height_at(heights, x, y) + 4.0f) - origin;
    uv = glm::vec2(ca * gx - sa * gy + 0.5f, sa * gx + ca * gy + 0.5f);
  };
  for (int iy = 0; iy < 8; ++iy) {
    for (int ix = 0; ix < 8; ++ix) {
      std::array<glm::vec3, 4> p;
      std::array<glm::vec2, 4> uv;
      corner(ix, iy, p[0], uv[0]);
      corner(ix + 1, iy, p[1], uv[1]);
      corner(ix + 1, iy + 1, p[2], uv[2]);
      corner(ix, iy + 1, p[3], uv[3]);
      out.quad(p, uv, {colour, colour, colour, colour});
    }
  }
}

void push_band(BatchGeometry& out, const Band& band, glm::vec3 origin) {
  const glm::vec4 white(1.0f);
  const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
  // Each quad's far edge is the next one's near edge: the thirteen angles' sines and cosines once.
  std::array<float, 13> sines;
  std::array<float, 13> cosines;
  for (int k = 0; k < 13; ++k) {
    const float a = (30.0f * static_cast<float>(k) + band.angle) * kDegree;
    sines[k] = std::sin(a);
    cosines[k] = std::cos(a);
  }
  auto at = [&](int k, float radius, float z) {
    return glm::vec3(band.centre.x - radius * sines[k], band.centre.y + radius * cosines[k], z) - origin;
  };
  const float bottom = band.centre.z;
  const float top = band.centre.z + band.height;
  for (int j = 0; j < 12; ++j) {
    const float u0 = static_cast<float>(j) / 12.0f;
    const float u1 = static_cast<float>(j + 1) / 12.0f;
    out.quad({at(j, band.bottom_radius, bottom), at(j + 1, band.bottom_radius, bottom), at(j + 1, band.top_radius, top),
              at(j, band.top_radius, top)},
             {glm::vec2(u0, 1.0f), glm::vec2(u1, 1.0f), glm::vec2(u1, 0.0f), glm::vec2(u0, 0.0f)},
             {white, white, black, black});
  }
}

float scroll_phase(double elapsed_seconds) {
  const float ms = static_cast<float>(elapsed_seconds * 1000.0);
  return std::fmod(ms, 1000.0f) / 1000.0f;
}

}  // namespace orv::effects
