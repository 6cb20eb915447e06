#version 450
// The UI pass's shading; engine/ui/draw_reference.cpp is the reference it follows.
#include "ui_view.glsl"

layout(location = 0) in vec2 in_local;
layout(location = 1) in vec2 in_uv;
layout(location = 2) flat in uvec2 in_flags_gradient;
layout(location = 3) flat in vec4 in_clip;
layout(location = 4) flat in vec4 in_color;
layout(location = 5) flat in vec4 in_radius;
layout(location = 6) flat in vec4 in_border;
layout(location = 7) flat in vec2 in_size;
layout(location = 0) out vec4 out_color;

// Which kinds of quad the batch holds (bit 1 << kind) and bit 4 when one of its boxes is textured;
// the pipeline is built per set, so the code of the kinds a batch lacks is left out. A software
// rasteriser runs every branch a shader has for every pixel.
layout(constant_id = 0) const uint kKinds = 31u;

layout(set = 1, binding = 0) uniform sampler2D ui_texture;

const uint KIND_RECT = 0u;
const uint KIND_BORDER = 1u;
const uint KIND_GLYPH = 2u;
const uint KIND_GRADIENT = 3u;
const uint FLAG_TEXTURED = 16u;
const uint SIDE_LEFT = 256u;
const uint SIDE_TOP = 512u;
const uint SIDE_RIGHT = 1024u;
const uint SIDE_BOTTOM = 2048u;

float corner_radius(vec2 local, vec4 radius) {
  if (local.x < 0.0) return local.y < 0.0 ? radius.x : radius.w;
  return local.y < 0.0 ? radius.y : radius.z;
}

float rounded_box(vec2 local, vec2 size, vec4 radius) {
  vec2 half_size = size * 0.5;
  float r = min(corner_radius(local, radius), min(half_size.x, half_size.y));
  vec2 q = abs(local) - half_size + vec2(r);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - d, 0.0, 1.0);
}

float srgb_to_linear(float c) { return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4); }

vec4 to_linear(vec4 c, uint space) {
  if (space == 0u) {
    float l_ = c.x + 0.3963377774 * c.y + 0.2158037573 * c.z;
    float m_ = c.x - 0.1055613458 * c.y - 0.0638541728 * c.z;
    float s_ = c.x - 0.0894841775 * c.y - 1.2914855480 * c.z;
    float l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return vec4(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
                -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
                -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s, c.w);
  }
  if (space == 1u) return vec4(srgb_to_linear(c.x), srgb_to_linear(c.y), srgb_to_linear(c.z), c.w);
  return c;
}

vec4 gradient_color(UiGradient g, vec2 local) {
  if (g.stop_count == 0u) return vec4(0.0);
  float t = g.kind == 0u ? dot(local, g.point) / g.extent.x + 0.5 : length((local - g.point) / g.extent);
  uint first = g.first_stop, last = g.first_stop + g.stop_count - 1u;
  vec4 c;
  if (t <= stops[first].t) {
    c = stops[first].color;
  } else if (t >= stops[last].t) {
    c = stops[last].color;
  } else {
    uint i = first;
    while (i + 1u < last && stops[i + 1u].t <= t) ++i;
    UiGradientStop a = stops[i];
    UiGradientStop b = stops[i + 1u];
    float span = b.t - a.t;
    float f = span > 0.0 ? (t - a.t) / span : 1.0;
    float hint = clamp(a.hint, 1e-4, 1.0 - 1e-4);
    if (hint != 0.5) f = pow(f, log(0.5) / log(hint));
    c = a.color + (b.color - a.color) * f;
  }
  return to_linear(c, g.color_space);
}

bool holds(uint kind) { return (kKinds & (1u << kind)) != 0u; }

void main() {
  uint flags = in_flags_gradient.x;
  vec2 p = gl_FragCoord.xy - ui.viewport_origin;
  if (p.x < in_clip.x || p.y < in_clip.y || p.x >= in_clip.z || p.y >= in_clip.w) discard;
  uint kind = flags & 15u;
  vec2 local = in_local;
  vec4 c = vec4(0.0);
  if (holds(KIND_RECT) && kind == KIND_RECT) {
    c = in_color;
    if ((kKinds & FLAG_TEXTURED) != 0u && (flags & FLAG_TEXTURED) != 0u) c *= texture(ui_texture, in_uv);
    c.a *= rounded_box(local, in_size, in_radius);
  } else if (holds(KIND_BORDER) && kind == KIND_BORDER) {
    vec4 b = in_border;
    float outer = rounded_box(local, in_size, in_radius);
    vec2 inner_size = max(in_size - vec2(b.x + b.z, b.y + b.w), vec2(0.0));
    vec2 inner_offset = vec2((b.x - b.z) * 0.5, (b.y - b.w) * 0.5);
    vec4 inner_radius = max(in_radius - vec4(max(b.x, b.y), max(b.z, b.y), max(b.z, b.w), max(b.x, b.w)), vec4(0.0));
    float inner = inner_size.x > 0.0 && inner_size.y > 0.0 ? rounded_box(local - inner_offset, inner_size, inner_radius) : 0.0;
    vec2 half_size = in_size * 0.5;
    float dl = (local.x + half_size.x) / max(b.x, 1e-4), dr = (half_size.x - local.x) / max(b.z, 1e-4);
    float dt = (local.y + half_size.y) / max(b.y, 1e-4), db = (half_size.y - local.y) / max(b.w, 1e-4);
    uint side = SIDE_LEFT;
    float best = dl;
    if (dt < best) { best = dt; side = SIDE_TOP; }
    if (dr < best) { best = dr; side = SIDE_RIGHT; }
    if (db < best) { best = db; side = SIDE_BOTTOM; }
    if ((flags & side) == 0u) discard;
    c = in_color;
    c.a *= outer * (1.0 - inner);
  } else if (holds(KIND_GLYPH) && kind == KIND_GLYPH) {
    c = in_color;
    c.a *= texture(ui_texture, in_uv).r;
  } else if (holds(KIND_GRADIENT) && kind == KIND_GRADIENT) {
    c = gradient_color(gradients[in_flags_gradient.y], local);
    c.a *= rounded_box(local, in_size, in_radius);
  }
  if (c.a <= 0.0) discard;
  out_color = c;
}
