#version 450
// Ground shadow, second pass: the blend multiplies the colour by the marked alpha and sets it back to 1.
#include "engine/render/scene/shaders/standard.glsl"

void main() {
  out_color = vec4(0.0, 0.0, 0.0, 1.0);
}
