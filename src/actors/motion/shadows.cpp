// The ground shadows of actors and of the hero: who casts one, how dark, and the two high flyers
// of map 10 whose shadows lie on the ground below them.
#include "actors/motion/frame_rules.hpp"
#include "actors/motion/frame_systems.hpp"
#include "assets/models/shadow.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace orv::actors {
namespace {

constexpr float kShadowSize = 0.55f;  // the usual strength of a ground shadow

bool shadowless_class(std::uint16_t c) {
  switch (c) {
    case 22: case 25: case 42: case 59: case 63: case 242: case 367: case 368: case 702: return true;
    default: return (c >= 100 && c <= 110) || (c >= 131 && c <= 134) || (c >= 152 && c <= 158);
  }
}

// What cast_shadows decides for one model: the opacity is the fade below which no shadow is drawn,
// the size the shadow's strength.
struct ShadowLook {
  bool visible = true;
  float opacity = 0.5f;
  float size = kShadowSize;
  std::optional<float> ground;
  float scale = 1.0f;
};

float shadow_size(const Actor& actor) {
  if (!actor.is_monster()) return kShadowSize;
  switch (actor.class_number) {
    case 760: case 761: return 0.25f;
    case 706: case 732: return 0.35f;
    default: return kShadowSize;
  }
}

ShadowLook shadow_look(const Actor& actor, const world::TerrainMap* map) {
  ShadowLook look;
  const bool as_player = drawn_as_player(actor);
  if (as_player && !actor.on_safe_tile && rides_flying_mount(actor)) look.visible = false;
  else if (!actor.is_monster()) look.visible = true;
  else look.visible = !shadowless_class(actor.class_number);
  look.opacity = as_player ? 0.5f : 0.3f;
  look.size = shadow_size(actor);
  if (map_number(map) == 10 && actor.is_monster() && (actor.class_number == 700 || actor.class_number == 701)) {
    const glm::vec2 centre = tile_centre(actor.tile);
    look.ground = ground_height(map, centre.x, centre.y);
    const float h = actor.class_number == 700 ? 180.0f : 260.0f;
    look.scale = std::clamp(1.0f - h / 450.0f, 0.45f, 1.0f);
  }
  return look;
}

bool same(const assets::Shadow& s, const ShadowLook& look) {
  return s.enabled == look.visible && s.min_alpha == look.opacity && s.darkness == look.size && s.ground == look.ground &&
         s.reach == look.scale;
}

void apply(assets::Shadow& s, const ShadowLook& look) {
  s.enabled = look.visible;
  s.min_alpha = look.opacity;
  s.darkness = look.size;
  s.ground = look.ground;
  s.reach = look.scale;
}

}  // namespace

void cast_shadows(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (!map) return;
  std::vector<std::pair<engine::Entity, ShadowLook>> changes;
  for (auto [entity, actor, shadow] : world.query<const Actor, const assets::Shadow>()) {
    const ShadowLook look = shadow_look(actor, map);
    if (!same(shadow, look)) changes.emplace_back(entity, look);
  }
  // The hero, by the same mount rule on its own mount slot and safe flag, drawn from half its fade.
  for (auto [entity, shadow, hero] : world.query<const assets::Shadow, const player::Player>()) {
    const player::WornSlot& mount = hero.worn[8];
    const bool flying = mount.holds(13, 2) || mount.holds(13, 3);
    const ShadowLook look{!(flying && !hero.in_safe_zone), 0.5f, kShadowSize, std::nullopt, 1.0f};
    if (!same(shadow, look)) changes.emplace_back(entity, look);
  }
  for (const auto& [entity, look] : changes) apply(*world.get_mut<assets::Shadow>(entity), look);
}

}  // namespace orv::actors
