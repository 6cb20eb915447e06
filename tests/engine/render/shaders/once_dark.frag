#version 450
// Marks how dark the pixel becomes (alpha only; the pipeline blends with min).
#include "engine/render/scene/shaders/standard.glsl"

void main() {
  StandardInput s = standard_input();
  float a = clamp(s.base_color.a, 0.0, 1.0);
  if (s.has_uv0 && material_has_texture()) {
    float t = textureLod(base_color_texture, in_uv0, 0.0).a;
    if (t <= 0.35) discard;
    a = clamp(a / t, 0.0, 1.0) * clamp((t - 0.35) / 0.3, 0.0, 1.0);
  }
  if (a <= 0.002) discard;
  out_color = vec4(0.0, 0.0, 0.0, 1.0 - a);
}
