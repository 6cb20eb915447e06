// Set 0 of every mesh pipeline: the view (camera, fog, lights, time) and the per-draw instances.
// Include this from custom vertex and fragment shaders:
//   #include "engine/render/scene/shaders/mesh_view.glsl"
// Vertex inputs of meshes: location 0 position, 1 normal, 2 uv0, 3 uv1, 5 colour (vec4).
#ifndef ENGINE_MESH_VIEW_GLSL
#define ENGINE_MESH_VIEW_GLSL

struct ViewDirectionalLight {
  vec4 direction;  // towards the light, unit length
  vec4 color;      // rgb: colour x illuminance
};

struct ViewPointLight {
  vec4 position_range;  // xyz position, w range
  vec4 color;           // rgb: colour x intensity
};

layout(std140, set = 0, binding = 0) uniform View {
  mat4 clip_from_world;
  mat4 world_from_view;  // the camera's transform (camera to world)
  mat4 view_from_world;
  mat4 clip_from_view;
  vec4 world_position;   // the camera's position
  vec4 viewport;         // x, y, width, height in physical pixels
  vec4 ambient;          // rgb: colour x brightness
  vec4 fog_color;
  vec4 fog_light_color;
  vec4 fog_params;       // linear start, linear end, density, light exponent
  uvec4 counts;          // directional lights, point lights, fog mode, tone mapping
  vec4 time;             // x: seconds since start (wraps every hour), y: last frame's length
  ViewDirectionalLight directional[4];
  ViewPointLight point[8];
} view;

// Mesh flags of an instance: which attributes the mesh has.
const uint MESH_HAS_NORMALS = 1u;
const uint MESH_HAS_UV0 = 2u;
const uint MESH_HAS_UV1 = 4u;
const uint MESH_HAS_COLORS = 8u;

struct MeshInstance {
  mat4 world_from_local;
  vec4 normal0;  // columns of the normal matrix (inverse transpose of the upper 3x3)
  vec4 normal1;
  vec4 normal2;
  uvec4 info;    // x: mesh flags
};

layout(std430, set = 0, binding = 1) readonly buffer Instances {
  MeshInstance instances[];
};

mat3 instance_normal_matrix(MeshInstance inst) {
  return mat3(inst.normal0.xyz, inst.normal1.xyz, inst.normal2.xyz);
}

#endif
