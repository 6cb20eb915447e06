#pragma once
// The geometry of the effect batches: camera-facing sprite quads, crossed ribbon strips, rings
// laid on the terrain and open cones, each appended to the vertex lists of its batch. Positions
// are relative to an origin near the hero so the numbers stay small.
#include "effects/draw/joint_link_frames.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/render/scene/mesh.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::effects {

// One batch's lists for one frame: four vertices and six indices a quad. A frame is laid over
// the lists the batch already holds (restart, lay, finish): while it is no longer than they are
// nothing is zeroed or allocated, and the indices, the same for every frame, are written only
// where the lists never held them. Between restart and finish the lists may run past what was
// laid; a fresh geometry's lists always hold exactly that.
struct BatchGeometry {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  std::vector<std::uint32_t> indices;

  // Where the next quads' vertices go, four a quad (their indices are already written).
  struct Room {
    glm::vec3* positions;
    glm::vec2* uvs;
    glm::vec4* colours;
    // Writes a quad at the front of the room and moves past it: its corners, their texture
    // coordinates, and one colour for the first two corners and one for the last two.
    void put(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv, glm::vec4 first, glm::vec4 last) {
      std::copy(p.begin(), p.end(), positions);
      std::copy(uv.begin(), uv.end(), uvs);
      colours[0] = first;
      colours[1] = first;
      colours[2] = last;
      colours[3] = last;
      positions += 4;
      uvs += 4;
      colours += 4;
    }
  };
  Room take(std::size_t quads);
  void quad(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv, const std::array<glm::vec4, 4>& c);
  std::size_t quads() const { return laid_ / 4; }
  bool empty() const { return laid_ == 0; }
  // The next frame is laid from the start, over the lists' old contents.
  void restart() { laid_ = 0; }
  // Cuts the lists to what was laid since the restart.
  void finish();
  // Finishes and hands the lists to the mesh (its normals and second coordinates dropped); the
  // mesh's old lists come back as room for the next frame.
  void hand_to(engine::Mesh& mesh);
  // Takes back the lists handed to the mesh, to lay the next frame over them; the mesh holds
  // this geometry's room meanwhile and must be handed lists (or emptied) before it is drawn.
  void take_back(engine::Mesh& mesh);

 private:
  void swap_lists(engine::Mesh& mesh);
  // Whether the mesh's indices are the ones handed last, and so still the quads' pattern.
  bool holds_handed(const engine::Mesh& mesh) const;

  std::size_t laid_ = 0;     // vertices laid since the restart
  std::size_t indexed_ = 0;  // quads whose indices the list holds
  const std::uint32_t* handed_ = nullptr;  // the indices handed last, and their quads
  std::size_t handed_quads_ = 0;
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
inline glm::vec4 batch_colour(glm::vec3 c, std::uint8_t mode) {
  if (mode == 1) return {1.0f, 1.0f, 1.0f, std::clamp(std::max({c.r, c.g, c.b}), 0.0f, 1.0f)};
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1.0f};
}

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
