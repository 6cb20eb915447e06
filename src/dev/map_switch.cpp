/*
 * Switches the shown map once, in stages spread over frames. It asks for the map, then waits until
 * terrain exists and the walk grid reports the new number, because place_hero takes the ground
 * height from the world as it stands. After that the stage matches no branch and the hook rests.
 */
#include "dev/map_switch.hpp"

#include "dev/hero_place.hpp"
#include "dev/log_target.hpp"
#include "dev_core/dev_map.hpp"
#include "dev_core/tile_spec.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <optional>

namespace orv::dev {

void switch_map_locally(engine::World& world) {
  struct Switch {
    std::optional<float> world_since;
    int stage = 0;  // 0 waiting, 1 asked, 2 done
  };
  const auto* dev_map = world.get_resource<DevMap>();
  if (!dev_map || screen::current_screen(world) != screen::Screen::World) return;
  const std::uint16_t map = dev_map->map;
  Switch& s = world.local<Switch>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  if (!s.world_since) s.world_since = now;
  if (s.stage == 0) {
    // Both waits must pass: a world entered at 1 s is switched after 6 s, one entered at 5 s after
    // 7 s.
    if (now > 6.0f && now - *s.world_since > 2.0f) {
      world.write(world::ShowMap{map});
      s.stage = 1;
    }
  } else if (s.stage == 1 && world.has_resource<world::TerrainMap>() && current_map(world) == map) {
    const HeroRef hero = find_hero(world);
    // The stage has not advanced yet, so a missing hero is looked for again next frame.
    if (!hero.hero) return;
    s.stage = 2;
    const TileSpot spot = goto_from_env(map).value_or(TileSpot{128, 128});
    place_hero(world, hero, {static_cast<float>(spot.first) + 0.5f, static_cast<float>(spot.second) + 0.5f});
    ORV_LOG(info, kLog, "dev: map {} shown locally at [{}, {}]; no steps go to the server", map, spot.first, spot.second);
  }
}

}  // namespace orv::dev
