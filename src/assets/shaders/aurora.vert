#version 450
// Aurora curtains: the strip is folded sideways by three travelling waves (a long slow fold, a
// shorter one running the other way, and one that grows toward the top).
#include "engine/render/scene/shaders/mesh_view.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv0;  // distance along the curtain, height above its fringe
layout(location = 3) in vec2 uv1;  // 0..1 along, 0..1 up

layout(location = 0) out vec3 out_world_position;
layout(location = 1) out vec3 out_world_normal;
layout(location = 2) out vec2 out_uv0;
layout(location = 3) out vec2 out_uv1;

layout(std140, set = 1, binding = 0) uniform P { vec4 p; };  // hue, time scale, mote share, brightness

void main() {
  MeshInstance inst = instances[gl_InstanceIndex];
  float t = view.time.x * p.y;
  float s = uv0.x;
  vec3 amp = vec3(120.0, 30.0 * (0.6 + 0.4 * uv1.y), 90.0 * uv1.y);
  vec3 k = vec3(0.0042, 0.011, 0.0026);
  vec3 ph = s * k + vec3(-0.21, 0.33, 0.12) * t;
  float f = dot(amp, sin(ph));
  float df = dot(amp * k, cos(ph));
  vec2 n = normal.xy;
  vec2 along = vec2(n.y, -n.x);
  vec3 local = vec3(position.xy + n * f, position.z);
  vec4 world = inst.world_from_local * vec4(local, 1.0);
  vec2 folded = n - along * df;
  float len = length(folded);
  vec2 bent = len > 0.0 ? folded / len : vec2(0.0);
  out_world_position = world.xyz;
  out_world_normal = instance_normal_matrix(inst) * vec3(bent, 0.0);
  out_uv0 = uv0;
  out_uv1 = uv1;
  gl_Position = view.clip_from_world * world;
}
