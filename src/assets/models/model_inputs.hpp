#pragma once
// What the per-frame model systems read from modules built on top of this one (the world, the
// actors, the effects). Those modules link this library, so it cannot call them: each hands its
// part over through a resource or component declared here.
#include "assets/models/animated.hpp"
#include "engine/core/entity.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace engine {
class World;
}

namespace orv::assets {

// The map under the models, as the model update reads it.
struct ModelGround {
  std::uint16_t map = 0;
  std::span<const float> heights;  // 256 x 256 grid, row by row; tile = 100 units
  bool ground_hidden = false;      // the map's ground is hidden: no shadows
  // The ground light at a world point (the terrain's light with the map's dynamic lights); when
  // empty, the terrain's own light grid is not known and the light is white.
  std::function<glm::vec3(float x, float y)> light;
  // The map's root entity; null when unknown.
  engine::Entity root = engine::Entity::null();
};

// Resource the world module inserts: reads the current map, nothing while no map is loaded.
// Without it (or while it gives nothing) the model update touches no model.
struct ModelGroundSource {
  std::optional<ModelGround> (*read)(engine::World& world) = nullptr;
};

// The current map as the model systems see it, or nothing.
std::optional<ModelGround> read_model_ground(engine::World& world);

// A head turned toward something: the turning bone and its two angles in degrees (x the pitch,
// z the yaw), handed to the posing as they are. The actors keep it current, easing the angles
// toward the target pair; the posing reads only the current ones.
struct HeadTurn {
  std::size_t bone = 0;
  float angle_x = 0.0f;
  float angle_z = 0.0f;
  float target_x = 0.0f;
  float target_z = 0.0f;
};

// The action and frame a part is posed at.
struct PartFrame {
  std::size_t action = 0;
  float frame = 0.0f;
};

// Resource the effects module inserts: a part's own action and frame under its animation
// settings, from the model and the elapsed seconds. Without it every part takes the model's.
struct PartFrames {
  PartFrame (*next)(const ModelPart& part, const Animated& model, float elapsed_secs) = nullptr;
};

// The part's action and frame: from the installed source, else the model's own.
PartFrame part_frame(const PartFrames* frames, const ModelPart& part, const Animated& model, float elapsed_secs);

// The rotation of a world matrix whose axes may be scaled.
glm::quat rotation_of(const glm::mat4& m);

// The world matrix of the camera the models are seen from: the active 3D camera drawn first
// (lowest order). Nothing without one.
std::optional<glm::mat4> view_camera(engine::World& world);

}  // namespace orv::assets
