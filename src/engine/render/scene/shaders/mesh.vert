#version 450
// The standard mesh vertex stage: world position, normal and the attributes for the fragment.
#include "mesh_view.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv0;
layout(location = 3) in vec2 uv1;
layout(location = 5) in vec4 color;

layout(location = 0) out vec3 out_world_position;
layout(location = 1) out vec3 out_world_normal;
layout(location = 2) out vec2 out_uv0;
layout(location = 3) out vec2 out_uv1;
layout(location = 4) out vec4 out_color;
layout(location = 5) flat out uint out_mesh_flags;

void main() {
  MeshInstance inst = instances[gl_InstanceIndex];
  vec4 world = inst.world_from_local * vec4(position, 1.0);
  out_world_position = world.xyz;
  out_world_normal = instance_normal_matrix(inst) * normal;
  out_uv0 = uv0;
  out_uv1 = uv1;
  out_color = color;
  out_mesh_flags = inst.info.x;
  gl_Position = view.clip_from_world * world;
}
