#version 450
// Sprites: one instance per sprite, six vertices each. The instance's matrix places the unit
// square (size and anchor included); normal0 holds the uv rectangle (u0, v0, u1, v1: left, top,
// right, bottom) and normal1 the colour.
#include "mesh_view.glsl"

layout(location = 0) out vec2 out_uv;
layout(location = 1) out vec4 out_color;

const vec2 kCorners[6] = vec2[](vec2(-0.5, 0.5), vec2(-0.5, -0.5), vec2(0.5, -0.5),
                                vec2(-0.5, 0.5), vec2(0.5, -0.5), vec2(0.5, 0.5));

void main() {
  MeshInstance s = instances[gl_InstanceIndex];
  vec2 c = kCorners[gl_VertexIndex];
  out_uv = vec2(mix(s.normal0.x, s.normal0.z, c.x + 0.5), mix(s.normal0.w, s.normal0.y, c.y + 0.5));
  out_color = s.normal1;
  gl_Position = view.clip_from_world * (s.world_from_local * vec4(c, 0.0, 1.0));
}
