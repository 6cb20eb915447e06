// Rain that follows the hero, splashes where it lands, the fortress weather clock, mist puffs and
// the clean-up on leaving the world.
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/shading/textures.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "orv/terrain/terrain.hpp"
#include "paths/folders.hpp"
#include "world/options.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orv::ambience {

void despawn_ambient_set(engine::World& world, std::size_t* count);

namespace {

// The width is the picture's own pixel width, which fade_splashes multiplies into the scale of a
// unit square, so a larger picture makes a larger splash.
struct SplashLook {
  engine::Handle<engine::StandardMaterial> material;
  float width = 0.0f;
};

// Kept between runs of weather_curtains. The looks stay in load order, so if the first picture
// fails to load, the second one takes index 0. While the list is empty, loading is tried again
// each run.
struct CurtainState {
  Rng rng;
  std::vector<SplashLook> looks;
  std::optional<engine::Handle<engine::Mesh>> mesh;
};

// `last` is the hero's position at the previous run, absent until the first. `ticks` holds the
// unspent part of a 25-per-second clock, and `puffs` only decides which puffs are logged.
struct MistState {
  std::optional<glm::vec3> last;
  float ticks = 0.0f;
  Rng rng;
  std::uint32_t puffs = 0;
};

// Uses the wall clock rather than game time, so the gusts depend on the time of day and not on
// when the program started.
double utc_seconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

void load_splash_looks(assets::AssetContext& ctx, CurtainState& state) {
  for (const char* file : {"World1/rain02.OZT", "World10/rain03.OZT"}) {
    const auto tex = assets::load_texture(ctx, paths::data_dir() / file, false);
    if (!tex) continue;
    engine::StandardMaterial m = ambient_material(tex->image, engine::AlphaMode::Mask);
    m.alpha_cutoff = 0.5f;
    state.looks.push_back({ctx.materials.add(std::move(m)), static_cast<float>(tex->width)});
  }
  // One unit square serves both pictures, since each splash gets its size from its transform.
  if (!state.looks.empty() && !state.mesh) state.mesh = ctx.meshes.add(engine::rectangle_mesh(1.0f, 1.0f));
}

}  // namespace

// Takes one optional plus sign and then a whole number from 0 to 2. "+2" gives 2, while "", "3",
// "-1", "1x" and "++1" all give nothing, which leaves the weather to the random draw.
std::optional<std::uint8_t> forced_weather(std::string_view value) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  unsigned parsed = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (ec != std::errc{} || end != value.data() + value.size() || parsed > 255 || parsed >= 3) return std::nullopt;
  return static_cast<std::uint8_t>(parsed);
}

// Splits the UTC day into 120-second gusts and seeds a generator with the gust's number, so a gust
// keeps one strength throughout. Second 250 falls in gust 2. Where the envelope is 0 the density
// is 0.5; where it is 1 the density lies between 0.7 and just under 1.
float gust_density(double utc) {
  const double t = std::fmod(utc, 86400.0);
  const float e = storm_envelope(static_cast<float>(t), 120.0f);
  const double n = std::floor(t / 120.0);
  const std::uint32_t gust = n < 0.0 ? 0u : static_cast<std::uint32_t>(std::min(n, 4294967295.0));
  // The low bit is forced on because xorshift turns a zero state into zero for ever, and gust 0
  // would otherwise give that.
  std::uint32_t s = (gust * 0x9E3779B9u) | 1u;
  s = world::xorshift32(s);
  const float g = static_cast<float>(s % 10000u) / 10000.0f;
  return 0.5f + 0.5f * e * (0.4f + 0.6f * g);
}

