// Nyrathe, the tower event's boss, is a placed map object carrying the boss's skeleton. Its acts
// come as messages: a storm column with stones falling around the hero, a rain of burning stones
// in four waves, and the boss's bursting, a 150-tick run of explosions, smoke and shards at points
// of its skeleton.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/world/nyrathe_effects.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "world/components.hpp"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::string_view kNyratheBossModel = "Object40/Object01.bmd";
constexpr float kNyratheFallbackNorth = 1500.0f;
constexpr std::uint32_t kNyratheWaveGap = 25;
constexpr std::uint8_t kNyratheWaves = 4;
// The run splits into five stretches of 30 ticks in nyrathe_burst_tick; a larger total would go on
// in its default case.
constexpr std::uint32_t kNyratheBurstTicks = 150;
constexpr std::uint8_t kNyratheDriftMode = 2;  // the particle drifts sideways and floats up
constexpr std::array<std::uint64_t, 11> kNyratheSmokeBones{3, 5, 18, 19, 23, 25, 26, 27, 28, 29, 30};

// glm::quat takes w first, the cosine of half the angle: cos 45 = 0.7071068 here, cos 15 =
// 0.9659259 below.
const glm::quat kNyratheStormTurn{0.7071068f, 0.7071068f, 0.0f, 0.0f};   // 90 degrees about x
const glm::quat kNyratheStoneTurn{0.9659259f, 0.0f, 0.25881907f, 0.0f};  // 30 degrees about y

std::string_view nyrathe_act_name(siege_war::NyratheFx act) {
  switch (act) {
    case siege_war::NyratheFx::Storm: return "Storm";
    case siege_war::NyratheFx::StoneRain: return "StoneRain";
    case siege_war::NyratheFx::BattleEnd: return "BattleEnd";
  }
  return "";
}

float nyrathe_floor(float v) { return std::floor(v); }

void nyrathe_explosion(Scene& scene, glm::vec3 at, float size) {
  scene.blast_points.push_back(at);
  push_sprite(scene, explosion_sheet("Effect/Explotion01.OZJ", 20, at, size));
}

void nyrathe_storm(FxContext& ctx, const NyratheBoss& boss) {
  const float u = fx_rand_unit();
  const glm::vec3 p = nyrathe_boss_point(boss, 34, {60.0f * u - 150.0f, 0.0f, 0.0f});
  const auto storm = spawn_effect_model_animated(ctx, "Skill/nyrathetonedo.bmd",
                                                 engine::Transform{p, kNyratheStormTurn, glm::vec3(3.5f)}, 1,
                                                 kEveryMesh, 1.0f, 0.25f, {0.2f, 0.2f, 0.4f}, 0);
  KindPart column = KindPart::of(FxKind::LightningField);
  column.set_vec3(4, boss.hero).set_f32(16, 1.0f);
  queue_fx_spawn(ctx, column, 50, p, kDefaultHeading, std::nullopt, storm);

  for (int i = 0; i < 100; ++i) {
    // C++ sets no order for evaluating function arguments, so giving each draw its own statement
    // spends the random sequence as written.
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    // The stones start on a 90-unit grid, -900 to 810 from the hero in x and y, and 500 to 900
    // units below. A draw of 0.75 gives floor(15) - 10 = 5, so 450 units.
    const glm::vec3 at{boss.hero.x + 90.0f * (nyrathe_floor(20.0f * u1) - 10.0f),
                       boss.hero.y + 90.0f * (nyrathe_floor(20.0f * u2) - 10.0f),
                       boss.hero.z - 500.0f - 100.0f * nyrathe_floor(5.0f * u3)};
    spawn_sprite_particle(ctx, u4 < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd", at, kNyratheDriftMode,
                          std::nullopt, 1.0f);
  }
}

