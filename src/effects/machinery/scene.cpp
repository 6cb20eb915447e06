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

std::uint32_t push_joint(Scene& scene, Joint joint) {
  joint.id = take_joint_id(scene);
  scene.joints.push_back(std::move(joint));
  return scene.joints.back().id;
}

std::string_view intern_path(std::string_view path) {
  static std::mutex lock;
  static std::unordered_set<std::string>* paths = new std::unordered_set<std::string>();  // kept for the run: records point into it
  std::lock_guard guard(lock);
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
