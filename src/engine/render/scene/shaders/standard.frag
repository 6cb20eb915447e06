#version 450
// The standard material.
#include "standard.glsl"

void main() {
  StandardInput s = standard_input();
  vec4 color = standard_alpha_discard(s.base_color);
  color = standard_lighting(s, color);
  out_color = standard_post_lighting(color, s.world_position);
}
