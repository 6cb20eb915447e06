#pragma once
// Building drawn models from BMD files. A model is a skeleton and a list of parts (a character's
// body and gear, a held weapon, a rider); each shown mesh becomes a child entity of the model
// with its posed mesh and its look's material, and each shine pass over a mesh one more child.
// The returned Animated lists what was made, so the per-frame update re-poses it in place.
//
//   build_item_model    parts on a skeleton (characters, monsters, mounts, effect models)
//   build_item_model_set the same over a borrowed list of parts (the class face, flocks)
//   monster_recipe      the parts of a monster or NPC class
//   build_monster_model the two together, on the class's own model
//   build_static_model  one model posed once, plain materials, nothing animated (map pieces,
//                       props)
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/bmd_model.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orv::assets {

// Speed of a freshly built model, frames per second.
inline constexpr float kBuiltModelSpeed = 7.0f;

// A child entity per shown mesh and per applying shine pass, under `parent`, posed at action 0,
// frame 0 of the skeleton. Helms, armour, pants, gloves and boots of glow level 15 get their
// extra blade models ("Item/class15_<name>.bmd") on fixed bones, added as parts after the given
// ones. The result: action 0, frame 0, speed 7, looping; the parts with their display states
// (one per mesh, none for a mesh not drawn); per part the alpha-cut texture of each mesh; the
// shine passes as look layers; and every spawned entity in spawn order. The caller inserts it on
// the parent. The model options (`settings`: the option flag, the factor pair) go on the result.
// The parts are taken over: they become the result's parts.
Animated build_item_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                          const bmd::SharedBmd& skeleton, std::vector<ModelPart> parts,
                          const PartSettings& settings = {});

// The same for a borrowed list of parts: a copy of them is built, the caller's list stays as it is.
Animated build_item_model_set(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                              const bmd::SharedBmd& skeleton, std::span<const ModelPart> parts,
                              const PartSettings& settings = {});

// The parts of a monster or NPC class: its body (its part files, else its model file), the rider
// of class 77, then its held items on its model's hand bones. Empty for an unknown class; model
// files that cannot be read drop their part. Logs the class's unusual look once per call.
std::vector<ModelPart> monster_recipe(AssetContext& ctx, std::uint16_t class_number);

// The class's model file read as the skeleton and its recipe built on it under `parent`.
// Nothing for an unknown class or a model file that cannot be read.
std::optional<Animated> build_monster_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                                            std::uint16_t class_number);

// The folder of a model (its path relative to the game-data folder) as a full path.
std::filesystem::path model_folder_of(std::string_view relative_model_path);

struct StaticModelOptions {
  std::size_t action = 0;
  float frame = 0.0f;
  std::optional<engine::RenderLayers> layers;  // given to every spawned entity
};

struct StaticModel {
  std::vector<engine::Entity> entities;         // one per drawn mesh, in mesh order
  std::vector<std::optional<MeshHandle>> meshes;  // one per mesh; none for a mesh not drawn
};

// One model posed once at an action and frame, each mesh with the ordinary material of its
// texture (model_texture_material: additive by name, coverage for textures with alpha, else
// opaque). Meshes whose texture names mark them hidden are not drawn. Nothing is re-posed later.
StaticModel build_static_model(AssetContext& ctx, engine::Commands& commands, engine::Entity parent,
                               const bmd::BmdModel& model, const std::filesystem::path& folder,
                               const StaticModelOptions& options = {});

}  // namespace orv::assets
