// The standard material's fragment side, for the standard program and for custom fragment
// shaders of material extensions:
//   #version 450
//   #include "engine/render/scene/shaders/standard.glsl"
//   void main() {
//     StandardInput s = standard_input();
//     ...
//     out_color = standard_post_lighting(color, s.world_position);
//   }
// standard_input() gives base colour = material colour x vertex colour x texture (when the
// material has one and the mesh has uv0), the world position and normal (flipped on back faces
// of double-sided materials) and whether the fragment faces front.
#ifndef ENGINE_STANDARD_GLSL
#define ENGINE_STANDARD_GLSL
#include "mesh_view.glsl"

layout(location = 0) in vec3 in_world_position;
layout(location = 1) in vec3 in_world_normal;
layout(location = 2) in vec2 in_uv0;
layout(location = 3) in vec2 in_uv1;
layout(location = 4) in vec4 in_color;
layout(location = 5) flat in uint in_mesh_flags;

layout(location = 0) out vec4 out_color;

const uint STANDARD_UNLIT = 1u;
const uint STANDARD_FOG = 2u;
const uint STANDARD_DOUBLE_SIDED = 4u;
const uint STANDARD_TEXTURED = 8u;

const uint ALPHA_OPAQUE = 0u;
const uint ALPHA_MASK = 1u;
const uint ALPHA_BLEND = 2u;
const uint ALPHA_PREMULTIPLIED = 3u;
const uint ALPHA_ADD = 4u;
const uint ALPHA_MULTIPLY = 5u;
const uint ALPHA_TO_COVERAGE = 6u;

layout(std140, set = 1, binding = 0) uniform StandardMaterial {
  vec4 base_color;
  vec4 emissive;
  vec4 uv_row0;
  vec4 uv_row1;
  float alpha_cutoff;
  uint flags;
  uint alpha_mode;
  float reserved;
} material;

layout(set = 1, binding = 1) uniform sampler2D base_color_texture;

struct StandardInput {
  vec4 base_color;
  vec3 world_position;
  vec3 world_normal;
  vec2 uv;         // uv0 after the material's uv transform
  vec2 uv1;
  bool front_facing;
  bool has_uv0;
};

// A shader that defines STANDARD_HAS_PIPELINE_KEY and the constants STANDARD_PIPELINE_KEY and
// STANDARD_VIEW_KEY (in standard.frag specialisation constants) may be told by its pipeline the
// material's flags (bits 0-7) and alpha mode (bits 8-15), and the camera's fog mode (bits 0-3) and
// tone mapping (bits 4-7), each key with bit 31 set; then the paths not taken are compiled out.
// The software rasteriser runs every side of a branch, so a sprite's fragment otherwise pays for
// lighting, every fog, every tone mapping and every alpha mode. Without a key the blocks decide.
const uint STANDARD_KEY_KNOWN = 0x80000000u;
#ifdef STANDARD_HAS_PIPELINE_KEY
uint standard_flags() {
  return (STANDARD_PIPELINE_KEY & STANDARD_KEY_KNOWN) != 0u ? (STANDARD_PIPELINE_KEY & 0xFFu) : material.flags;
}
uint standard_alpha_mode() {
  return (STANDARD_PIPELINE_KEY & STANDARD_KEY_KNOWN) != 0u ? ((STANDARD_PIPELINE_KEY >> 8) & 0xFFu)
                                                            : material.alpha_mode;
}
uint standard_fog_mode() {
  return (STANDARD_VIEW_KEY & STANDARD_KEY_KNOWN) != 0u ? (STANDARD_VIEW_KEY & 0xFu) : view.counts.z;
}
uint standard_tonemap_mode() {
  return (STANDARD_VIEW_KEY & STANDARD_KEY_KNOWN) != 0u ? ((STANDARD_VIEW_KEY >> 4) & 0xFu) : view.counts.w;
}
#else
uint standard_flags() { return material.flags; }
uint standard_alpha_mode() { return material.alpha_mode; }
uint standard_fog_mode() { return view.counts.z; }
uint standard_tonemap_mode() { return view.counts.w; }
#endif

bool mesh_has(uint flag) { return (in_mesh_flags & flag) != 0u; }
bool material_has_texture() { return (standard_flags() & STANDARD_TEXTURED) != 0u; }

vec2 standard_uv(vec2 uv) {
  return vec2(dot(material.uv_row0.xy, uv) + material.uv_row0.z, dot(material.uv_row1.xy, uv) + material.uv_row1.z);
}

StandardInput standard_input() {
  StandardInput s;
  s.front_facing = gl_FrontFacing;
  s.world_position = in_world_position;
  s.has_uv0 = mesh_has(MESH_HAS_UV0);
  s.uv = standard_uv(in_uv0);
  s.uv1 = in_uv1;
  vec3 n = mesh_has(MESH_HAS_NORMALS) ? normalize(in_world_normal) : vec3(0.0, 0.0, 1.0);
  if ((standard_flags() & STANDARD_DOUBLE_SIDED) != 0u && !gl_FrontFacing) n = -n;
  s.world_normal = n;
  vec4 base = material.base_color * in_color;
  if (material_has_texture() && s.has_uv0) base *= texture(base_color_texture, s.uv);
  s.base_color = base;
  return s;
}

