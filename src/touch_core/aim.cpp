/*
 * Turns a drag into a ground point, the marks drawn there and their opacity. An Aiming carries a
 * shape's numbers as a, b and c; aim_target makes a GroundAim from it, and aim_mark_meshes builds
 * the meshes from that result's target or direction. step_aim_ping stands apart: its memory lives
 * in the caller's AimPing, and it compares each call with earlier ones. Shapes count in tiles,
 * ground points in units of 100 to a tile.
 */
#include "touch_core/aim.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::touch {
namespace {

struct ShapeRow {
  std::uint16_t skill;
  AimShape shape;
};
constexpr std::array<ShapeRow, 13> kShapes{{{5, {1, 1.0f, 6.0f, 8.0f}},
                                            {6, {3, 8.0f, 0.0f, 8.0f}},
                                            {8, {0, 1.5f, 1.5f, 4.0f}},
                                            {12, {0, 1.5f, 1.5f, 8.0f}},
                                            {13, {1, 2.5f, 3.0f, 8.0f}},
                                            {24, {0, 1.0f, 4.5f, 7.0f}},
                                            {38, {1, 1.5f, 6.0f, 8.0f}},
                                            {39, {1, 1.5f, 6.0f, 8.0f}},
                                            {52, {0, 1.1f, 1.2f, 8.0f}},
                                            {55, {0, 1.5f, 2.0f, 2.0f}},
                                            {56, {0, 1.0f, 6.0f, 6.0f}},
                                            {65, {0, 1.5f, 1.5f, 12.0f}},
                                            {78, {0, 2.0f, 3.0f, 6.0f}}}};

}  // namespace

// The table is searched first, so a listed skill keeps its row whatever the other arguments say.
// The fallback puts the reach into first, because kind 2 is read from there.
AimShape skill_aim_shape(std::uint16_t skill, bool known, std::uint32_t reach, bool used_on_target) {
  for (const ShapeRow& r : kShapes)
    if (r.skill == skill) return r.shape;
  if (known && reach != 0 && used_on_target) return {2, static_cast<float>(reach), 0.0f, 0.0f};
  return {};
}

// floor keeps negative coordinates in their own tile: -30 gives tile -1 and centre -50, where a
// cast to int would give 50.
glm::vec2 tile_centre(glm::vec2 p) {
  return {(std::floor(p.x / 100.0f) + 0.5f) * 100.0f, (std::floor(p.y / 100.0f) + 0.5f) * 100.0f};
}

GroundAim aim_target(const Aiming& aim, glm::vec2 hero, glm::vec2 direction, float drag, float h) {
  // A drag of a fifth of the screen height, and at least 60 px, counts as full: at h 400 a 40 px
  // drag gives 0.5.
  const float f = std::min(drag / std::max(0.2f * h, 60.0f), 1.0f);
  GroundAim out;
  out.direction = direction;
  switch (aim.kind) {
    case 0: out.length = aim.c; break;
    case 2: out.length = aim.a; break;
    // Skill 5 has b 6, so a full drag reaches 4.5 tiles and a half drag 2.25. The max stops a
    // small b from pointing behind the hero.
    case 1: out.length = std::max(aim.b - 1.5f, 0.0f) * f; break;
    default: out.length = std::max(aim.a - 1.0f, 0.0f) * f; break;
  }
  out.target = hero + direction * out.length * 100.0f;
  // Only the target snaps to a tile; length keeps its value from before the snap.
  if (aim.kind == 1 || aim.kind == 3) out.target = tile_centre(out.target);
  return out;
}

