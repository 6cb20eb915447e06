#pragma once
// The geometry of the effect batches: camera-facing sprite quads, crossed ribbon strips, rings
// laid on the terrain and open cones, each appended to the vertex lists of its batch. Positions
// are relative to an origin near the hero so the numbers stay small.
#include "effects/draw/joint_link_frames.hpp"
#include "effects/machinery/scene.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::effects {

// One batch's lists for one frame: four vertices and six indices a quad.
struct BatchGeometry {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  std::vector<std::uint32_t> indices;

  void quad(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv, const std::array<glm::vec4, 4>& c);
  std::size_t quads() const { return positions.size() / 4; }
  bool empty() const { return positions.empty(); }
  void clear();
};

// A rectangle of texture coordinates.
struct UvRect {
  float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
};

// The part of the texture a sprite shows now, and the size of that part in texels.
struct SpriteFrame {
  UvRect rect;
  glm::vec2 texels{64.0f};
};
SpriteFrame sprite_frame(const Sprite& sprite, glm::vec2 tex_size);

// The sprite's opacity from its fades and floating.
float sprite_alpha(const Sprite& sprite);

// A record colour as a vertex colour: mode 1 (multiply on the inverted texture) carries the
// strength in alpha over white; every other mode the clamped colour with alpha 1.
glm::vec4 batch_colour(glm::vec3 colour, std::uint8_t mode);

// A quad facing the camera at `point` (relative to the origin); `right` and `up` are the
// camera's axes in the records' frame.
void push_sprite_quad(BatchGeometry& out, const Sprite& sprite, glm::vec3 point, glm::vec3 right, glm::vec3 up);

// The ribbon's strips (one quad per segment, two crossed ones unless flat), every tail point
// moved by `offset`; `scroll_t` is the texture's scroll phase (0..1).
void push_ribbon(BatchGeometry& out, const Joint& joint, glm::vec3 offset, float scroll_t);

// The texture coordinate along a link's band: u at its first cross-section and the change from
// one section to the next.
struct LinkTexture {
  float first = 0.0f;
  float step = 0.125f;
};

// One straight link of a ribbon from `a` to `b` as a band: nine cross-sections at tenths of the
// link, and for each of the eight neighbouring pairs a quad across the side vectors and one across
// the up vectors; u as `along` gives it, v across the band. `scratch` is reused.
void push_joint_link(BatchGeometry& out, glm::vec3 a, glm::vec3 b, float width, glm::vec4 colour, LinkTexture along,
                     std::vector<LinkFrame>& scratch);

// An 8 x 8 grid laid on the terrain 4 units above the ground.
void push_ground_ring(BatchGeometry& out, const GroundRing& ring, std::span<const float> heights, glm::vec3 origin);

// Twelve quads around the centre, white at the bottom circle and black at the top one.
void push_band(BatchGeometry& out, const Band& band, glm::vec3 origin);

// The texture scroll phase of a ribbon at the elapsed time: the fraction of the current second.
float scroll_phase(double elapsed_seconds);

}  // namespace orv::effects
