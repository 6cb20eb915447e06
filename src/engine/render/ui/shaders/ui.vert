#version 450
// One quad per instance (six vertices), placed in the viewport. The quad's own values go to the
// fragment stage flat: read once per vertex here rather than once per pixel there.
#include "ui_view.glsl"

layout(location = 0) out vec2 out_local;
layout(location = 1) out vec2 out_uv;
layout(location = 2) flat out uvec2 out_flags_gradient;
layout(location = 3) flat out vec4 out_clip;
layout(location = 4) flat out vec4 out_color;
layout(location = 5) flat out vec4 out_radius;
layout(location = 6) flat out vec4 out_border;
layout(location = 7) flat out vec2 out_size;

const vec2 kCorners[6] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));

void main() {
  UiQuad q = quads[gl_InstanceIndex];
  vec2 c = kCorners[gl_VertexIndex];
  vec2 p = q.centre + q.axis_x * c.x + q.axis_y * c.y;
  out_local = c * q.size * 0.5;
  out_uv = mix(q.uv.xy, q.uv.zw, c * 0.5 + 0.5);
  out_flags_gradient = uvec2(q.flags, q.gradient);
  out_clip = q.clip;
  out_color = q.color;
  out_radius = q.radius;
  out_border = q.border;
  out_size = q.size;
  gl_Position = vec4(p.x / ui.viewport_size.x * 2.0 - 1.0, 1.0 - p.y / ui.viewport_size.y * 2.0, 0.0, 1.0);
}