// One burning stone is two queued effects at the same point, the rock and its blue fire, plus a
// smoke joint that trails the rock.
void nyrathe_stone(FxContext& ctx, glm::vec3 hero) {
  static constexpr std::array<std::string_view, 3> kStones{"Skill/nyrathestone01.bmd", "Skill/nyrathestone02.bmd",
                                                           "Skill/nyrathestone03.bmd"};
  static constexpr std::array<float, 3> kFireShare{0.8f, 0.6f, 0.5f};
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const float u5 = fx_rand_unit();
  const float u6 = fx_rand_unit();
  const glm::vec3 at{hero.x + 80.0f * (nyrathe_floor(20.0f * u1) - 10.0f) + 500.0f,
                     hero.y + 80.0f * (nyrathe_floor(20.0f * u2) - 10.0f), hero.z + 300.0f + 100.0f * nyrathe_floor(10.0f * u3)};
  // The remainder keeps the index inside the table even for a draw of 1. k picks the stone and its
  // fire share together, so both tables must keep the same order and length.
  const auto k = static_cast<std::size_t>(nyrathe_floor(3.0f * u4)) % kStones.size();
  // The fire scale runs from 5 to 8 before its share: a draw of 0.5 gives 5 / 3 + 5 = 6.67, and
  // stone 1 with share 0.6 burns at 4.0. The rock's own scale lies between 7.5 and 8.2.
  const float fire_scale = nyrathe_floor(10.0f * u5) / 3.0f + 5.0f;
  const float stone_scale = 0.1f * nyrathe_floor(8.0f * u6 + 15.0f) + 6.0f;

  ModelLook plain;
  plain.colour_offset = glm::vec3(1.0f);
  const auto stone = spawn_effect_model(ctx, kStones[k], engine::Transform{at, kNyratheStoneTurn, glm::vec3(stone_scale)}, plain);
  const engine::Entity falling =
      queue_fx_spawn(ctx, KindPart::of(FxKind::FallingRock, 0), 40, at, kDefaultHeading, std::nullopt, stone);

  Joint smoke;
  smoke.anchor = Anchor::world();
  smoke.kind = JointKind::Driven;
  smoke.texture = "Effect/smoke01.OZJ";
  smoke.head_texture = "Effect/flare01.OZJ";
  smoke.max_points = 10;
  smoke.head_mode = 2;
  smoke.width = 100.0f;
  smoke.colour = glm::vec3(0.4f);
  smoke.life = 2;
  smoke.head = at;
  smoke.direction = {0.0f, 0.0f, -1.0f};
  const std::uint32_t trail = push_joint(ctx.scene, std::move(smoke));
  ctx.commands.entity(falling).insert(Fall{{0.0f, 0.0f, -60.0f}}, Trail{trail});

  ModelLook glowing;
  glowing.glow = 1;
  glowing.glow_mesh = kEveryMesh;
  glowing.colour_offset = glm::vec3(1.0f);
  const auto fire = spawn_effect_model(ctx, "Skill/nyrathestonebluefire.bmd",
                                       engine::Transform{at, kNyratheStoneTurn, glm::vec3(fire_scale * kFireShare[k])},
                                       glowing);
  const engine::Entity burning =
      queue_fx_spawn(ctx, KindPart::of(FxKind::FallingRock, 1), 40, at, kDefaultHeading, std::nullopt, fire);
  // The same velocity as the rock's Fall; if the two differed, the fire would part from its stone.
  ctx.commands.entity(burning).insert(Fall{{0.0f, 0.0f, -60.0f}});
}

void nyrathe_shards(FxContext& ctx, const NyratheBoss& boss) {
  ModelLook glowing;
  glowing.glow = 1;
  glowing.glow_mesh = kEveryMesh;
  for (const std::uint64_t bone : {11u, 21u, 24u}) {
    const glm::vec3 at = nyrathe_boss_point(boss, bone, {0.0f, -100.0f, 0.0f});
    const auto shard = spawn_effect_model(ctx, "Skill/arrowsre05.bmd", engine::Transform::from_translation(at), glowing);
    KindPart part = KindPart::of(FxKind::PulsingModel);
    part.set_f32(4, 1.0f).set_f32(8, 1.0f);
    queue_fx_spawn(ctx, part, 40, at, kDefaultHeading, std::nullopt, shard);
  }
}

// A point in a cube, not a ball: each axis runs from -spread to spread, so with spread 50 a draw
// of 0.75 gives 25.
glm::vec3 nyrathe_offset(float spread) {
  const float x = 2.0f * spread * fx_rand_unit() - spread;
  const float y = 2.0f * spread * fx_rand_unit() - spread;
  const float z = 2.0f * spread * fx_rand_unit() - spread;
  return {x, y, z};
}

