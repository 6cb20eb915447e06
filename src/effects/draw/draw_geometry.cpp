#include "effects/draw/draw_geometry.hpp"

#include "effects/machinery/sprite_update.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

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

void BatchGeometry::quad(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv,
                         const std::array<glm::vec4, 4>& c) {
  // Appended as they are (no zeroed slots written over): the draw lays thousands a frame.
  const auto base = static_cast<std::uint32_t>(positions.size());
  positions.insert(positions.end(), p.begin(), p.end());
  uvs.insert(uvs.end(), uv.begin(), uv.end());
  colours.insert(colours.end(), c.begin(), c.end());
  const std::array<std::uint32_t, 6> corners{base, base + 1, base + 2, base, base + 2, base + 3};
  indices.insert(indices.end(), corners.begin(), corners.end());
}

void BatchGeometry::clear() {
  positions.clear();
  uvs.clear();
  colours.clear();
  indices.clear();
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

glm::vec4 batch_colour(glm::vec3 c, std::uint8_t mode) {
  if (mode == 1) return {1.0f, 1.0f, 1.0f, clamp01(std::max({c.r, c.g, c.b}))};
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b), 1.0f};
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
  out.quad({p - half_w + half_h, p + half_w + half_h, p + half_w - half_h, p - half_w - half_h},
           {glm::vec2(t.left, t.top), glm::vec2(t.right, t.top), glm::vec2(t.right, t.bottom),
            glm::vec2(t.left, t.bottom)},
           {colour, colour, colour, colour});
}

void push_ribbon(BatchGeometry& out, const Joint& joint, glm::vec3 offset, float scroll_t) {
  const std::size_t count = joint.tail.size();
  if (count < 2) return;
  const float length = static_cast<float>(count);
  const float d = static_cast<float>(std::max<std::uint64_t>(joint.max_points, 2) - 1);
  auto u_at = [&](std::size_t j) {
    const float u = (length - static_cast<float>(j)) / d;
    return joint.scroll != 0 ? 2.0f * u - scroll_t : u;
  };
  auto colour_at = [&](std::size_t j) {
    glm::vec3 c = joint.colour;
    if (joint.tail_fade != 0 && count >= 3) {
      c *= j == 0 ? 0.0f : (length - 1.0f - static_cast<float>(j)) / (length - 2.0f);
    }
    return batch_colour(c, joint.colour_mode);
  };
  glm::vec4 ca = colour_at(0);
  float ua = u_at(0);
  for (std::size_t j = 0; j + 1 < count; ++j) {
    const TailPoint& pa = joint.tail[j];
    const TailPoint& pb = joint.tail[j + 1];
    const glm::vec4 cb = colour_at(j + 1);
    const float ub = u_at(j + 1);
    const glm::vec3 a = pa.position + offset;
    const glm::vec3 b = pb.position + offset;
    const std::array<glm::vec2, 4> uv{glm::vec2(ua, 0.0f), glm::vec2(ua, 1.0f), glm::vec2(ub, 1.0f),
                                      glm::vec2(ub, 0.0f)};
    const std::array<glm::vec4, 4> colours{ca, ca, cb, cb};
    out.quad({a - pa.side, a + pa.side, b + pb.side, b - pb.side}, uv, colours);
    if (joint.flat == 0) out.quad({a - pa.up, a + pa.up, b + pb.up, b - pb.up}, uv, colours);
    ca = cb;
    ua = ub;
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
  auto at = [&](float degrees, float radius, float z) {
    const float a = degrees * kDegree;
    return glm::vec3(band.centre.x - radius * std::sin(a), band.centre.y + radius * std::cos(a), z) - origin;
  };
  const float bottom = band.centre.z;
  const float top = band.centre.z + band.height;
  for (int j = 0; j < 12; ++j) {
    const float a0 = 30.0f * static_cast<float>(j) + band.angle;
    const float a1 = 30.0f * static_cast<float>(j + 1) + band.angle;
    const float u0 = static_cast<float>(j) / 12.0f;
    const float u1 = static_cast<float>(j + 1) / 12.0f;
    out.quad({at(a0, band.bottom_radius, bottom), at(a1, band.bottom_radius, bottom), at(a1, band.top_radius, top),
              at(a0, band.top_radius, top)},
             {glm::vec2(u0, 1.0f), glm::vec2(u1, 1.0f), glm::vec2(u1, 0.0f), glm::vec2(u0, 0.0f)},
             {white, white, black, black});
  }
}

float scroll_phase(double elapsed_seconds) {
  const float ms = static_cast<float>(elapsed_seconds * 1000.0);
  return std::fmod(ms, 1000.0f) / 1000.0f;
}

}  // namespace orv::effects
