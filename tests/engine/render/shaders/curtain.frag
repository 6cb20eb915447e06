#version 450
// Adds p.rgb x uv1.x x q.x to what is behind (alpha 0: the additive form).
layout(location = 0) in vec2 in_uv1;
layout(location = 0) out vec4 out_color;

layout(std140, set = 1, binding = 0) uniform P { vec4 p; };
layout(std140, set = 1, binding = 1) uniform Q { vec4 q; };

void main() {
  out_color = vec4(p.rgb * in_uv1.x * q.x, 0.0);
}