// Opaque: alpha 1. Mask: discarded under the cut-off, else alpha 1. Alpha to coverage: the
// alpha sharpened about the cut-off to one pixel's width (0 half a pixel inside the cut, 1 half a
// pixel beyond it), which the pipeline turns into the covered samples; the fragments wholly
// inside the cut are discarded, so without multisampling it cuts about where the mask does.
// Others: unchanged.
vec4 standard_alpha_discard(vec4 color) {
  if (standard_alpha_mode() == ALPHA_OPAQUE) return vec4(color.rgb, 1.0);
  if (standard_alpha_mode() == ALPHA_MASK) {
    if (color.a < material.alpha_cutoff) discard;
    return vec4(color.rgb, 1.0);
  }
  if (standard_alpha_mode() == ALPHA_TO_COVERAGE) {
    float a = (color.a - material.alpha_cutoff) / max(fwidth(color.a), 0.0001) + 0.5;
    if (a <= 0.0) discard;
    return vec4(color.rgb, min(a, 1.0));
  }
  return color;
}

vec3 standard_light(vec3 world_position, vec3 n) {
  vec3 light = view.ambient.rgb;
  for (uint i = 0u; i < view.counts.x; ++i) {
    light += max(dot(n, view.directional[i].direction.xyz), 0.0) * view.directional[i].color.rgb;
  }
  for (uint i = 0u; i < view.counts.y; ++i) {
    vec3 d = view.point[i].position_range.xyz - world_position;
    float dist2 = dot(d, d);
    float range = view.point[i].position_range.w;
    float f = clamp(1.0 - (dist2 * dist2) / (range * range * range * range), 0.0, 1.0);
    float atten = f * f / (1.0 + dist2);
    light += max(dot(n, normalize(d)), 0.0) * atten * view.point[i].color.rgb;
  }
  return light;
}

// The lit (or unlit) colour of the input, emissive included.
vec4 standard_lighting(StandardInput s, vec4 color) {
  if ((standard_flags() & STANDARD_UNLIT) != 0u) return color;
  return vec4(color.rgb * standard_light(s.world_position, s.world_normal) + material.emissive.rgb, color.a);
}

vec4 apply_fog(vec4 color, vec3 world_position) {
  uint mode = standard_fog_mode();
  if (mode == 0u) return color;
  vec3 to_fragment = world_position - view.world_position.xyz;
  float distance = length(to_fragment);
  vec4 fog = view.fog_color;
  if (view.fog_light_color.a > 0.0 && view.counts.x > 0u && distance > 0.0) {
    float s = pow(max(dot(to_fragment / distance, view.directional[0].direction.xyz), 0.0), view.fog_params.w);
    fog.rgb += s * view.fog_light_color.rgb * view.fog_light_color.a;
  }
  float amount;
  if (mode == 1u) {
    float start = view.fog_params.x;
    float end = view.fog_params.y;
    amount = end > start ? 1.0 - clamp((end - distance) / (end - start), 0.0, 1.0) : (distance >= end ? 1.0 : 0.0);
  } else if (mode == 2u) {
    amount = 1.0 - 1.0 / exp(distance * view.fog_params.z);
  } else {
    float k = distance * view.fog_params.z;
    amount = 1.0 - 1.0 / exp(k * k);
  }
  return vec4(mix(color.rgb, fog.rgb, fog.a * amount), color.a);
}

vec3 tonemap(vec3 c) {
  uint mode = standard_tonemap_mode();
  if (mode == 1u) return c / (1.0 + c);
  if (mode == 2u) {
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    return l > 0.0 ? c * ((l / (1.0 + l)) / l) : c;
  }
  if (mode == 3u) {
    const mat3 aces_in = mat3(0.59719, 0.07600, 0.02840, 0.35458, 0.90834, 0.13383, 0.04823, 0.01566, 0.83777);
    const mat3 aces_out = mat3(1.60475, -0.10208, -0.00327, -0.53108, 1.10813, -0.07276, -0.07367, -0.00605, 1.07602);
    vec3 v = aces_in * c;
    vec3 a = v * (v + 0.0245786) - 0.000090537;
    vec3 b = v * (0.983729 * v + 0.4329510) + 0.238081;
    return clamp(aces_out * (a / b), 0.0, 1.0);
  }
  return c;
}

// After lighting: fog (when the material takes it), tone mapping, and the output form the
// material's alpha mode blends with.
vec4 standard_post_lighting(vec4 color, vec3 world_position) {
  if ((standard_flags() & STANDARD_FOG) != 0u) color = apply_fog(color, world_position);
  color.rgb = tonemap(color.rgb);
  if (standard_alpha_mode() == ALPHA_ADD) return vec4(color.rgb * color.a, 0.0);
  if (standard_alpha_mode() == ALPHA_MULTIPLY) return vec4(color.rgb * color.a, color.a);
  return color;
}

#endif
