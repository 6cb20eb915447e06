#version 450
// The 3D scene's image shown on the interface: its linear colour sRGB-encoded, opaque.
#include "engine/render/ui/shaders/ui_material.glsl"

layout(set = 1, binding = 0) uniform texture2D image;
layout(set = 1, binding = 1) uniform sampler image_sampler;

void main() {
  vec3 c = texture(sampler2D(image, image_sampler), in_uv).rgb;
  vec3 curve = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
  vec3 encoded = mix(curve, 12.92 * c, lessThanEqual(c, vec3(0.0031308)));
  out_color = vec4(encoded, 1.0);
}