std::uint64_t nyrathe_smoke_bone() {
  // The 11 is the table's size written out; a bone added to the table would go unpicked unless it
  // is raised too. The remainder only matters for a draw of 1.
  return kNyratheSmokeBones[static_cast<std::size_t>(nyrathe_floor(11.0f * fx_rand_unit())) % kNyratheSmokeBones.size()];
}

// Blast and smoke choose their bones separately, so they need not meet. j makes the blast larger:
// 1.0 to 1.9 for j = 0, 4.0 to 4.9 for j = 2.
void nyrathe_blast_pair(Scene& scene, const NyratheBoss& boss, int j) {
  const std::uint64_t b1 = nyrathe_smoke_bone();
  const glm::vec3 blast = nyrathe_boss_point(boss, b1, nyrathe_offset(50.0f));
  nyrathe_explosion(scene, blast, 1.0f + 1.5f * static_cast<float>(j) + nyrathe_floor(10.0f * fx_rand_unit()) / 10.0f);

  const std::uint64_t b2 = nyrathe_smoke_bone();
  const glm::vec3 at = nyrathe_boss_point(boss, b2, nyrathe_offset(100.0f));
  Sprite smoke = sprite_at("Effect/smoke01.OZJ", 30, at, nyrathe_floor(4.0f * fx_rand_unit()) + 1.5f);
  smoke.rise = 1.0f;
  smoke.grow = 0.02f;
  smoke.colour = {1.0f, 0.5f, 0.3f};
  smoke.fade_out = 30.0f;
  push_sprite(scene, std::move(smoke));
}

// e must be below 150, which run_nyrathe_tick sees to. Ticks 0-29 give scattered explosions, 30-59
// and 90-119 only shards, 60-89 and 120-149 three blast pairs a tick through the default case.
void nyrathe_burst_tick(FxContext& ctx, const NyratheBoss& boss, std::uint32_t e) {
  switch (e / 30) {
    case 0:
      // One tick in five on average sets off three explosions at once, on bones 33 to 74; a number
      // past the end of the skeleton lands on the object's position.
      if (fx_rand_unit() < 0.2f) {
        for (int i = 0; i < 3; ++i) {
          const auto bone = static_cast<std::uint64_t>(33.0f + nyrathe_floor(42.0f * fx_rand_unit()));
          const float size = 1.5f + nyrathe_floor(10.0f * fx_rand_unit()) / 20.0f;
          nyrathe_explosion(ctx.scene, nyrathe_boss_point(boss, bone, glm::vec3(0.0f)), size);
        }
      }
      break;
    case 1:
    case 3:
      // Only the first tick of the stretch acts: e = 90 makes shards, e = 95 nothing. If
      // nyrathe_effects leaves early in that tick's frame, the shards are not made up later.
      if (e % 30 == 0) nyrathe_shards(ctx, boss);
      break;
    default:
      for (int j = 0; j < 3; ++j) nyrathe_blast_pair(ctx.scene, boss, j);
      break;
  }
}

}  // namespace

glm::vec3 nyrathe_boss_point(const NyratheBoss& boss, std::uint64_t bone, glm::vec3 offset) {
  if (!boss.object) return boss.hero + glm::vec3(0.0f, kNyratheFallbackNorth, 0.0f);
  const engine::Transform& t = *boss.object;
  if (bone >= boss.bones.size()) return t.translation;
  // The offset is in the bone's space and only afterwards scaled, turned and moved by the object:
  // with an identity bone matrix, no object rotation and scale 2, (0, -100, 0) ends 200 units
  // along negative y.
  const glm::vec3 local = glm::vec3(boss.bones[bone] * glm::vec4(offset, 1.0f));
  return t.translation + t.rotation * (t.scale * local);
}

