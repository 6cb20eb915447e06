/*
 * Drives the map ambience once per due effect tick. run_map_ambience notices a new map, has its
 * emitters loaded, and then replays the frame's due ticks through run_ambience_tick with one
 * shared effect context. Each tick pass marks the emitters near the hero, runs their effects by
 * folder, and afterwards keeps alive the sprites tied to those emitters. The state lives in the
 * system's local storage, and the last_near stamps link the emitter loop to the sprite loop.
 */
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/world/ambience.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "world/maps/map_records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <optional>

namespace orv::effects {
namespace {

constexpr std::uint32_t kAmbienceButterflyPhase = 102;  // each flower tries once in this many ticks
constexpr std::uint32_t kAmbienceReportEvery = 250;
constexpr std::int32_t kAmbienceKeptLife = 50;

}  // namespace

void run_ambience_tick(FxContext& ctx, AmbienceState& state, std::uint32_t f, glm::vec2 hero,
                       std::uint8_t vhoskar_flag) {
  // A butterfly spawned at tick 1000 counts through tick 1249 and is dropped at 1250. The unsigned
  // difference also holds when the tick number wraps.
  std::erase_if(state.butterfly_ticks, [f](std::uint32_t t) { return f - t >= kButterflyTicks; });
  const auto alive = static_cast<std::uint32_t>(state.butterfly_ticks.size());

  AmbienceTick tick;
  tick.f = f;
  tick.wave = (std::sin(static_cast<float>(f) * 0.04f * 1000.0f * 0.001f) + 1.0f) / 2.0f;
  tick.phase = f % kAmbienceButterflyPhase;
  // Worked out once for the whole tick; the emitters compare it with tick.spawned, which they
  // raise as they go.
  tick.free = alive < kMostButterflies ? kMostButterflies - alive : 0;
  tick.folder = state.folder;
  tick.vhoskar_flag = vhoskar_flag;

  std::uint32_t near = 0;
  for (std::uint32_t i = 0; i < state.emitters.size(); ++i) {
    AmbienceEmitter& e = state.emitters[i];
    const float d = glm::length(glm::vec2(e.position.x, e.position.y) - hero);
    // Written as a negated comparison so that a distance that is not a number counts as far.
    if (!(d < kAmbienceReach)) {
      // An emitter last near at tick 100 may build its bank again from tick 151. The wait is one
      // tick longer than the life of 50 that the sprite loop below keeps topping up.
      if (e.bank_built && f - e.last_near >= kBankFarTicks) e.bank_built = false;
      continue;
    }
    ++near;
    e.last_near = f;
    if (state.folder == 32) {
      run_tulvarach_emitter(ctx, e, tick);
    } else {
      run_vhoskar_emitter(ctx, e, i, tick);
    }
  }

  if (tick.spawned > 0) {
    // The new spawns are not in butterfly_ticks yet, so they are added to its size here; the
    // insert must stay after this line or they would count twice.
    ORV_LOG(info, kLog, "effects: {} butterflies out of the Tulvarach' flowers, {} alive", tick.spawned,
            tick.spawned + state.butterfly_ticks.size());
    state.butterfly_ticks.insert(state.butterfly_ticks.end(), tick.spawned, f);
  }

  // Sprites of a near emitter (its cloud banks) stay while the hero does.
  for (Sprite& s : ctx.scene.sprites) {
    if (!s.spare || *s.spare >= state.emitters.size()) continue;
    // Needs the emitter loop above to have stamped last_near for this tick already.
    if (state.emitters[*s.spare].last_near != f) continue;
    // Lives of 50 or less are set back to 50, longer ones are left alone. Once the hero is out of
    // reach the sprite is no longer topped up.
    if (s.life < kAmbienceKeptLife + 1) s.life = kAmbienceKeptLife;
  }

  if (f - state.last_report > kAmbienceReportEvery - 1) {
    state.last_report = f;
    ORV_LOG(info, kLog, "effects: vhoskar fx from {} near objects, {} particles, {} joints", near,
            ctx.scene.sprites.size(), ctx.scene.joints.size());
  }
}

void run_map_ambience(engine::World& world) {
  if (!world.has_resource<Scene>() || !world.has_resource<Clock>()) return;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (map == nullptr) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;

  AmbienceState& state = world.local<AmbienceState>();
  const std::uint32_t folder = world::data_folder_number(map->record);
  // A map built again on the same folder (a return to the world, a switch to the same map) has
  // lost its effect records with the clear-out: its one-time effects are built anew as well.
  if (folder != state.folder || map->root != state.root) {
    state.root = map->root;
    // The anchor model is read through the model cache, when the asset stores exist.
    assets::Cache* cache = world.get_resource_mut<assets::Cache>();
    // Done before the check for due ticks, so a map change is taken up even in a frame without
    // one.
    enter_ambience_folder(state, folder, cache != nullptr ? &cache->models : nullptr);
  }

  const Clock clock = world.resource<Clock>();
  if (state.emitters.empty() || clock.ticks_due == 0) return;

  const glm::vec3 at = std::get<1>(*hero).translation;
  const vhoskar::VhoskarState* event = world.get_resource<vhoskar::VhoskarState>();
  const std::uint8_t flag = event != nullptr && event->tower_open ? 1 : 0;
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "run_map_ambience");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (std::uint32_t k = 1; k <= clock.ticks_due; ++k) {
    // Oldest tick first: with tick_count 100 and 3 ticks due, f runs 98, 99, 100. All of them use
    // the hero's present position.
    const std::uint32_t f = clock.tick_count - clock.ticks_due + k;
    run_ambience_tick(ctx, state, f, glm::vec2(at.x, at.y), flag);
  }
}

void add_ambience_systems(engine::App& app) {
  app.add_systems(engine::Update, run_map_ambience).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
