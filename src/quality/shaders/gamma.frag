#version 450
// The 3D scene's image shown on the interface, opaque. Sampling the sRGB image gives the scene's
// linear colour, and the window's sRGB target encodes it once on the way out: encoding it here as
// well would show a washed-out scene whenever the 3D runs below the screen's resolution.
#include "engine/render/ui/shaders/ui_material.glsl"

layout(set = 1, binding = 0) uniform texture2D image;
layout(set = 1, binding = 1) uniform sampler image_sampler;

void main() {
  out_color = vec4(texture(sampler2D(image, image_sampler), in_uv).rgb, 1.0);
}
