// Relit map meshes near the hero take the ground light under them as a colour of their material.
#include "world/terrain/relight.hpp"

#include "assets/asset_context.hpp"
#include "assets/shading/material_extensions.hpp"
#include "assets/shading/materials.hpp"
#include "engine/core/commands.hpp"
#include "engine/render/scene/material.hpp"
#include "world/objects/object_entities.hpp"
#include "world/systems.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::world {

// Expresses the light in sixteenths of the mesh's own base light. With light 0.3, extra 0.1 and
// base 0.8 a channel gives 0.4 / 0.8 = 0.5, so level 8; from 0.8 upward it stays at 16.
glm::u8vec3 relit_levels(const glm::vec3& light, float extra, const glm::vec3& base) {
  glm::u8vec3 out;
  for (int c = 0; c < 3; ++c) {
    // The floor of 0.004 keeps a black base from dividing by zero.
    const float ratio = std::min(light[c] + extra, 1.0f) / std::max(std::min(base[c], 1.0f), 0.004f);
    // NaN (a broken light or base) counts as dark.
    const float level = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f) * 16.0f;
    out[c] = static_cast<std::uint8_t>(std::round(level));
  }
  return out;
}

namespace {

struct Change {
  engine::Entity entity;
  MaterialHandle source;
  glm::u8vec3 levels;
};

// Looks up the variant for this source and these levels; on a miss it copies the source material
// with a new base colour, registers the copy and caches it. Levels are whole steps from 0 to 16,
// so equal requests meet on the same key.
assets::MaterialVariant derived_material(assets::AssetContext& ctx, RelitMaterials& cache, const MaterialHandle& source,
                                         glm::u8vec3 levels) {
  const auto key = std::make_tuple(source.id(), levels.r, levels.g, levels.b);
  if (const auto it = cache.derived.find(key); it != cache.derived.end()) return it->second;
  MaterialHandle made = source;
  if (const engine::StandardMaterial* m = ctx.materials.get(source)) {
    engine::StandardMaterial copy = *m;
    // Level 8 becomes 0.5 in linear colour. The whole base colour of the source is replaced, its
    // alpha included.
    copy.base_color = engine::Color::linear_rgba(levels.r / 16.0f, levels.g / 16.0f, levels.b / 16.0f, 1.0f);
    made = ctx.materials.add(std::move(copy));
  }
  // A source missing from the store is used as it is.
  const assets::MaterialVariant registered = assets::material_variant(ctx, made, true);
  cache.derived.emplace(key, registered);
  return registered;
}

}  // namespace

// Works in two passes: the query compares levels and collects the changes, then commands swap the
// materials. Asset access is asked for only when some level moved.
void relight_near_hero(engine::World& world) {
  const TerrainMap* map = world.get_resource<TerrainMap>();
  if (map == nullptr) return;
  const auto hero = hero_translation(world);
  if (!hero) return;
  std::vector<Change> changes;
  for (auto [e, relit] : world.query<Relit>()) {
    if (glm::distance(relit.position, glm::vec2(*hero)) > kRelightReach) continue;
    const glm::vec3 light = terrain_light_at(*map, relit.position.x, relit.position.y);
    const glm::u8vec3 levels = relit_levels(light, relit.light_add, relit.light);
    // Light that shifts without crossing a rounding step ends here and costs no material work.
    if (levels == relit.levels) continue;
    relit.levels = levels;
    changes.push_back({e, relit.material, levels});
  }
  if (changes.empty()) return;
  auto ctx = assets::asset_context(world, "relight_near_hero");
  if (!ctx) return;
  RelitMaterials& cache = world.local<RelitMaterials>();
  auto cmd = world.commands();
  for (const Change& c : changes) {
    const assets::MaterialVariant material = derived_material(*ctx, cache, c.source, c.levels);
    auto e = cmd.entity(c.entity);
    // The variant may be plain or alpha-tested, so the other kind's component is removed before
    // the new one goes in; otherwise an entity could carry both.
    if (const auto* standard = std::get_if<assets::StandardMaterialHandle>(&material)) {
      e.remove<engine::MeshMaterial3d<assets::AlphaTestMaterial>>();
      e.insert(engine::MeshMaterial3d<engine::StandardMaterial>{*standard});
    } else {
      e.remove<engine::MeshMaterial3d<engine::StandardMaterial>>();
      e.insert(engine::MeshMaterial3d<assets::AlphaTestMaterial>{std::get<engine::Handle<assets::AlphaTestMaterial>>(material)});
    }
  }
}

}  // namespace orv::world
