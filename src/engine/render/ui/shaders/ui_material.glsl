// For the fragment shaders of UI materials:
//   #version 450
//   #include "engine/render/ui/shaders/ui_material.glsl"
//   layout(set = 1, binding = 0) uniform texture2D image;
//   layout(set = 1, binding = 1) uniform sampler image_sampler;
//   void main() { out_color = texture(sampler2D(image, image_sampler), in_uv); }
// in_uv runs 0..1 over the node (0,0 at its top-left); in_local is the position from the node's
// centre in physical pixels; the output is straight-alpha colour, blended over what is below.
#ifndef ENGINE_UI_MATERIAL_GLSL
#define ENGINE_UI_MATERIAL_GLSL
#include "ui_view.glsl"

layout(location = 0) in vec2 in_uv;
layout(location = 1) in vec2 in_local;
layout(location = 2) flat in uint in_quad;
layout(location = 0) out vec4 out_color;

// True when the fragment is inside the clip rectangle the node's ancestors set.
bool ui_inside_clip() {
  vec2 p = gl_FragCoord.xy - ui.viewport_origin;
  vec4 clip = quads[in_quad].clip;
  return p.x >= clip.x && p.y >= clip.y && p.x < clip.z && p.y < clip.w;
}

#endif
