/*
 * Drives castle scenery from one system, castle_effects, which copies the CastleSmoke messages of
 * the run, turns them into puffs whatever the map, and goes on to thunder and spirits only on the
 * castle maps. The helpers push sprites and joints into the Scene held by the FxContext, and the
 * thunder also writes a sound message. Smoke follows the messages, while thunder and spirits are
 * rolled once per due clock tick. The pillar bone and the log counters live in the system's local
 * CastleEffectsState between runs.
 */
#include "effects/world/castle_effects.hpp"

#include "audio_core/sfx.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/vec2.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

constexpr const char* kPillarModel = "Object19/Object04.bmd";
constexpr std::uint16_t kPillarType = 3;
constexpr float kPillarReach = 1500.0f;
// The counters are tested before they are raised, so the 1st, 26th and 51st events are logged.
constexpr std::uint64_t kCastleLogEvery = 25;

void smoke_puff(FxContext& ctx, const CastleSmoke& smoke) {
  // With draws from 0 to 1, s runs from 0.48 to 0.96. It sets both the size and the starting
  // height, so a puff of 0.5 starts 16 units above the ground.
  const float s = 1.5f * (0.32f + 0.32f * fx_rand_unit());
  const float x = smoke.x + 16.0f * fx_rand_unit() - 8.0f;
  const float y = smoke.y + 16.0f * fx_rand_unit() - 8.0f;
  const float h = ground_at(ctx, x, y);
  Sprite puff;
  puff.texture = "Effect/smoke05.OZT";
  puff.life = 32;
  puff.pos = {x, y, h + 32.0f * s};
  puff.damping = 1.0f;
  puff.rise = 2.56f;
  puff.size = s;
  puff.grow = 0.08f;
  puff.colour = glm::vec3(1.0f);
  puff.fade_out = 32.0f;
  puff.blend = 4;
  push_sprite(ctx.scene, puff);
  // The draw is made only for shaking smoke. The angle is overwritten, not added to, so with
  // several jolts in one run the last one stands, between -0.1 and -0.3. The Quake resource must
  // exist by now; castle_effects creates it before the first puff.
  if (smoke.shake && fx_rand_unit() < 0.2f) {
    ctx.world.resource_mut<Quake>().angle = -(0.1f + 0.2f * fx_rand_unit());
  }
}

// Poses the model at action 0, frame 0 and returns bone 1 by value, so the local cache may go when
// the function ends. The identity returned on failure leaves a pillar's own transform unchanged,
// which puts the strike at its translation.
glm::mat4 load_pillar_bone() {
  bmd::BmdCache cache;
  const bmd::SharedBmd model = bmd::read_bmd(cache, kPillarModel);
  if (!model || model->bones.size() <= 1) {
    ORV_LOG(info, kLog, "effects: no pillar model {}, thunder strikes the pillars' feet", kPillarModel);
    return glm::mat4(1.0f);
  }
  return bmd::bone_matrices(*model, 0, 0.0f)[1];
}

// Carries the bone through each near pillar's transform and takes the fourth column, the
// translation, as the strike point. An object without a Visibility component counts as visible.
std::vector<glm::vec3> pillar_tops(engine::World& world, glm::vec3 hero, const glm::mat4& bone) {
  std::vector<glm::vec3> tops;
  for (auto [e, object, place, vis] :
       world.query<const world::MapObject, const engine::Transform, engine::Maybe<const engine::Visibility>>()) {
    if (object.type != kPillarType || (vis != nullptr && *vis == engine::Visibility::Hidden)) continue;
    // The distance ignores height. Written as a negated "less than", the test also drops a pillar
    // whose distance is not a number.
    if (!(glm::distance(glm::vec2(place.translation), glm::vec2(hero)) < kPillarReach)) continue;
    tops.push_back(glm::vec3((place.matrix() * bone)[3]));
  }
  return tops;
}

// Needs a non-empty list: with no tops, size() - 1 would wrap around and the index would be out of
// range. With three tops a draw of 0.5 gives 1.5, cut to index 1; a draw of 1.0 would give 3 and
// is held to 2.
void thunder_on_pillar(FxContext& ctx, CastleEffectsState& state, const std::vector<glm::vec3>& tops) {
  const auto pick = static_cast<std::size_t>(static_cast<float>(tops.size()) * fx_rand_unit());
  const glm::vec3 t = tops[std::min(pick, tops.size() - 1)];
  // Separate statements fix the order of the draws; as arguments of one constructor call their
  // order would be unspecified.
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Flicker;
  j.params = {t.x, t.y, t.z, 0.0f, 0.0f, -16.0f, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f};
  j.texture = "Effect/JointThunder01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 50;
  j.fade = true;
  j.fade_start = 4;
  j.fade_divisor = 1.2f;
  j.head_mode = 2;
  j.width = std::floor(60.0f + 10.0f * u3);
  j.colour = glm::vec3(1.0f);
  j.life = 20;
  // The bolt's head starts 800 units above the strike point, up to 5 units off in x and y, and
  // heads straight down.
  j.head = t + glm::vec3(10.0f * u1 - 5.0f, 10.0f * u2 - 5.0f, 800.0f);
  j.direction = {0.0f, 0.0f, -1.0f};
  j.scroll = 1;
  push_joint(ctx.scene, std::move(j));
  for (int i = 0; i < 2; ++i) {
    Sprite spark;
    spark.texture = "Effect/Shiny02.OZJ";
    spark.life = 20;
    spark.pos = t;
    spark.size = 1.5f;
    spark.angle = 360.0f * fx_rand_unit();
    spark.spin = 20.0f;
    spark.colour = {0.5f, 0.6f, 1.0f};
    spark.fade_out = 4.0f;
    push_sprite(ctx.scene, spark);
  }
  ctx.world.write(audio::Sfx{fx_rand_unit() < 0.5f ? "Sound/eElec1.wav" : "Sound/eElec2.wav"});
  if (state.thunderbolts++ % kCastleLogEvery == 0) {
    ORV_LOG(info, kLog, "effects: zaldrin castle thunder on a pillar at {} ({} in view)", vec_text(t), tops.size());
  }
}

