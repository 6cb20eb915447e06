/*
 * Simulates a cloth as a grid of particles and writes the result into meshes. A piece is built
 * once from its spec; each frame then needs one begin_cloth_frame, one simulate_cloth_piece per
 * piece with a fresh pose, and the writers, which only read the positions. In a substep, forces
 * and springs set the accelerations, integration moves the free vertices, and three position
 * passes follow: colliders, projection, limits. The first two gather in sums and counts, which
 * must be zero between passes. The first `columns` vertices are the pinned row, moved in a substep
 * by the pose alone.
 */
#include "cloth/cloth.hpp"

#include "engine/render/scene/mesh.hpp"
#include "orv/terrain/terrain.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace orv::cloth {
namespace {

// Stands in for a state of 0, from which xorshift would give 0 forever; from any other state it
// never reaches 0, so the seed enters just at the first draw.
constexpr std::uint32_t kSeed = 0x2545F491u;

float fraction(std::size_t i, std::size_t last) {
  // A grid of one row or column has last 0 and takes 0 here instead of dividing by zero.
  return last == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(last);
}

// How far the middle of a curved cloth stands out: 10 x (2 |t - 0.5|)^2.
float curve(float t) {
  // Zero at the middle and 10 at both edges: t = 0.75 gives e = 0.5 and a result of 2.5.
  const float e = 2.0f * std::fabs(t - 0.5f);
  return 10.0f * e * e;
}

// The rest layout in the model's frame, before scale, rotation and translation.
std::vector<glm::vec3> model_layout(const ClothSpec& spec, glm::vec3 bone) {
  const std::size_t columns = spec.columns;
  const std::size_t rows = spec.rows;
  std::vector<glm::vec3> out;
  out.reserve(columns * rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const float down_t = fraction(row, rows - 1);
    // A tapered cloth has 0.6 of its width at the top and all of it at the hem: width 100 over
    // three rows gives 60, 80 and 100.
    const float w_row = (spec.shape & kTapered) ? spec.width * (0.6f + 0.4f * down_t) : spec.width;
    for (std::size_t column = 0; column < columns; ++column) {
      const float t = fraction(column, columns - 1);
      const float across = -w_row / 2.0f + t * w_row;
      const float depth = (spec.shape & kFlat) ? 0.0f : 20.0f - ((spec.shape & kCurved) ? curve(t) : 0.0f);
      const float down = down_t * spec.length;
      out.emplace_back(bone.x + across, bone.y + depth, bone.z - down);
    }
  }
  return out;
}

glm::vec3 through(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// Applies the gathered corrections to the free vertices and clears them.
void apply_corrections(ClothPiece& piece, std::size_t top) {
  for (std::size_t i = 0; i < piece.positions.size(); ++i) {
    // The mean of the corrections is applied, not their sum, so a vertex touched by many links
    // does not overshoot. Pinned vertices drop theirs, but their sums are cleared like the rest.
    if (i >= top && piece.counts[i] > 0) piece.positions[i] += piece.sums[i] * (1.0f / static_cast<float>(piece.counts[i]));
    piece.sums[i] = glm::vec3(0.0f);
    piece.counts[i] = 0;
  }
}

void count_up(std::uint8_t& count) {
  // Stops at 255: a wrap to 0 would make apply_corrections drop the vertex's corrections.
  if (count < 255) ++count;
}

}  // namespace

float cloth_random(ClothWind& wind) {
  std::uint32_t x = wind.state == 0 ? kSeed : wind.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  wind.state = x;
  return static_cast<float>(x % 10000u) / 10000.0f;
}

ClothFrame begin_cloth_frame(ClothWind& wind, float delta, double elapsed, std::uint16_t map) {
  ClothFrame f;
  // The step reaches 1 at a delta of 0.04 s; a longer frame moves the cloth no further, so a hitch
  // cannot throw it. A delta that is not finite counts as 0.
  f.s = std::clamp(25.0f * (std::isfinite(delta) ? delta : 0.0f), 0.0f, 1.0f);
  f.h = 0.005f * f.s;
  const float r = cloth_random(wind);
  // One frame moves the wind by at most 0.1 x s either way: a draw of 0.75 at s = 1 adds 0.05.
  wind.wind = std::clamp(wind.wind + (r - 0.5f) * 0.2f * f.s, -0.2f, 1.0f);
  f.wind = wind.wind;
  f.pulse = 0.4f + 0.1f * static_cast<float>(std::sin(elapsed));
  const double t_ms = elapsed * 1000.0;
  // The seed holds for 400 ms, then grows by 101; cloth_substep takes it modulo the vertex count.
  // At 1.0 s it is 2 x 101 = 202, which on 25 vertices puts the gust at index 2.
  f.gust_seed = static_cast<std::int64_t>(std::floor(t_ms / 400.0)) * 101;
  f.log_tick = std::floor(t_ms / 5000.0) != std::floor((t_ms - 1000.0 * static_cast<double>(delta)) / 5000.0);
  f.zaldrin = (map >= 18 && map <= 23) || map == 53;
  return f;
}

std::vector<glm::vec3> cloth_rest_layout(const ClothSpec& spec, glm::vec3 bone_position, const glm::mat4& model) {
  std::vector<glm::vec3> points = model_layout(spec, bone_position);
  for (glm::vec3& p : points) p = through(model, p);
  return points;
}

void push_cloth_link(std::vector<ClothLink>& links, std::span<const glm::vec3> layout, float scale_x,
                     std::uint16_t a, std::uint16_t b, bool spring, bool project, bool limit) {
  const float rest = glm::length(layout[a] - layout[b]) * scale_x;
  links.push_back(ClothLink{0.8f * rest, rest, a, b, static_cast<std::uint8_t>(spring),
                            static_cast<std::uint8_t>(project), static_cast<std::uint8_t>(limit)});
}

ClothPiece build_cloth_piece(const ClothSpec& spec, glm::vec3 bone_position, const glm::mat4& model, float scale_x) {
  ClothPiece piece;
  piece.spec = spec;
  const std::size_t columns = spec.columns;
  const std::size_t rows = spec.rows;
  const std::size_t n = columns * rows;
  const std::vector<glm::vec3> layout = model_layout(spec, bone_position);
  // Link ends are stored in 16 bits, so columns x rows may not exceed 65536.
  auto link = [&](std::size_t a, std::size_t b, bool spring, bool project, bool limit) {
    push_cloth_link(piece.links, layout, scale_x, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                    spring, project, limit);
  };
  // A steadily lifted cloth gets the grid's edges alone, without diagonals or limit links, so it
  // can never tear.
  if (spec.gust_mode() == kSteadyLift) {
    for (std::size_t i = 0; i < n; ++i) {
      if (i / columns + 1 < rows) link(i, i + columns, true, false, false);
      if (i % columns + 1 < columns) link(i, i + 1, true, true, false);
    }
  } else {
    for (std::size_t row = 0; row + 1 < rows; ++row) {
      for (std::size_t column = 0; column < columns; ++column) {
        const std::size_t i = row * columns + column;
        // Limit links run from the upper vertex to the lower one and are appended row by row; the
        // limit pass relies on both.
        link(i, i + columns, true, false, true);
        if (column + 1 == columns) continue;
        link(i, i + 1, true, true, false);
        link(i, i + columns + 1, false, true, false);
        // The second diagonal, up and to the right, starts at row 2, so the cells between the
        // first two rows have one diagonal only.
        if (row >= 2) link(i, i + 1 - columns, false, true, false);
      }
    }
    const std::size_t last = rows - 1;
    for (std::size_t column = 0; column + 1 < columns; ++column) {
      const std::size_t i = last * columns + column;
      link(i, i + 1, true, true, false);
      if (last > 1) link(i, i + 1 - columns, false, true, false);
    }
  }
  piece.velocities.assign(n, glm::vec3(0.0f));
  piece.accelerations.assign(n, glm::vec3(0.0f));
  piece.sums.assign(n, glm::vec3(0.0f));
  piece.counts.assign(n, 0);
  // The positions go through the model's whole matrix, while the links keep model-frame lengths
  // times scale_x; the two agree when the model is scaled alike on all axes.
  lay_out_cloth(piece, bone_position, model);
  return piece;
}

void lay_out_cloth(ClothPiece& piece, glm::vec3 bone_position, const glm::mat4& model) {
  piece.positions = cloth_rest_layout(piece.spec, bone_position, model);
  std::fill(piece.velocities.begin(), piece.velocities.end(), glm::vec3(0.0f));
}

glm::vec2 cloth_grid_uv(std::size_t column, std::size_t row, std::size_t columns, std::size_t rows) {
  return {fraction(column, columns - 1), std::min(fraction(row, rows - 1), 0.99f)};
}

engine::Mesh cloth_grid_mesh(std::size_t columns, std::size_t rows) {
  engine::Mesh mesh;
  const std::size_t n = columns * rows;
  mesh.positions.assign(n, glm::vec3(0.0f));
  mesh.normals.assign(n, glm::vec3(0.0f, 0.0f, 1.0f));
  mesh.colors.assign(n, glm::vec4(1.0f));
  mesh.uv0.reserve(n);
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < columns; ++column) mesh.uv0.push_back(cloth_grid_uv(column, row, columns, rows));
  }
  for (std::size_t row = 0; row + 1 < rows; ++row) {
    for (std::size_t column = 0; column + 1 < columns; ++column) {
      const auto i = static_cast<std::uint32_t>(row * columns + column);
      const auto c = static_cast<std::uint32_t>(columns);
      // The two triangles share the diagonal from i to i + c + 1: with 3 columns, cell 0 gives 0,
      // 1, 4 and 0, 4, 3.
      mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + c + 1, i, i + c + 1, i + c});
    }
  }
  return mesh;
}

