#pragma once
// Glowing sprites on bones of some monsters: each new actor is looked at once; a monster of a
// listed class gets one camera-facing sprite child per light of its row. The assets module's
// per-frame updater (assets::bone_light_flicker) moves, turns, spins and pulses them.
#include "assets/cache.hpp"
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {
class App;
class World;
struct Mesh;
}  // namespace engine

namespace orv::bone_lights {

// Marker of an actor already looked at (inserted with 0).
struct Lit {
  std::uint8_t value = 0;
};

// One light of a class's row.
struct BoneLightSpec {
  std::string_view texture;  // file in the game data's "Effect" folder
  std::size_t bone = 0;
  float amplitude = 0.0f;  // of the pulse
  float base = 0.0f;       // brightness without the pulse
  float size = 1.0f;       // times the texture's pixel size
  glm::vec3 offset{0.0f};  // from the bone, in the model's units
  glm::vec3 colour{1.0f};
  float spin = 0.0f;  // degrees per second
};

// The lights of a monster class in their order; empty for a class without lights.
std::span<const BoneLightSpec> bone_light_specs(std::uint16_t monster_class);

// One sprite: the row it was made from and what it was made with.
struct BoneLight {
  engine::Entity owner = engine::Entity::null();
  std::size_t bone = 0;
  std::string_view texture;
  float amplitude = 0.0f;
  float base = 0.0f;
  float size = 1.0f;
  glm::vec3 offset{0.0f};
  glm::vec3 colour{1.0f};
  float spin = 0.0f;
  float drawn_width = 64.0f;  // size x the texture's pixel width (64 until it is loaded)
  float drawn_height = 64.0f;
  assets::StandardMaterialHandle material;
  engine::Handle<engine::Mesh> mesh;
};

// Update: every actor without Lit gets it; listed monsters get their sprites.
void bone_lights_for_new_actors(engine::World& world);

struct BoneLightsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::bone_lights