void rising_spirit(FxContext& ctx, CastleEffectsState& state, glm::vec3 hero) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  // The start lies in a square reaching 400 units either side of the hero and 150 units below the
  // hero's height.
  const glm::vec3 at{hero.x + 800.0f * u1 - 400.0f, hero.y + 800.0f * u2 - 400.0f, hero.z - 150.0f};
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Straight;
  j.texture = "Effect/JointSpirit02.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 15;
  j.fade = true;
  j.fade_start = 10;
  j.fade_divisor = 1.15f;
  j.head_mode = 2;
  j.width = 50.0f + 10.0f * u3;
  j.colour = glm::vec3(1.0f);
  j.life = 20;
  j.head = at;
  j.direction = {0.0f, 0.0f, 1.0f};
  j.speed = 10.0f;
  j.acceleration = 1.0f;
  j.colour_mode = 1;
  push_joint(ctx.scene, std::move(j));
  if (state.spirits++ % kCastleLogEvery == 0) {
    ORV_LOG(info, kLog, "effects: zaldrin castle spirit rises at {}", vec_text(at));
  }
}

// Tests the lowest attribute bit of the tile under the point. Tiles are stored row by row, 256 to
// a row, so tile (10, 2) is entry 522. Points off the grid, or past the end of a short or empty
// attribute list, give false.
bool safe_under(const world::TerrainMap& map, glm::vec3 at) {
  const std::int32_t tx = orv::terrain::tile_of(at.x), ty = orv::terrain::tile_of(at.y);
  if (tx < 0 || ty < 0 || tx > 255 || ty > 255) return false;
  const std::size_t i = static_cast<std::size_t>(tx) + 256u * static_cast<std::size_t>(ty);
  return i < map.terrain.attributes.size() && (map.terrain.attributes[i] & 1) != 0;
}

}  // namespace

bool is_zaldrin_castle_map(std::uint16_t map) { return map >= 18 && map <= 23; }

void castle_effects(engine::World& world) {
  if (!world.has_resource<Scene>()) return;
  std::vector<CastleSmoke> smokes;
  for (const CastleSmoke& s : world.read<CastleSmoke>()) smokes.push_back(s);
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const bool castle = map != nullptr && is_zaldrin_castle_map(map->record.map);
  if (smokes.empty() && !castle) return;

  // This must come before the puffs, since smoke_puff writes to the Quake resource.
  world.init_resource<Quake>();
  FxContext ctx = fx_context(world, nullptr);
  for (const CastleSmoke& s : smokes) smoke_puff(ctx, s);
  if (!castle) return;

  CastleEffectsState& state = world.local<CastleEffectsState>();
  // The identity fallback is stored too, so a missing model is looked up and logged once, not on
  // each run.
  if (!state.pillar_bone) state.pillar_bone = load_pillar_bone();
  std::optional<glm::vec3> hero;
  for (auto [e, player, place] : world.query<const player::Player, const engine::Transform>()) hero = place.translation;
  if (!hero) return;
  // Judged once and used for all ticks of this run, as is the hero's position.
  const bool safe = safe_under(*map, *hero);

  const Clock* clock = world.get_resource<Clock>();
  const std::uint32_t due = clock != nullptr ? clock->ticks_due : 0;
  // Rolling per due tick keeps the rates independent of the frame rate: about one thunder roll in
  // ten succeeds. The pillars are searched only after a successful roll, and nothing strikes when
  // none is near.
  for (std::uint32_t n = 0; n < due; ++n) {
    if (fx_rand_unit() < 0.1f) {
      const std::vector<glm::vec3> tops = pillar_tops(world, *hero, *state.pillar_bone);
      if (!tops.empty()) thunder_on_pillar(ctx, state, tops);
    }
    // When the hero's tile has the bit set, the test stops before the draw and no spirit rises.
    if (!safe && fx_rand_unit() < 0.1f) rising_spirit(ctx, state, *hero);
  }
}

void add_castle_effect_systems(engine::App& app) {
  // thunder_on_pillar writes Sfx messages, so the type is registered along with the system.
  app.add_message<audio::Sfx>();
  app.add_systems(engine::Update, castle_effects).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
