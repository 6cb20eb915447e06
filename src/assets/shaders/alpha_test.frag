#version 450
// Map objects whose textures cut their alpha: a hard cut at 0.25, the rest unlit and blended.
#include "engine/render/scene/shaders/standard.glsl"

void main() {
  StandardInput s = standard_input();
  if (s.base_color.a <= 0.25) discard;
  out_color = standard_post_lighting(s.base_color, s.world_position);
}