std::array<GroundMesh, 4> aim_mark_meshes(const Aiming& aim, const GroundAim& at, glm::vec2 hero, const HeightAt& height) {
  std::array<GroundMesh, 4> m;
  for (std::size_t i = 0; i < m.size(); ++i) m[i].lift = kAimMarkLift[i];
  std::vector<glm::vec2> ring;
  if (aim.kind == 3) {
    ring_points(ring, 36, at.target, 80.0f);
    ground_fan(m[0], ring, height);
    ground_ribbon(m[1], ring, height, 0.035f);
    std::vector<glm::vec2> inner;
    ring_points(inner, 36, at.target, 0.55f * 80.0f);
    ground_ribbon(m[1], inner, height, 0.0245f);
    ground_ribbon(m[2], ring, height, 0.2f);
    ring_points(ring, 72, hero, aim.a * 100.0f);
    ground_fan(m[3], ring, height);
    return m;
  }
  float x = aim.c, y = aim.b, s = aim.a;
  if (aim.kind == 2) x = aim.a, y = 0.2f, s = 0.2f;
  // Directed marks start from the centre of the hero's tile, so they stay put while the hero moves
  // within it.
  const glm::vec2 g = at.direction, side(-g.y, g.x), start = tile_centre(hero);
  const auto at_ground = [&](float along, float across) { return start + (along * g + across * side) * 100.0f; };
  const glm::vec2 near_plus = at_ground(0.99f, s), near_minus = at_ground(0.99f, -s);
  // A wide shape becomes a fan, a narrow one an arrow: skill 5 has 6 / 8 = 0.75, skill 12 has 1.5
  // / 8 = 0.19.
  if (y / x > 0.3f) {
    const float half = std::atan2(y, x);
    std::vector<glm::vec2> list{near_plus};
    for (int k = 0; k <= 24; ++k) {
      const float t = half - 2.0f * half * static_cast<float>(k) / 24.0f;
      list.push_back(at_ground(x * std::cos(t), x * std::sin(t)));
    }
    list.push_back(near_minus);
    ground_fan(m[0], list, height);
    ground_ribbon(m[1], list, height, 0.035f);
    ground_ribbon(m[2], list, height, 0.2f);
    return m;
  }
  const float head = std::min(0.4f * x, 1.0f);
  const glm::vec2 e_plus = at_ground(x - head, y), e_minus = at_ground(x - head, -y);
  const glm::vec2 b_plus = at_ground(x - head, y + 0.4f), b_minus = at_ground(x - head, -(y + 0.4f));
  const glm::vec2 tip = at_ground(x, 0.0f);
  subdivide_triangle(m[0], {near_plus, e_plus, e_minus}, height);
  subdivide_triangle(m[0], {near_plus, e_minus, near_minus}, height);
  subdivide_triangle(m[0], {b_plus, tip, b_minus}, height);
  const std::array<glm::vec2, 8> border{near_plus, e_plus, b_plus, tip, b_minus, e_minus, near_minus, near_plus};
  ground_ribbon(m[1], border, height, 0.035f);
  ground_ribbon(m[2], border, height, 0.2f);
  return m;
}

AimPingFrame step_aim_ping(AimPing& p, std::uint64_t id, std::optional<double> last_cast, glm::vec2 point, glm::vec2 dir,
                           float now) {
  AimPingFrame out;
  // A new aim takes the cast already on record as its baseline, so only a later change pings.
  if (p.aim_id != id) {
    p = AimPing{};
    p.aim_id = id;
    p.cast_seen = last_cast.has_value();
    p.cast_time = last_cast.value_or(0.0);
    p.last_point = point;
    p.last_dir = dir;
    p.has_dir = true;
  }
  if (last_cast.has_value() != p.cast_seen || (last_cast && *last_cast != p.cast_time)) {
    p.cast_seen = last_cast.has_value();
    p.cast_time = last_cast.value_or(0.0);
    p.pinged = p.fading = true;
    p.fade_from = now;
    out.pinged_now = true;
  }
  // last_dir moves only when the turn passes 15 degrees, so slow turns add up: two of 10 degrees
  // the same way trigger it. The clamp keeps rounding from giving acos a value outside its domain.
  if (p.has_dir && std::acos(std::clamp(glm::dot(p.last_dir, dir), -1.0f, 1.0f)) > 15.0f * 3.14159265f / 180.0f) {
    p.last_dir = dir;
    p.fade_from = now;
  }
  if (glm::distance(point, p.last_point) > 1.0f) {
    p.moved = true;
    p.moved_at = now;
  }
  p.last_point = point;
  if (p.pinged) {
    // After a cast at 10.0 the marks are at half by 10.2 and gone by 10.4, unless a turn or
    // another cast moves fade_from.
    out.alpha = p.fading ? std::clamp(1.0f - (now - p.fade_from) / 0.4f, 0.0f, 1.0f) : 0.0f;
    out.recent = p.moved && now - p.moved_at < 0.3f;
  }
  return out;
}

}  // namespace orv::touch
