#pragma once
// Effect models: a game model read once, its meshes built once and shared, a material per mesh
// by its texture name and the caller's look, lit by the ground where it stands, spawned under the
// map root so it leaves with the map.
#include "effects/machinery/context.hpp"

#include "engine/asset/handle.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::effects {

// Light of a model: tag 1 uses the colour as it is; any other tag samples the ground light at the
// model's x and y and adds the look's colour offset.
struct LightOption {
  std::uint32_t tag = 0;
  glm::vec3 colour{0.0f};
  static LightOption sampled() { return {}; }
  static LightOption fixed(glm::vec3 colour) { return {1, colour}; }
};

inline constexpr std::uint8_t kEveryMesh = 254;

struct ModelLook {
  std::uint8_t glow = 0;                      // 1: the glowing mesh (or every mesh) is bright
  std::uint8_t glow_mesh = 0;                 // the glowing mesh index, kEveryMesh for all
  float alpha = 1.0f;
  glm::vec3 colour_offset{0.0f};
  bool dark = false;                          // bright parts darken (inverted texture, multiplied)
  bool skip_first = false;                    // mesh 0 gets no part
  std::optional<std::string_view> texture;    // used for every mesh instead of the model's own
  LightOption light;
};

// On the root of every model spawn_effect_model built: its look, for later re-tints and fades.
struct Still {
  std::vector<engine::Handle<engine::StandardMaterial>> plain;
  std::vector<engine::Handle<engine::StandardMaterial>> bright;
  std::uint32_t follows_light = 0;  // 1 when the colour was sampled from the ground
  glm::vec3 colour_offset{0.0f};
  glm::vec3 colour{0.0f};
  float alpha = 0.0f;
  bool dark = false;
  std::uint8_t spare = 0;
};

// An item shown as an effect.
struct ItemRef {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  bool excellent = false;
};

// The model's root entity, or nothing when the model cannot be read (or the asset stores are
// missing). Only queues commands.
std::optional<engine::Entity> spawn_effect_model(FxContext& ctx, std::string_view model_path,
                                                 const engine::Transform& transform, const ModelLook& look = {});
// An animated effect model playing at speed x 25 frames per second; a speed not above 0 is
// spawn_effect_model with sampled light.
std::optional<engine::Entity> spawn_effect_model_animated(FxContext& ctx, std::string_view model_path,
                                                          const engine::Transform& transform, std::uint8_t glow,
                                                          std::uint8_t glow_mesh, float alpha, float speed,
                                                          glm::vec3 colour_offset, std::uint8_t flag);
// An item's model as an effect (thrown, dropped, flying): the outer entity, or nothing.
std::optional<engine::Entity> spawn_item_model_effect(FxContext& ctx, const ItemRef& item,
                                                      const engine::Transform& transform, float alpha);

}  // namespace orv::effects
