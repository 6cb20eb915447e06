#version 450
// Multiplies the colour by the marked alpha (the pipeline's blend does it) and restores alpha.
#include "engine/render/scene/shaders/standard.glsl"

void main() {
  out_color = vec4(0.0, 0.0, 0.0, 1.0);
}
