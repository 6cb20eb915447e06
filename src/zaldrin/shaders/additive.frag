#version 450
// A sparkle sprite: the texture tinted, with no coverage, so with the material's premultiplied
// blend it only adds light to what is below.
#include "engine/render/ui/shaders/ui_material.glsl"

layout(set = 1, binding = 0) uniform Tint {
  vec4 colour;
};
layout(set = 1, binding = 1) uniform texture2D image;
layout(set = 1, binding = 2) uniform sampler image_sampler;

void main() {
  out_color = vec4(texture(sampler2D(image, image_sampler), in_uv).rgb * colour.rgb, 0.0);
}