NyratheBoss find_nyrathe_boss(engine::World& world, glm::vec3 hero) {
  NyratheBoss boss;
  boss.hero = hero;
  for (auto [e, object, placed] : world.query<const world::MapObject, const engine::Transform>()) {
    if (object.type != 0) continue;
    boss.object = placed;
    break;
  }
  if (!boss.object) return boss;
  assets::Cache* cache = world.get_resource_mut<assets::Cache>();
  if (cache == nullptr) return boss;
  const bmd::SharedBmd model = bmd::read_bmd(cache->models, kNyratheBossModel);
  if (model) bmd::bone_matrices_into(boss.bones, *model, 0, 0.0f);
  return boss;
}

void run_nyrathe_act(FxContext& ctx, NyratheState& state, const NyratheBoss& boss, siege_war::NyratheFx act,
                     std::uint32_t now) {
  switch (act) {
    case siege_war::NyratheFx::Storm:
      ORV_LOG(info, kLog, "effects: Nyrathe {}", nyrathe_act_name(act));
      nyrathe_storm(ctx, boss);
      return;
    case siege_war::NyratheFx::StoneRain:
      ORV_LOG(info, kLog, "effects: Nyrathe {}", nyrathe_act_name(act));
      // The first wave is due at `now` itself, so it can fall in this same frame's tick loop. A
      // second message sets the count back to four instead of adding to it.
      state.rain = NyratheRain{true, now, kNyratheWaves};
      return;
    case siege_war::NyratheFx::BattleEnd:
      ORV_LOG(info, kLog, "effects: Nyrathe {}", nyrathe_act_name(act));
      state.burst = NyratheBurst{true, now};
      return;
  }
}

void run_nyrathe_tick(FxContext& ctx, NyratheState& state, const NyratheBoss& boss, std::uint32_t t) {
  NyratheRain& rain = state.rain;
  // The signed difference stays right when the tick count wraps: t = 5 with next_wave = 4294967294
  // gives 7, so the wave is due.
  if (rain.active && static_cast<std::int32_t>(t - rain.next_wave) >= 0) {
    for (int i = 0; i < 10; ++i) nyrathe_stone(ctx, boss.hero);
    // waves_left still counts the wave just dropped, so four waves fall at 0, 25, 50 and 75 ticks.
    // The next one is timed from t, so a late wave pushes back those after it.
    if (rain.waves_left >= 2) {
      rain.next_wave = t + kNyratheWaveGap;
      rain.waves_left -= 1;
    } else {
      rain.active = false;
    }
  }

  NyratheBurst& burst = state.burst;
  if (!burst.active) return;
  const std::int32_t since = static_cast<std::int32_t>(t - burst.start);
  // Ticks before the start count as 0: a burst begun at tick 100 in a frame with three ticks due
  // is run for 98, 99 and 100, each time with e = 0.
  const std::uint32_t e = since > 0 ? static_cast<std::uint32_t>(since) : 0;
  if (e >= kNyratheBurstTicks) {
    ORV_LOG(info, kLog, "effects: Nyrathe's bursting done");
    burst.active = false;
    return;
  }
  nyrathe_burst_tick(ctx, boss, e);
}

void nyrathe_effects(engine::World& world) {
  std::vector<siege_war::NyratheFx> acts;
  for (const siege_war::NyratheFx& act : world.read<siege_war::NyratheFx>()) acts.push_back(act);
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || !world.has_resource<Scene>()) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;
  NyratheState& state = world.local<NyratheState>();
  // Leaves before the boss is searched for and its skeleton posed, work that is done anew in each
  // frame with something to show.
  if (acts.empty() && !state.rain.active && !state.burst.active) return;

  const Clock now = *clock;
  const NyratheBoss boss = find_nyrathe_boss(world, std::get<1>(*hero).translation);
  // ctx gets a pointer into this optional, so it must be declared first and outlive ctx.
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "nyrathe_effects");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  // Acts come before ticks, so a rain or burst that starts now already gets this frame's ticks.
  for (const siege_war::NyratheFx act : acts) run_nyrathe_act(ctx, state, boss, act, now.tick_count);
  for (std::uint32_t i = 0; i < now.ticks_due; ++i) {
    // Goes through the due ticks oldest first and ends on tick_count: a count of 100 with 3 due
    // gives 98, 99, 100.
    run_nyrathe_tick(ctx, state, boss, now.tick_count - now.ticks_due + i + 1);
  }
}

}  // namespace orv::effects
