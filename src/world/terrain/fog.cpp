// Distance fog: the map's fog band measured from the hero rather than the eye, the castle area
// of map 30, and blended materials kept out of the fog.
#include "engine/asset/assets.hpp"
#include "engine/core/state.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/terrain/fog.hpp"

#include "player_core/hero_control.hpp"
#include "world/render_switches.hpp"
#include "world/systems.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>

namespace orv::world {

std::optional<engine::DistanceFog> wanted_fog(const FogInputs& in) {
  if (!in.in_world || !in.record) return std::nullopt;
  // The castle area is tested before the switch and the band, so its black fog shows even with
  // nofog set or on a record without a band. Its distances are used as they stand, without the eye
  // distance.
  if (in.record->map == 30 && in.hero) {
    const glm::vec3 h = *in.hero;
    if (h.x >= 16100.0f && h.x <= 19000.0f && h.y >= 18900.0f && h.y <= 22000.0f) {
      return make_fog(2000.0f, 2700.0f, {0, 0, 0});
    }
  }
  if (in.nofog || !in.hero || !in.record->fog_band) return std::nullopt;
  const FogBand& band = *in.record->fog_band;
  // The renderer measures fog from the eye, so the band moves out by the camera's distance to the
  // hero. A band of 2000 to 3000 with the eye 1000 away becomes 3000 to 4000, and zooming out does
  // not fog the hero.
  return make_fog(band.start + in.eye_distance, band.end + in.eye_distance, band.colour);
}

engine::DistanceFog make_fog(float start, float end, std::array<std::uint8_t, 3> colour) {
  engine::DistanceFog fog;
  fog.color = engine::Color::linear_rgba(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
  fog.directional_light_color = engine::Color::linear_rgba(0, 0, 0, 0);
  fog.directional_light_exponent = 8.0f;
  fog.falloff = engine::FogFalloff::linear(start, end);
  return fog;
}

// The directional light fields are not compared because make_fog gives them the same values each
// time.
bool same_fog(const engine::DistanceFog& a, const engine::DistanceFog& b) {
  return a.falloff.kind == engine::FogFalloff::Kind::Linear && b.falloff.kind == engine::FogFalloff::Kind::Linear &&
         a.falloff.start == b.falloff.start && a.falloff.end == b.falloff.end && a.color == b.color;
}

void set_distance_fog(engine::World& world) {
  const auto* screen = world.get_resource<engine::State<screen::Screen>>();
  const TerrainMap* map = world.get_resource<TerrainMap>();
  FogInputs in;
  in.in_world = screen != nullptr && screen->current == screen::Screen::Playing;
  if (map != nullptr) in.record = &map->record;
  in.nofog = orv_nofog();
  std::optional<glm::vec3> hero_global;
  if (auto player = world.single<const engine::Transform, const engine::GlobalTransform>(engine::With<player::Player>{})) {
    // The local translation serves the map-area test, while the global one is kept for measuring
    // against the camera's global position.
    in.hero = std::get<1>(*player).translation;
    hero_global = std::get<2>(*player).translation();
  }
  auto cmd = world.commands();
  for (auto [cam, global, fog] :
       world.query<const engine::GlobalTransform, engine::Maybe<const engine::DistanceFog>>(
           engine::With<engine::Camera3d>{}, engine::Without<engine::OverlayCamera>{})) {
    // The zero used without a hero never reaches a fog range, since wanted_fog then returns
    // nothing.
    in.eye_distance = hero_global ? glm::distance(global.translation(), *hero_global) : 0.0f;
    const auto wanted = wanted_fog(in);
    if (!wanted) {
      if (fog != nullptr) {
        cmd.entity(cam).remove<engine::DistanceFog>();
        ORV_LOG(info, "orv_client::world", "world: fog off");
      }
      continue;
    }
    // Leaving an equal fog alone avoids a component write and a log line on frames where nothing
    // moved.
    if (fog != nullptr && same_fog(*fog, *wanted)) continue;
    cmd.entity(cam).insert(*wanted);
    ORV_LOG(info, "orv_client::world", "world: fog on ({} to {} off the eye)", std::round(wanted->falloff.start),
            std::round(wanted->falloff.end));
  }
}

void unfog_blended_materials(engine::World& world) {
  using Event = engine::AssetEvent<engine::StandardMaterial>;
  const TerrainMap* map = world.get_resource<TerrainMap>();
  const bool banded = map != nullptr && map->record.fog_band.has_value();
  std::vector<engine::AssetId> touched;
  for (const Event& ev : world.read<Event>()) {
    if (!banded) continue;
    if (ev.kind == engine::AssetEventKind::added || ev.kind == engine::AssetEventKind::modified) {
      touched.push_back(ev.id);
    }
  }
  if (touched.empty()) return;
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (materials == nullptr) return;
  // Ids are gathered first and handled here, so the material store is fetched only when something
  // was added or modified on a map with a fog band.
  for (const engine::AssetId id : touched) {
    const engine::StandardMaterial* m = materials->get(id);
    // A material whose fog is already off is passed over, so an event raised by the write below
    // would end here instead of repeating.
    if (m == nullptr || !m->fog_enabled) continue;
    const auto mode = m->alpha_mode;
    // These modes combine their colour with what is already drawn behind them, which has had its
    // own fog; fogging them too would tint the background a second time.
    if (mode == engine::AlphaMode::Premultiplied || mode == engine::AlphaMode::Add ||
        mode == engine::AlphaMode::Multiply) {
      materials->get_mut(id)->fog_enabled = false;
    }
  }
}

}  // namespace orv::world