std::vector<ClothSphere> cloth_colliders_world(std::span<const ClothCollider> colliders,
                                               std::span<const glm::mat4> bones, const glm::mat4& model) {
  std::vector<ClothSphere> out;
  out.reserve(colliders.size());
  for (const ClothCollider& c : colliders) {
    if (c.bone >= bones.size()) continue;
    out.push_back({through(model * bones[static_cast<std::size_t>(c.bone)], glm::vec3(c.c, -c.b, c.a)), c.radius});
  }
  return out;
}

std::vector<glm::vec3> cloth_top_line(const ClothSpec& spec, const glm::mat4& attach_bone, const glm::mat4& model) {
  const glm::mat4 m = model * attach_bone;
  // Must match the top row of model_layout, which is also 0.6 wide when tapered, or the pinned
  // line would hold the first row's links away from their rest lengths.
  const float w0 = (spec.shape & kTapered) ? spec.width * 0.6f : spec.width;
  std::vector<glm::vec3> top;
  top.reserve(spec.columns);
  for (std::size_t i = 0; i < spec.columns; ++i) {
    const float t = fraction(i, spec.columns - 1);
    const float x = -w0 / 2.0f + t * w0 + spec.across_offset;
    const float y = spec.depth_offset - ((spec.shape & kCurved) ? curve(t) : 0.0f);
    const float z = spec.height_offset;
    top.push_back(through(m, glm::vec3(z, -y, x)));
  }
  return top;
}

