// The guardian figures: a small flyer with a flickering halo keeps each wearer of the Voravaze
// Zuzav company, loitering near its owner and hurrying back when left behind.
#include "actors/actor.hpp"
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/models/bmd_files.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orv::ambience {
namespace {

// Keeps one figure per wearer in step with what actors and the hero wear, then flies the figures.
// Each run lists the wearers, removes figures whose wearer is gone, spawns the missing ones, and
// moves the rest. A figure holds its heading and velocity between runs: it picks a new velocity at
// random moments, fast when far from its owner and slow when near, while steering and height
// correction act on each run. The halo is a child of the figure, turned against it to face the
// camera.
constexpr const char* kFigureModel = "Player/Helper01.bmd";
constexpr float kTurnPi = std::numbers::pi_v<float>;

struct Wearer {
  engine::Entity owner;
  std::uint16_t item = 0;
  glm::vec3 position{0.0f};
};

// A template because an actor's look and the hero's worn items are passed in as they are; it needs
// slots with empty(), group and index.
template <class Slots>
bool wears_guardian(const Slots& slots) {
  for (const auto& slot : slots)
    if (!slot.empty() && slot.group == 13 && slot.index == 0) return true;
  return false;
}

// The quad is made once and shared by the halos, while each halo gets its own material because its
// flicker changes the colour.
struct HaloLook {
  std::optional<engine::Handle<engine::Mesh>> mesh;
};

}  // namespace

void guardian_figures(engine::World& world) {
  auto& rng = world.local<Rng>();
  seed_if_unset(rng, 0xA5A51234u);
  auto& halo_look = world.local<HaloLook>();
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  const float k = 25.0f * time->delta_secs;
  std::vector<Wearer> wearers;
  for (auto [e, actor, place] : world.query<const actors::Actor, const engine::Transform>())
    if (wears_guardian(actor.look)) wearers.push_back({e, 0, place.translation});
  for (auto [e, hero, place] : world.query<const player::Player, const engine::Transform>())
    if (wears_guardian(hero.worn)) wearers.push_back({e, 0, place.translation});
  const auto find = [&](engine::Entity owner, std::uint16_t item) -> const Wearer* {
    for (const Wearer& w : wearers)
      if (w.owner == owner && w.item == item) return &w;
    return nullptr;
  };

  auto cmd = world.commands();
  std::vector<engine::Entity> followed;
  for (auto [e, pet] : world.query<const Pet>()) {
    if (!find(pet.owner, pet.item)) cmd.entity(e).despawn();
    else followed.push_back(pet.owner);
  }
  // Holds pointers into the wearers list, which must not grow from here on.
  std::vector<const Wearer*> missing;
  for (const Wearer& w : wearers)
    if (std::ranges::find(followed, w.owner) == followed.end()) missing.push_back(&w);
  const auto* map = world.get_resource<world::TerrainMap>();
  // The asset context is requested just for frames that have a figure to build. If it or the model
  // is unavailable, the wearer stays without a figure and is tried again on the next run.
  std::optional<assets::AssetContext> ctx =
      missing.empty() || !map ? std::nullopt : assets::asset_context(world, "ambience::guardian_figures");
  for (const Wearer* w : missing) {
    if (!ctx) break;
    const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kFigureModel);
    if (!model) break;
    const auto flare = assets::load_texture(*ctx, paths::data_dir() / "Effect/flare01.OZJ", false);
    auto figure = cmd.spawn(engine::Transform::from_translation(w->position + glm::vec3(0, 0, 150)), engine::Visibility::Inherited,
                            assets::GroundLight{{3.0f, 3.0f, 3.0f}});
    if (const auto root = map_root(world, *map)) figure.insert(engine::ChildOf{*root});
    engine::Entity halo{};
    // A missing flare texture costs the halo, not the figure.
    if (flare) {
      if (!halo_look.mesh) halo_look.mesh = ctx->meshes.add(engine::rectangle_mesh(70.0f, 70.0f));
      const auto material = ctx->materials.add(ambient_material(flare->image, engine::AlphaMode::Add));
      halo = cmd.spawn(engine::Transform{}, engine::Visibility::Inherited, engine::Mesh3d{*halo_look.mesh},
                       engine::MeshMaterial3d<engine::StandardMaterial>{material}, Halo{}, engine::ChildOf{figure.id()})
                 .id();
    }
    figure.insert(one_part_model(*ctx, cmd, figure.id(), model, kFigureModel, 12.5f, assets::item_look_spec(13, 0, 0, false, false)),
                  Pet{w->owner, halo, 0.0f, glm::vec3(0.0f), w->item});
  }

  // The camera's turn as the figures' parent, the map root, sees it.
  std::optional<glm::quat> eye;
  if (const auto camera = find_camera(world))
    if (const auto* g = world.get<engine::GlobalTransform>(*camera))
      eye = world::turn_under_map_root(world, glm::quat_cast(glm::mat3(g->matrix)));
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  for (auto [e, pet, place] : world.query<Pet, engine::Transform>()) {
    const Wearer* w = find(pet.owner, pet.item);
    // Figures removed above may still turn up here, because their despawn was only queued.
    if (!w) continue;
    const glm::vec3 o = w->position;
    glm::vec3& f = place.translation;
    const float d = glm::length(glm::vec2(o - f));
    // An owner who jumps across the map would otherwise be chased for a long time, so beyond 1000
    // units the figure is put straight above him.
    if (d > 1000.0f) f = o + glm::vec3(0, 0, 150);
    if (d >= 150.0f) {
      // Heading 0 flies toward -y, hence the swapped arguments: an owner due +x gives 90 degrees,
      // and turning -y by that points to +x.
      const float want = std::atan2(o.x - f.x, -(o.y - f.y));
      // The remainder is folded to the shorter way round, then limited to 0.35 radians, about 20
      // degrees, per 1/25 s.
      float diff = std::fmod(want - pet.heading, 2.0f * kTurnPi);
      if (diff > kTurnPi) diff -= 2.0f * kTurnPi;
      if (diff <= -kTurnPi) diff += 2.0f * kTurnPi;
      pet.heading += std::clamp(diff, -0.35f * k, 0.35f * k);
    }
    float climb = pet.velocity.z;
    // One chance in 32 per 1/25 s, so a velocity lasts about 1.3 seconds on average. Left behind,
    // the figure gets 12.8 to 19.2 units a step; near its owner it gets 1.6 to 8 and a random
    // heading, which makes it loiter.
    if (rng.next() < 0.03125f * k) {
      const float r2 = rng.next();
      float forward = 0.0f;
      if (d >= 150.0f) {
        forward = 12.8f + 6.4f * r2;
      } else {
        forward = 1.6f + 6.4f * r2;
        pet.heading = 2.0f * kTurnPi * rng.next();
      }
      climb = 6.4f * rng.next() - 3.2f;
      pet.velocity = glm::vec3(0.0f, -forward, climb);
    }
    const float h = f.z - o.z;
    // Holds the figure between 100 and 200 units above its owner's position. Inside that band the
    // climb is left as drawn; outside it is pushed back a little each step, and the limit of 6
    // keeps the correction from building up.
    if (h < 100.0f) climb += 1.5f * k;
    if (h > 200.0f) climb -= 1.5f * k;
    pet.velocity.z = std::clamp(climb, -6.0f, 6.0f);
    place.rotation = glm::angleAxis(pet.heading, glm::vec3(0, 0, 1));
    // The velocity is local with forward along -y, so the rotation has to be set before this line
    // for the figure to move where it faces.
    f += place.rotation * pet.velocity * k;
    const float flicker = 0.7f + 0.3f * rng.next();
    if (!world.alive(pet.halo)) continue;
    if (eye) {
      // The halo inherits the figure's rotation, so the inverse removes it and leaves the camera's
      // turn: the quad keeps facing the viewer while the figure wheels.
      if (auto* halo_place = world.get_mut<engine::Transform>(pet.halo)) halo_place->rotation = glm::inverse(place.rotation) * *eye;
    }
    const auto* mat = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(pet.halo);
    if (materials && mat)
      if (auto* m = materials->get_mut(mat->material)) m->base_color = engine::Color{0.5f * flicker, 0.8f * flicker, 0.6f * flicker, 1.0f};
  }
}

}  // namespace orv::ambience
