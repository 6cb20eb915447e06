#include "bone_lights/bone_lights.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/bone_lights.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/look_spec.hpp"

#include <optional>
#include <vector>

namespace orv::bone_lights {
namespace {

constexpr float kUnloadedPixels = 64.0f;

// The system's own state: the one quad every sprite is drawn on.
struct SpriteQuad {
  std::optional<engine::Handle<engine::Mesh>> mesh;
};

}  // namespace

void bone_lights_for_new_actors(engine::World& world) {
  // Each new actor with its monster class (none for players).
  std::vector<std::pair<engine::Entity, std::optional<std::uint16_t>>> fresh;
  for (auto [entity, actor] : world.query<const actors::Actor>(engine::Without<Lit>{})) {
    fresh.emplace_back(entity, actor.is_monster() ? std::optional(actor.class_number) : std::nullopt);
  }
  if (fresh.empty()) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "bone_lights_for_new_actors");
  if (!ctx) return;  // looked at again once the stores exist
  SpriteQuad& quad = world.local<SpriteQuad>();
  engine::Commands commands = world.commands();
  for (const auto& [actor, monster_class] : fresh) {
    commands.entity(actor).insert(Lit{0});
    if (!monster_class) continue;
    const std::span<const BoneLightSpec> lights = bone_light_specs(*monster_class);
    if (lights.empty()) continue;
    if (!quad.mesh) quad.mesh = ctx->meshes.add(engine::rectangle_mesh(1.0f, 1.0f));
    for (const BoneLightSpec& spec : lights) {
      const std::filesystem::path path = assets::effect_texture_path(spec.texture);
      const std::optional<assets::LoadedTexture> texture = assets::load_texture(*ctx, path, false);
      const float width = texture ? static_cast<float>(texture->width) : kUnloadedPixels;
      const float height = texture ? static_cast<float>(texture->height) : kUnloadedPixels;
      // The glow material is shared by texture; every sprite pulses in its own colour, so each
      // draws with a copy of its own.
      const assets::StandardMaterialHandle shared =
          assets::texture_material(*ctx, path, TextureSampling::LinearClamp);
      const engine::StandardMaterial* base = ctx->materials.get(shared);
      const assets::StandardMaterialHandle material = base ? ctx->materials.add(*base) : shared;
      BoneLight light{.owner = actor,
                      .bone = spec.bone,
                      .texture = spec.texture,
                      .amplitude = spec.amplitude,
                      .base = spec.base,
                      .size = spec.size,
                      .offset = spec.offset,
                      .colour = spec.colour,
                      .spin = spec.spin,
                      .drawn_width = spec.size * width,
                      .drawn_height = spec.size * height,
                      .material = material,
                      .mesh = *quad.mesh};
      assets::BoneLight pose{.bone = spec.bone,
                             .amplitude = spec.amplitude,
                             .base = spec.base,
                             .offset = spec.offset,
                             .colour = Rgb{spec.colour.x, spec.colour.y, spec.colour.z},
                             .spin = spec.spin,
                             .size = {light.drawn_width, light.drawn_height}};
      commands.spawn(std::move(light), pose, engine::Mesh3d{*quad.mesh},
                     engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
                     engine::Visibility::Inherited, engine::NoFrustumCulling{}, engine::ChildOf{actor});
    }
  }
}

void BoneLightsPlugin::build(engine::App& app) {
  // Each frame: the new actors' sprites, then (their commands applied) every sprite placed at its
  // bone, turned, pulsed and shown or hidden with its model's fade.
  app.add_systems(engine::Update, {bone_lights_for_new_actors, assets::bone_light_flicker}).chain();
}

}  // namespace orv::bone_lights
