// Set 0 of UI pipelines: the camera's quads, gradients and gradient stops (engine/ui/ui_draw.hpp),
// and the viewport (push constants). Quad positions are physical pixels from the viewport's
// top-left, y down.
#ifndef ENGINE_UI_VIEW_GLSL
#define ENGINE_UI_VIEW_GLSL

struct UiQuad {
  vec2 centre;
  vec2 axis_x;
  vec2 axis_y;
  vec2 size;
  vec4 uv;
  vec4 color;
  vec4 radius;
  vec4 border;
  vec4 clip;
  uint flags;
  uint gradient;
  uint reserved0;
  uint reserved1;
};

struct UiGradient {
  uint kind;
  uint color_space;
  uint first_stop;
  uint stop_count;
  vec2 point;
  vec2 extent;
};

struct UiGradientStop {
  vec4 color;
  float t;
  float hint;
  float reserved0;
  float reserved1;
};

layout(std430, set = 0, binding = 0) readonly buffer UiQuads { UiQuad quads[]; };
layout(std430, set = 0, binding = 1) readonly buffer UiGradients { UiGradient gradients[]; };
layout(std430, set = 0, binding = 2) readonly buffer UiStops { UiGradientStop stops[]; };

layout(push_constant) uniform UiPush {
  vec2 viewport_origin;  // physical pixels in the target
  vec2 viewport_size;
} ui;

#endif
