#version 450
// A UI material: the image's colour, sRGB-encoded, opaque.
#include "engine/render/ui/shaders/ui_material.glsl"

layout(set = 1, binding = 0) uniform texture2D image;
layout(set = 1, binding = 1) uniform sampler image_sampler;

void main() {
  vec3 c = texture(sampler2D(image, image_sampler), in_uv).rgb;
  vec3 encoded = mix(12.92 * c, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
  out_color = vec4(encoded, 1.0);
}