bool cloth_substep(ClothPiece& piece, const ClothPose& pose, const ClothFrame& frame, ClothWind& wind) {
  const ClothSpec& spec = piece.spec;
  const std::size_t columns = spec.columns;
  const std::size_t n = piece.positions.size();
  if (n == 0 || columns == 0) return false;
  const std::size_t top = std::min(columns, n);
  std::vector<glm::vec3>& x = piece.positions;
  std::vector<glm::vec3>& v = piece.velocities;
  std::vector<glm::vec3>& acc = piece.accelerations;
  // In the random mode each substep draws its own force: base 30, range 20 and a draw of 0.5 give
  // (30 + 10) / 100 = 0.4. The other modes take the frame's wind, which may be negative.
  const std::uint8_t mode = spec.gust_mode();

  // 1-4: forces.
  const float force = mode == kRandomLift
                          ? (static_cast<float>(spec.gust_base) +
                             std::floor(cloth_random(wind) * static_cast<float>(spec.gust_range))) / 100.0f
                          : frame.wind;
  // The remainder is taken twice so that a negative seed also gives an index from 0 to n - 1.
  const auto centre = static_cast<std::size_t>(((frame.gust_seed % static_cast<std::int64_t>(n)) +
                                                static_cast<std::int64_t>(n)) % static_cast<std::int64_t>(n));
  const auto centre_col = static_cast<std::int64_t>(centre % columns);
  const auto centre_row = static_cast<std::int64_t>(centre / columns);
  const float gravity = (spec.motion & kHeavy) ? 4.41f : 2.45f;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < top) {
      acc[i] = glm::vec3(0.0f);
      continue;
    }
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(i % columns) - centre_col) +
                           std::llabs(static_cast<std::int64_t>(i / columns) - centre_row);
    // The gust weakens with the distance d in grid steps: 6 at d 0 and 1, then 5, 4 and 3, and
    // nothing from 5 on.
    const float g = d < 5 ? static_cast<float>(std::min<std::int64_t>(5 - d, 4) + 2) : 0.0f;
    const float lift = mode == kSteadyLift ? (force + 0.1f) * g : mode == kRandomLift ? force * g : 0.0f;
    acc[i] = pose.wind_dir * (force * g) - 0.01f * v[i] + glm::vec3(0.0f, 0.0f, lift - gravity);
  }

  // 5: springs.
  const float k = mode == kSteadyLift ? 3.0f : 1.0f;
  for (const ClothLink& link : piece.links) {
    if (!link.spring) continue;
    const glm::vec3 d = x[link.a] - x[link.b];
    const float len = std::max(glm::length(d), 0.001f);
    // Springs only pull: a link at or under its rest length adds no force, so the cloth can fold.
    // Pinned ends gather force too, but integration starts below them.
    if (len > link.rest + 0.01f) {
      const glm::vec3 f = d * (k * (len - link.rest) / len);
      acc[link.a] -= f;
      acc[link.b] += f;
    }
  }

  // 6-7: pin the top line, integrate the rest.
  for (std::size_t i = 0; i < top && i < pose.top.size(); ++i) x[i] = pose.top[i];
  for (std::size_t i = top; i < n; ++i) {
    v[i] += acc[i] * 400.0f * frame.h;
    x[i] += v[i] * frame.h;
  }

  // 8: colliders push out.
  for (std::size_t i = 0; i < n; ++i) {
    for (const ClothSphere& sphere : pose.colliders) {
      glm::vec3 p = x[i] - sphere.centre;
      const float dist2 = glm::dot(p, p);
      if (dist2 >= sphere.radius * sphere.radius && dist2 >= 1e-4f) continue;  // outside: nothing to do
      float dist = std::sqrt(dist2);
      if (dist < 0.01f) {
        // A vertex at the sphere's centre has no direction to leave by, so it is pushed along x;
        // this also avoids a division by zero.
        p = glm::vec3(0.01f, 0.0f, 0.0f);
        dist = 0.01f;
      }
      if (sphere.radius > dist) {
        piece.sums[i] += p * ((sphere.radius - dist) / dist);
        count_up(piece.counts[i]);
      }
    }
  }
  apply_corrections(piece, top);

  // 9: projection.
  for (const ClothLink& link : piece.links) {
    if (!link.project) continue;
    const glm::vec3 d = x[link.a] - x[link.b];
    const float len = std::max(glm::length(d), 0.001f);
    // Each end takes half of the error: at rest 10 and length 12 both move by 1. Unlike the
    // springs, this also pushes apart links that are too short. Velocities stay as they are.
    const glm::vec3 c = d * (0.5f * (len - link.rest) / len);
    piece.sums[link.a] -= c;
    piece.sums[link.b] += c;
    count_up(piece.counts[link.a]);
    count_up(piece.counts[link.b]);
  }
  apply_corrections(piece, top);

  // 10: limits.
  for (const ClothLink& link : piece.links) {
    if (!link.limit || link.b < top) continue;
    const glm::vec3 d = x[link.b] - x[link.a];
    const float len = std::max(glm::length(d), 0.001f);
    // A link of no length (a model scaled to nothing) cannot tear: it would tear every frame.
    if (link.rest > 0.0f && len > 20.0f * link.rest) return true;
    // Only the lower end moves, and at once instead of through sums; as the links come row by row,
    // the vertex above is already settled. With rest 10 and min 8, a length of 12 is drawn back to
    // 10 and a length of 6 pushed out to 8.
    if (len > link.rest) {
      x[link.b] -= d * ((len - link.rest) / len);
    } else if (len < link.min) {
      x[link.b] -= d * ((len - link.min) / len);
    }
  }
  return false;
}

