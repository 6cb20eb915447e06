#version 450
layout(set = 0, binding = 0) uniform sampler2D image;
layout(push_constant) uniform Push { float lod; } push;
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 out_color;

void main() { out_color = textureLod(image, v_uv, push.lod); }
