#version 450
// A custom vertex stage: lifts the mesh by p.w and passes the second texture coordinates on.
#include "engine/render/scene/shaders/mesh_view.glsl"

layout(location = 0) in vec3 position;
layout(location = 3) in vec2 uv1;
layout(location = 0) out vec2 out_uv1;

layout(std140, set = 1, binding = 0) uniform P { vec4 p; };

void main() {
  vec3 lifted = position + vec3(0.0, p.w, 0.0);
  out_uv1 = uv1;
  gl_Position = view.clip_from_world * (instances[gl_InstanceIndex].world_from_local * vec4(lifted, 1.0));
}
