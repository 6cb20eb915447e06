/*
 * Swaps mesh materials as models enter and leave a fade. Each run first gathers the models to
 * visit, both those that have a Fade and those that just lost it, then compares the material
 * component on each mesh with the state wanted and queues a swap only where they differ. Two maps
 * in the cache link a material to its blended copy and the copy back to its source, which is how
 * the original is found again.
 */
#include "assets/models/fade_blend.hpp"

#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"

#include <vector>

namespace orv::assets {
namespace {

using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;
using BlendedMaterial = engine::MeshMaterial3d<DepthWrittenMaterial>;

// The modes listed here are the ones that get a blended copy; a mesh in another mode goes through
// the fade with its material component unchanged.
bool blends_when_fading(engine::AlphaMode mode) {
  return mode == engine::AlphaMode::Opaque || mode == engine::AlphaMode::Mask ||
         mode == engine::AlphaMode::AlphaToCoverage;
}

struct Visit {
  engine::Entity model;
  bool fading = false;
};

}  // namespace

DepthWrittenMaterial blended_copy(const engine::StandardMaterial& own) {
  engine::StandardMaterial base = own;
  base.alpha_mode = engine::AlphaMode::Blend;
  base.depth_bias -= 200.0f;
  return DepthWrittenMaterial{std::move(base), DepthWritten{}};
}

void blend_fading_models(engine::World& world) {
  Cache* cache = world.get_resource_mut<Cache>();
  auto* blended_store = world.get_resource_mut<engine::Assets<DepthWrittenMaterial>>();
  const auto* own_store = world.get_resource<engine::Assets<engine::StandardMaterial>>();
  std::vector<Visit>& visits = world.local<std::vector<Visit>>();
  visits.clear();
  auto fading_of = [&](engine::Entity e) {
    const Fade* fade = world.get<Fade>(e);
    return fade && fade->current < 1.0f;
  };
  // A removed Fade no longer shows up in the query below, so without this pass its meshes would
  // stay blended. The state is read afresh because the entity may have been given a new Fade since
  // the removal.
  for (const engine::Removed<Fade>& r : world.removed<Fade>()) {
    if (world.has<Animated>(r.entity)) visits.push_back({r.entity, fading_of(r.entity)});
  }
  for (auto [model, animated, fade] : world.query<const Animated, const Fade>()) {
    visits.push_back({model, fade.current < 1.0f});
  }
  if (visits.empty() || !cache || !blended_store || !own_store) return;

  engine::Commands commands = world.commands();
  for (const Visit& visit : visits) {
    const Animated* animated = world.get<Animated>(visit.model);
    if (!animated) continue;
    std::size_t count = 0;
    for (engine::Entity mesh : animated->entities) {
      // The component type tells the mesh's present state, so repeated visits during a long fade
      // change nothing.
      if (const BlendedMaterial* blended = world.get<BlendedMaterial>(mesh)) {
        if (visit.fading) continue;
        auto own = cache->own_materials.find(blended->material.id());
        // A blended material that is not in the map was not made here, so it is left in place.
        if (own == cache->own_materials.end()) continue;
        commands.entity(mesh).remove<BlendedMaterial>().insert(OwnMaterial{own->second});
        ++count;
        continue;
      }
      const OwnMaterial* own = world.get<OwnMaterial>(mesh);
      if (!own || !visit.fading) continue;
      engine::Handle<DepthWrittenMaterial> copy;
      // Meshes that share a material also share its copy, including across models.
      if (auto it = cache->blended_copies.find(own->material.id()); it != cache->blended_copies.end()) {
        copy = it->second;
      } else {
        const engine::StandardMaterial* source = own_store->get(own->material);
        // Blended, premultiplied, additive and multiplied materials keep their own.
        if (!source || !blends_when_fading(source->alpha_mode)) continue;
        copy = blended_store->add(blended_copy(*source));
        cache->blended_copies.emplace(own->material.id(), copy);
        // Both maps must be filled together: without this entry the mesh could not be given its
        // own material back.
        cache->own_materials.emplace(copy.id(), own->material);
      }
      commands.entity(mesh).remove<OwnMaterial>().insert(BlendedMaterial{std::move(copy)});
      ++count;
    }
    // Only runs that really swap something are logged, which keeps a steady fade quiet.
    if (count > 0) {
      ORV_LOG(info, "orv_client::assets", "assets: {} meshes of {} {}", count, visit.model,
              visit.fading ? "blended, depth written" : "back to their own materials");
    }
  }
}

}  // namespace orv::assets