bool simulate_cloth_piece(ClothPiece& piece, const ClothPose& pose, const ClothFrame& frame, ClothWind& wind) {
  for (int step = 0; step < kClothSubsteps; ++step) {
    // A torn piece stops in the middle of its corrections, so the caller must lay it out anew
    // before showing it.
    if (cloth_substep(piece, pose, frame, wind)) return true;
  }
  return false;
}

void write_cloth_mesh(const ClothPiece& piece, const glm::mat4& inverse, float alpha, float pulse, engine::Mesh& mesh) {
  const std::size_t n = piece.positions.size();
  mesh.positions.resize(n);
  mesh.colors.resize(n);
  const float c = piece.spec.glowing() ? pulse : 1.0f;
  // Additive cloth carries its fade in the colour, since adding black changes nothing; other cloth
  // carries it in the alpha channel.
  const glm::vec4 colour = piece.spec.additive_look() ? glm::vec4(c * alpha, c * alpha, c * alpha, 1.0f)
                                                      : glm::vec4(c, c, c, alpha);
  for (std::size_t i = 0; i < n; ++i) {
    mesh.positions[i] = through(inverse, piece.positions[i]);
    mesh.colors[i] = colour;
  }
}

float ClothGround::at(float x, float y) const {
  if (fixed) return *fixed;
  if (heights.size() == 256u * 256u) return terrain::grid_height_bilinear(heights, x, y);
  return model_height;
}