// Moves every drop, puts those that have landed back around the hero and spawns their splashes.
// With no drops it returns at once, so the weather clock below does not advance either.
void weather_curtains(engine::World& world) {
  if (world.count<Drop>() == 0) return;
  auto& state = world.local<CurtainState>();
  seed_if_unset(state.rng, 0x13579BDFu);
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!time || !map || !hero) return;

  auto& weather = world.resource_mut<BrenniskWeather>();
  if (time->elapsed_secs >= weather.next_switch) {
    const char* env = std::getenv("ORV_WEATHER");
    const std::optional<std::uint8_t> forced = env ? forced_weather(env) : std::nullopt;
    // Drawn even when the weather is forced, so the later random numbers stay the same either way.
    // A draw of 0.5 gives mode 1, and the cap keeps a draw of 1.0 from giving 3.
    const auto drawn = static_cast<std::uint8_t>(std::min(2.0f, state.rng.next() * 3.0f));
    weather.next_switch = time->elapsed_secs + 30.0f;
    weather.mode = forced.value_or(drawn);
    ORV_LOG(info, kLog, "ambience: Brennisk weather {}", weather.mode);
  }
  const std::uint32_t folder = map->record.folder;
  // In folder 35 rain shows only in mode 1, and then at density 1, which shows every drop.
  const bool hide_all = folder == 35 && weather.mode != 1;
  float density = 1.0f;
  if (folder != 35) density = world::enhanced_effects(world) ? gust_density(utc_seconds()) : 0.5f;

  if (state.looks.empty()) {
    if (auto ctx = assets::asset_context(world, "ambience::weather_curtains")) load_splash_looks(*ctx, state);
  }
  const float dt = time->delta_secs;
  const glm::vec3 h = hero->transform.translation;
  const std::optional<engine::Entity> root = map_root(world, *map);
  const auto& attributes = map->terrain.attributes;

  struct Landed {
    glm::vec3 at;
    std::size_t look;
    float size;
  };
  std::vector<Landed> splashes;
  // Visibility is gathered here and written after the loop, so the query is not changing that
  // component while it runs.
  std::vector<std::pair<engine::Entity, engine::Visibility>> shown;
  for (auto [e, drop, place] : world.query<Drop, engine::Transform>()) {
    // The entity's index gives each drop a fixed threshold from 0.00 to 0.99, so the same drops
    // stay visible while the density holds. At 0.5, remainders 0 to 49 show.
    const bool visible = !hide_all && density > static_cast<float>(e.index % 100u) / 100.0f;
    shown.emplace_back(e, visible ? engine::Visibility::Inherited : engine::Visibility::Hidden);
    // Hidden drops fall and restart too, so they are already spread out when the density rises.
    place.translation += drop.velocity * dt;
    const float g = ground_at(*map, place.translation.x, place.translation.y);
    float allowance = 0.0f;
    bool no_splash = hide_all;
    // Over tiles with attribute bit 0x08, drops of world 19 fall 1000 units below the ground
    // before they restart, and leave no splash. The range test comes before the index is formed,
    // and the size test covers a short grid.
    if (drop.world == 19) {
      const std::int32_t tx = orv::terrain::tile_of(place.translation.x);
      const std::int32_t ty = orv::terrain::tile_of(place.translation.y);
      if (tx >= 0 && ty >= 0 && tx <= 255 && ty <= 255) {
        const std::size_t at = static_cast<std::size_t>(ty) * 256u + static_cast<std::size_t>(tx);
        if (at < attributes.size() && (attributes[at] & 0x08u) != 0) {
          allowance = 1000.0f;
          no_splash = true;
        }
      }
    }
    if (!(place.translation.z < g - allowance)) continue;
    if (drop.world != 11 && !no_splash && visible && !state.looks.empty()) {
      // The pick takes its number with one picture too, so the rain after it falls the same.
      const float pick = state.rng.next();
      // With two pictures, a pick of 0.1 takes the first and 0.6 the second, so about three in
      // four use the second.
      const std::size_t look = (state.looks.size() == 2 && pick >= 0.25f) ? 1 : 0;
      splashes.push_back({glm::vec3(place.translation.x, place.translation.y, g + 2.0f), look, 0.8f + 0.5f * state.rng.next()});
    }
    const DropPlace next = reset_drop(state.rng, drop.world);
    // The new place is relative to where the hero stands now; this is what makes the rain follow.
    place.translation = h + glm::vec3(next.offset, next.height);
    place.rotation = next.rotation;
    drop.velocity = next.velocity;
  }
  for (const auto& [e, v] : shown) world.set_if_neq<engine::Visibility>(e, v);
  if (splashes.empty() || !state.mesh) return;
  auto cmd = world.commands();
  for (const Landed& s : splashes) {
    auto e = cmd.spawn(engine::Transform::from_translation(s.at), engine::Visibility::Inherited, engine::Mesh3d{*state.mesh},
                       engine::MeshMaterial3d<engine::StandardMaterial>{state.looks[s.look].material},
                       Splash{20.0f, s.size, state.looks[s.look].width});
    if (root) e.insert(engine::ChildOf{*root});
  }
}

