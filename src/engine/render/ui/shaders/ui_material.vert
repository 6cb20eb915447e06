#version 450
// A UI material's quad: as the UI pass places it, with uv running 0..1 over the node.
#include "ui_view.glsl"

layout(location = 0) out vec2 out_uv;
layout(location = 1) out vec2 out_local;
layout(location = 2) flat out uint out_quad;

const vec2 kCorners[6] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));

void main() {
  UiQuad q = quads[gl_InstanceIndex];
  vec2 c = kCorners[gl_VertexIndex];
  vec2 p = q.centre + q.axis_x * c.x + q.axis_y * c.y;
  out_uv = c * 0.5 + 0.5;
  out_local = c * q.size * 0.5;
  out_quad = uint(gl_InstanceIndex);
  gl_Position = vec4(p.x / ui.viewport_size.x * 2.0 - 1.0, 1.0 - p.y / ui.viewport_size.y * 2.0, 0.0, 1.0);
}