glm::vec2 cloth_shadow_point(glm::vec3 p, glm::vec3 model_position) {
  // At a rise of 0 the point stays where it is; at a rise of 100 with g = 0, x shifts by 2000 x
  // 100 / -3900, about -51.
  float h = p.z - model_position.z;
  // The projection has a pole at a rise of 4000: rises within one unit of it use 3999.
  if (std::fabs(h - 4000.0f) < 1.0f) h = 3999.0f;
  const float g = p.x - model_position.x;
  return {p.x + (g + 2000.0f) * h / (h - 4000.0f), p.y};
}

void write_cloth_shadow(const ClothPiece& piece, const glm::mat4& inverse, glm::vec3 model_position,
                        const ClothGround& ground, engine::Mesh& mesh) {
  const std::size_t n = piece.positions.size();
  mesh.positions.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 q = cloth_shadow_point(piece.positions[i], model_position);
    // The ground height is read at the shadow point, not under the vertex, so the shadow follows
    // the terrain it falls on.
    mesh.positions[i] = through(inverse, glm::vec3(q, ground.at(q.x, q.y) + 5.0f));
  }
}

void append_cloth_glows(const ClothPiece& piece, float pulse, float alpha, std::vector<ClothGlow>& out) {
  if (!piece.spec.glowing() || alpha < 0.01f) return;
  const std::size_t rows = std::max<std::size_t>(piece.spec.rows, 1);
  const auto columns = static_cast<float>(piece.spec.columns);
  for (std::size_t i = 0; i < piece.positions.size(); ++i) {
    const auto k = static_cast<float>(i / rows);
    out.push_back({piece.positions[i], 0.4f + 0.2f * k, (columns - k) * pulse / 5.0f * alpha});
  }
}

glm::vec3 cloth_hem_offset(const ClothPiece& piece) {
  const std::size_t columns = piece.spec.columns;
  const std::size_t n = piece.positions.size();
  // A piece without one full row gives zero; past this check n - columns cannot go below zero.
  if (columns == 0 || n < columns) return glm::vec3(0.0f);
  glm::vec3 top(0.0f);
  glm::vec3 hem(0.0f);
  for (std::size_t i = 0; i < columns; ++i) {
    top += piece.positions[i];
    hem += piece.positions[n - columns + i];
  }
  return (hem - top) / static_cast<float>(columns);
}

}  // namespace orv::cloth
