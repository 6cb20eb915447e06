#version 450
// Aurora curtains: soft glowing rays in drifting colours with sparse twinkling specks, faded at
// the curtain's ends and top, where it is seen edge-on, and where it comes nearer than the hero.
// Additive: the alpha written is 0.
#include "engine/render/scene/shaders/mesh_view.glsl"

layout(location = 0) in vec3 in_world_position;
layout(location = 1) in vec3 in_world_normal;
layout(location = 2) in vec2 in_uv0;
layout(location = 3) in vec2 in_uv1;

layout(location = 0) out vec4 out_color;

layout(std140, set = 1, binding = 0) uniform P { vec4 p; };  // hue, time scale, mote share, brightness
layout(std140, set = 1, binding = 1) uniform Q { vec4 q; };  // x: the camera's distance to the hero

// The smooth step by its formula, also for a falling edge (e0 > e1).
float sstep(float e0, float e1, float x) {
  float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

float hash(vec2 v) { return fract(sin(dot(v, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 v) {
  vec2 i = floor(v);
  vec2 f = fract(v);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float fbm(vec2 v) {
  float sum = 0.0;
  float amplitude = 0.5;
  vec2 x = v;
  for (int i = 0; i < 3; ++i) {
    sum += amplitude * noise(x);
    x = x * 2.03 + vec2(1.7, 9.2);
    amplitude *= 0.5;
  }
  return sum / 0.875;
}

// Green -> blue -> violet -> rose -> green, a quarter of the ramp each.
vec3 tint(float h) {
  const vec3 ramp[4] = vec3[4](vec3(0.15, 1.0, 0.45), vec3(0.2, 0.5, 1.0), vec3(0.6, 0.15, 1.0), vec3(1.0, 0.25, 0.65));
  float x = fract(h) * 4.0;
  int i = min(int(floor(x)), 3);
  return mix(ramp[i], ramp[(i + 1) % 4], x - float(i));
}

// At most one speck per grid cell; `share` of the cells hold one.
float specks(vec2 g, float seed, float share, float now) {
  vec2 c = floor(g);
  float r = hash(c + vec2(seed, 5.0));
  vec2 centre = vec2(0.5) + (vec2(hash(c + 1.3), hash(c + 4.1)) - 0.5) * 0.6;
  float d = length(fract(g) - centre);
  float twinkle = pow(0.5 + 0.5 * sin(now * (0.4 + 0.8 * r) + 60.0 * r), 6.0);
  float lit = r >= 1.0 - share ? 1.0 : 0.0;
  return lit * (sstep(0.12, 0.0, d) * 0.6 + 0.4 * exp(-30.0 * d * d)) * twinkle;
}

void main() {
  float now = view.time.x;
  float t = now * p.y;
  float s = in_uv0.x;
  float z0 = in_uv0.y;

  float z = z0 - 70.0 * noise(vec2(s * 0.005 + t * 0.04, 1.0));
  float rise = sstep(0.0, 200.0, z);
  float zp = max(z, 0.0);

  float top = 1.0 - sstep(0.35, 1.0, in_uv1.y);
  float ends = sstep(0.0, 0.22, in_uv1.x) * sstep(1.0, 0.78, in_uv1.x);

  float fine = fbm(vec2(s / 38.0 + t * 0.22, zp / 650.0 - t * 0.05));
  float broad = fbm(vec2(s / 300.0 - t * 0.05, 3.0 + t * 0.02));
  float rays = mix(0.06, 1.0, sstep(0.35, 0.8, fine)) * (0.1 + 0.9 * sstep(0.25, 0.75, broad));
  float big = sstep(0.2, 0.8, noise(vec2(s / 1500.0 + t * 0.02, 11.0)));
  float glow = rise * top * (exp(-zp / 260.0) * (0.5 + 0.5 * broad) + rays * exp(-zp / 1300.0) * 1.2) * (0.35 + 0.9 * big);

  float hn = noise(vec2(s * 0.0015 + t * 0.01, 7.0)) - 0.5;
  vec3 col = tint(p.x + sstep(0.0, 450.0, zp) * 0.75 + hn * 0.25);
  vec3 c = col * glow;

  float air = rise * top;
  c += mix(vec3(0.9, 0.95, 1.0), col, 0.3) * specks(vec2(s, zp) / 45.0, 3.1, 0.05, now) * air * 1.5;
  c += mix(vec3(0.8, 0.95, 1.0), col, 0.4) * specks(vec2(s / 140.0, zp / 140.0 - now * 0.1), 7.7, p.z, now) * air * 1.5;

  vec3 eye = view.world_position.xyz - in_world_position;
  vec3 n = in_world_normal;
  float facing = dot(n, n) > 0.0 && dot(eye, eye) > 0.0
                     ? sstep(0.08, 0.6, abs(dot(normalize(n), normalize(eye))))
                     : 0.0;
  float hero = max(q.x, 0.001);
  float near_fade = sstep(0.55, 0.9, dot(eye, view.world_from_view[2].xyz) / hero);
  float zoom = clamp(1736.0 / hero, 0.6, 1.0);

  out_color = vec4(c * facing * near_fade * ends * zoom * p.w, 0.0);
}
