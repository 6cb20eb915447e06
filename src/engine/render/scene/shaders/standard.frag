#version 450
// The standard material. Its pipeline names the material's flags and alpha mode (constant 0) and
// the camera's fog and tone mapping (constant 1), see standard.glsl; a pipeline that does not
// leaves them at 0.
layout(constant_id = 0) const uint STANDARD_PIPELINE_KEY = 0u;
layout(constant_id = 1) const uint STANDARD_VIEW_KEY = 0u;
#define STANDARD_HAS_PIPELINE_KEY 1
#include "standard.glsl"

void main() {
  StandardInput s = standard_input();
  vec4 color = standard_alpha_discard(s.base_color);
  color = standard_lighting(s, color);
  out_color = standard_post_lighting(color, s.world_position);
}
