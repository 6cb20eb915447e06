#version 450
// Ground shadow, first pass: writes 1 - darkness into alpha (the pipeline keeps only alpha and
// blends with min, so the darkest shadow over a pixel wins). A texture cuts the shadow where it
// is cut, and its feathered edges (texel alpha 0.35 to 0.65) thin the shadow out.
#include "engine/render/scene/shaders/standard.glsl"

void main() {
  StandardInput s = standard_input();
  float a = clamp(s.base_color.a, 0.0, 1.0);
  if (s.has_uv0 && material_has_texture()) {
    float t = textureLod(base_color_texture, in_uv0, 0.0).a;
    if (t <= 0.35) discard;
    // The texel's own alpha is already in the base colour: take it back out.
    a = clamp(a / t, 0.0, 1.0) * clamp((t - 0.35) / 0.3, 0.0, 1.0);
  }
  if (a <= 0.002) discard;
  out_color = vec4(0.0, 0.0, 0.0, 1.0 - a);
}
