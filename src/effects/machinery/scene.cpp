/*
 * Appends records to the scene's lists and recycles ribbon tail buffers. spare_tail stores a
 * finished ribbon's buffer and push_joint hands it to a new ribbon, which saves an allocation.
 * intern_path supplies the lasting text that the records' string views need.
 */
#include "effects/machinery/scene.hpp"

#include <memory>
#include <mutex>
#include <unordered_set>

namespace orv::effects {

bool push_sprite(Scene& scene, Sprite sprite) {
  if (scene.sprites.size() >= kMostSprites) return false;
  scene.sprites.push_back(std::move(sprite));
  return true;
}

std::uint32_t take_joint_id(Scene& scene) { return ++scene.next_joint_id; }

void spare_tail(Scene& scene, TailPoints& tail) {
  if (tail.room() == 0 || scene.spare_tails.size() >= kMostSpareTails) return;
  scene.spare_tails.push_back(tail.release());
}

std::uint32_t push_joint(Scene& scene, Joint joint) {
  if (joint.max_points > 0 && joint.tail.empty() && joint.tail.room() == 0 && !scene.spare_tails.empty()) {
    // One of the last few that is big enough, else the last.
    std::vector<std::vector<TailPoint>>& spare = scene.spare_tails;
    // A cap of 200 asks only for 64 slots; the tail grows later if it needs more.
    const std::size_t want = std::min<std::uint64_t>(joint.max_points, TailPoints::kRoomAtOnce);
    std::size_t pick = spare.size() - 1;
    for (std::size_t k = spare.size(); k-- > 0 && spare.size() - k <= 4;) {
      if (spare[k].size() >= want) {
        pick = k;
        break;
      }
    }
    joint.tail.adopt(std::move(spare[pick]));
    // Moves the last buffer into the gap so pop_back can drop the end; the test avoids moving a
    // vector onto itself.
    if (pick != spare.size() - 1) spare[pick] = std::move(spare.back());
    scene.spare_tails.pop_back();
  }
  joint.id = take_joint_id(scene);
  scene.joints.push_back(std::move(joint));
  return scene.joints.back().id;
}

std::string_view intern_path(std::string_view path) {
  static std::mutex lock;
  static std::unordered_set<std::string>* paths = new std::unordered_set<std::string>();  // kept for the run: records point into it
  std::lock_guard guard(lock);
  // The set's elements stay put when it rehashes, so views handed out earlier remain valid.
  return *paths->emplace(path).first;
}

Sprite one_tick_glow(Anchor anchor, std::string_view texture, float size, glm::vec3 colour, float angle) {
  Sprite s;
  s.anchor = anchor;
  s.texture = texture;
  s.life = 1;
  s.size = size;
  s.colour = colour;
  s.angle = angle;
  return s;
}

}  // namespace orv::effects