void fade_splashes(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  // Life is counted in ticks of 1/25 second, so the 20 ticks given at spawning last 0.8 seconds at
  // any frame rate.
  const float k = time->delta_secs * 25.0f;
  std::vector<engine::Entity> gone;
  for (auto [e, splash, place] : world.query<Splash, engine::Transform>()) {
    splash.life -= k;
    splash.size += 0.03f * k;
    if (splash.life <= 0.0f) {
      gone.push_back(e);
      continue;
    }
    // The factor falls from 1.0 at life 20 to 0.5 at life 0 while the size grows by 0.6 in all. A
    // splash of size 1.0 and width 64 thus goes from 64 units to about 51.
    const float f = splash.life / 40.0f + 0.5f;
    place.scale = glm::vec3(splash.size * splash.width * f, splash.size * splash.width * f, f);
  }
  auto cmd = world.commands();
  for (engine::Entity e : gone) cmd.entity(e).despawn();
}

void mist_puffs(engine::World& world) {
  auto& state = world.local<MistState>();
  seed_if_unset(state.rng, 0x5EED0031u);
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!time || !map || !hero) {
    // Dropping the saved ticks here and outside the mist areas prevents a burst of puffs when mist
    // starts again.
    state.ticks = 0.0f;
    return;
  }
  const glm::vec3 h = hero->transform.translation;
  const float dt = time->delta_secs;
  const glm::vec3 d = state.last ? h - *state.last : glm::vec3(0.0f);
  state.last = h;
  const float m = glm::length(d);
  // A step of 300 units or more in one run counts as a jump, not as walking, so it gives no lead.
  const bool moving = m > 0.5f && m < 300.0f;
  // Puts puffs where the hero will be in 1.8 seconds: 10 units in 0.02 seconds is 500 a second, so
  // 900 units ahead. The test on dt avoids dividing by zero.
  const glm::vec2 lead = moving && dt > 0.0f ? glm::vec2(d) / dt * 1.8f : glm::vec2(0.0f);

  struct Where {
    float rate, cut;
    glm::vec3 values;
    const char* label;
  };
  std::optional<Where> where;
  const std::uint16_t number = map->record.map;
  if (number == 31 && h.x >= 5449.0f && h.x < 17822.0f && h.y >= 6784.0f && h.y < 22419.0f)
    where = Where{80.0f, 0.0f, {0.05f, 0.05f, 0.1f}, "Tulvarach section 2"};
  const auto* weather = world.get_resource<BrenniskWeather>();
  if (number == 34 && weather && weather->mode == 2) where = Where{50.0f, 200.0f, {0.07f, 0.07f, 0.07f}, "Brennisk weather 2"};
  if (!where) {
    state.ticks = 0.0f;
    return;
  }
  // Both tables share one index and must keep the same length. The diagonals are not normalised,
  // so 300 along (1, 1) is about 424 units away.
  constexpr float kDistance[] = {300, 250, 200, 300, 400, 400, 400, 400};
  constexpr glm::vec2 kDirection[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  state.ticks += dt * 25.0f;
  // Spends whole ticks only: a frame of 0.1 seconds adds 2.5, which gives two rounds and leaves
  // 0.5 for the next run.
  while (state.ticks >= 1.0f) {
    state.ticks -= 1.0f;
    // Rate 80 gives a chance of about 0.13 per tick, or 3.3 puffs a second; rate 50 gives about 2.
    // Standing still halves both through the next test.
    if (!(state.rng.next() < where->rate / 30.0f / 20.3f)) continue;
    if (!moving && !(state.rng.next() < 0.5f)) continue;
    const float r3 = state.rng.next(), r4 = state.rng.next();
    const std::size_t i = std::min<std::size_t>(7, static_cast<std::size_t>(8.0f * r3));
    // For entry 2 with a cut of 200 and a draw of 0.5, the distance is 200 - 200 + 125 = 125.
    const float distance = kDistance[i] - where->cut + std::floor(250.0f * r4);
    const glm::vec2 at = glm::vec2(h) + kDirection[i] * distance + lead;
    // Map 34 uses a fixed height and so draws one random number fewer per puff than the other
    // case.
    const float height = number == 34 ? 400.0f : ground_at(*map, at.x, at.y) + std::floor(20.0f * state.rng.next());
    world.write(effects::Mist{glm::vec3(at, height), where->values});
    if (state.puffs % 25 == 0)
      ORV_LOG(info, kLog, "ambience: mist puff {} at ({:.0f}, {:.0f}) ({})", state.puffs + 1, at.x, at.y, where->label);
    ++state.puffs;
  }
}

void clear_ambience(engine::World& world) {
  std::size_t count = 0;
  despawn_ambient_set(world, &count);
  world.resource_mut<Spawned>().up = false;
  ORV_LOG(info, kLog, "ambience: cleared {} weather entities on leaving the game", count);
}

}  // namespace orv::ambience
