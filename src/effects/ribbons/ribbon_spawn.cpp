/*
 * Spawns flares that circle a centre, and keeps ribbon heads on points that move. Both spawners
 * start from one shared circling joint, fill in its motion params and push it into the scene. The
 * following code looks up an entry's point, moves the ribbon's head there and reports whether the
 * entry should go on. JointsById makes many such lookups cheap; it refers to the joint vector, so
 * that vector must not be changed while the index is in use.
 */
#include "effects/ribbons/ribbon_spawn.hpp"

#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::effects {
namespace {

// The point number as the caller's map keys it: saturating, not a number gives 0.
std::int32_t follow_point_key(float v) {
  if (std::isnan(v)) return 0;
  // Converting a float outside the integer's range is undefined, so both ends are caught before
  // the cast.
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

Joint circling_flare(glm::vec3 centre, glm::vec3 colour) {
  Joint j;
  j.kind = JointKind::Circling;
  j.texture = "Effect/Flare.OZJ";
  j.colour = colour;
  j.direction = {0.0f, 0.0f, 1.0f};
  j.params[0] = centre.x;
  j.params[1] = centre.y;
  j.params[2] = centre.z;
  return j;
}

}  // namespace

void spawn_glow_sprite(glm::vec3 centre, glm::vec3 colour, Scene& scene) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  Joint j = circling_flare(centre, colour);
  // radius, growth, phase, turn factor, turn sign, rise speed, risen, width growth, head size change
  const float shape[] = {40.0f, 0.0f, 300.0f * u1 - 150.0f, 1.0f, -1.0f, 4.0f * u2 + 1.0f, 0.0f, 0.0f, -0.002f};
  // Slots 0 to 2 already hold the centre, so the shape values start at 3, in the order
  // ribbon_circling reads them.
  for (std::size_t i = 0; i < std::size(shape); ++i) j.params[3 + i] = shape[i];
  j.head_texture = "Effect/Flare.OZJ";
  j.max_points = 0;
  j.head_colour = colour;
  // The floor gives sizes in steps of 0.01 from 0.19: a draw of 0.5 gives 0.22.
  j.head_size = 0.19f + 0.01f * std::floor(6.0f * u3);
  j.head_mode = 0;
  j.width = 10.0f;
  j.life = 60;
  j.head = glm::vec3(0.0f);
  push_joint(scene, std::move(j));
}

void push_flare_particle(glm::vec3 centre, glm::vec3 colour, Scene& scene, bool strong, float turn) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  Joint j = circling_flare(centre, colour);
  // With a draw of 0.4 a strong flare rises 3.3 a tick and a weak one 0.6.
  const float rise = strong ? (2.5f * u2 + 2.0f) * 1.1f : 1.5f * u2;
  const float shape[] = {40.0f, strong ? 0.1f : 0.0f, 500.0f * u1 - 250.0f, strong ? 2.0f : 1.0f, turn, rise, 0.0f,
                         strong ? 0.2f : 0.0f, 0.0f};
  for (std::size_t i = 0; i < std::size(shape); ++i) j.params[3 + i] = shape[i];
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 20;
  j.head_mode = 2;
  j.width = strong ? 20.0f : 10.0f;
  j.life = strong ? 50 : 100;
  j.head = centre;
  j.colour_mode = strong ? 3 : 0;
  push_joint(scene, std::move(j));
}

bool keep_joint_following(const HeadFollow& entry, const HeadFollowPoints& points, Scene& scene, std::uint32_t now) {
  const auto found = points.find({entry.owner, follow_point_key(entry.point)});
  if (found == points.end()) return false;
  move_joint_head(scene.joints, entry.ribbon, found->second);
  // A start tick later than `now` counts as no time passed, since the unsigned difference would
  // otherwise wrap and end the entry at once.
  const std::uint32_t passed = now > entry.start_tick ? now - entry.start_tick : 0;
  return passed < 8;
}

JointsById::JointsById(std::vector<Joint>& joints) : joints_(&joints) {
  ids_.reserve(joints.size());
  for (const Joint& j : joints) ids_.push_back(j.id);
  // With ids in order, a position in ids_ is also the position in the vector and no table is
  // needed. Otherwise the table keeps the first joint of a repeated id, as emplace does not
  // overwrite.
  in_order_ = std::ranges::is_sorted(ids_);
  if (in_order_) return;
  ids_.clear();
  table_.reserve(joints.size());
  for (Joint& j : joints) table_.emplace(j.id, &j);
}

Joint* JointsById::find(std::uint32_t id) const {
  if (!in_order_) {
    const auto it = table_.find(id);
    return it != table_.end() ? it->second : nullptr;
  }
  // On from the last lookup in growing strides, then a search between the last two; from the
  // start when the id lies before it.
  auto from = ids_.begin();
  auto to = ids_.end();
  // With ids 0 to 99 and the last lookup at 0, a search for 20 strides to 1, 3, 7 and 15, sees
  // that 31 is too far, and searches only 15 to 31.
  if (next_ < ids_.size() && ids_[next_] <= id) {
    std::size_t low = next_;
    std::size_t stride = 1;
    while (low + stride < ids_.size() && ids_[low + stride] < id) {
      low += stride;
      stride *= 2;
    }
    from = ids_.begin() + static_cast<std::ptrdiff_t>(low);
    to = ids_.begin() + static_cast<std::ptrdiff_t>(std::min(low + stride + 1, ids_.size()));
  }
  const auto it = std::lower_bound(from, to, id);
  // The place is kept even after a miss, so lookups in rising order stay short. After a miss past
  // the last id, the next search covers the whole list.
  next_ = static_cast<std::size_t>(it - ids_.begin());
  if (it == ids_.end() || *it != id) return nullptr;
  return &(*joints_)[next_];
}

JointsById joints_by_id(std::vector<Joint>& joints) { return JointsById(joints); }

bool keep_joint_following(const HeadFollow& entry, const HeadFollowPoints& points, const JointsById& joints,
                          std::uint32_t now) {
  const auto found = points.find({entry.owner, follow_point_key(entry.point)});
  if (found == points.end()) return false;
  // A ribbon that is not in the list is passed over; the entry still lasts until its eight ticks
  // are up or its point is gone.
  if (Joint* j = joints.find(entry.ribbon)) move_joint_head(*j, found->second);
  const std::uint32_t passed = now > entry.start_tick ? now - entry.start_tick : 0;
  return passed < 8;
}

}  // namespace orv::effects
