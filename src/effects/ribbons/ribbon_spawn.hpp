#pragma once
// The ribbon helpers other effect systems call: a drifting glow circling a point, a circling
// flare trail, and the step that keeps a ribbon's head on a moving point for a few ticks.
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::effects {

// Appends a circling glow of one head sprite (no body) around `centre`. Draws three values.
void spawn_glow_sprite(glm::vec3 centre, glm::vec3 colour, Scene& scene);

// Appends a circling flare trail of 20 points without a head sprite; `turn` (1 or -1) is the
// sense it circles in. Draws two values.
void push_flare_particle(glm::vec3 centre, glm::vec3 colour, Scene& scene, bool strong, float turn);

// A ribbon whose head follows one point of an owner for a while.
struct HeadFollow {
  std::uint64_t owner = 0;
  float point = 0.0f;  // the owner's point number
  std::uint32_t ribbon = 0;
  std::uint32_t start_tick = 0;
};

// The caller's points this frame, by (owner, point number).
using HeadFollowPoints = std::map<std::pair<std::uint64_t, std::int32_t>, glm::vec3>;

// Moves the entry's ribbon head to its point and tells whether to keep the entry: dropped at once
// when its point is missing, kept while fewer than 8 ticks have passed since it started.
bool keep_joint_following(const HeadFollow& entry, const HeadFollowPoints& points, Scene& scene, std::uint32_t now);

// The scene's ribbons by id (the first of an id), so a caller following many ribbons finds each
// without a walk over the whole list; valid until the list changes. The list is in the order of
// its ids (each ribbon is appended with the next id), so a lookup is a binary search over the ids
// alone; a list out of that order is looked up through a table.
class JointsById {
 public:
  explicit JointsById(std::vector<Joint>& joints);
  Joint* find(std::uint32_t id) const;

 private:
  std::vector<Joint>* joints_;
  std::vector<std::uint32_t> ids_;                   // the list's ids in its order, when that is theirs
  std::unordered_map<std::uint32_t, Joint*> table_;  // only for a list out of order
  bool in_order_ = true;
  mutable std::size_t next_ = 0;  // where the last lookup ended: callers mostly ask in rising order
};
JointsById joints_by_id(std::vector<Joint>& joints);
// keep_joint_following over such a lookup.
bool keep_joint_following(const HeadFollow& entry, const HeadFollowPoints& points, const JointsById& joints,
                          std::uint32_t now);

}  // namespace orv::effects
