/*
 * Turns a frame's network events into sprites, joints, effect models, sounds and cast records. The
 * entry point copies out the event kinds it handles, builds one Run around the shared effect
 * context and hands the events to their handlers in the order read. That order matters: a raw
 * skill packet is held for a later skill event to match, and a swing tells a later hit where the
 * blow came from. What the Run gathers lasts for one call, while PacketMemory stays in the world
 * as a resource. Skill and area events end in a cast record, with one record kept per caster and
 * skill.
 */
#include "effects/events/packet_effects.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/combat_systems.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "monsters/look_class.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <variant>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::uint32_t kSwingGap = 12;    // a monster's next swing effect waits more than this
constexpr std::uint32_t kMemoryTicks = 33;  // swing and last-skill entries are forgotten this old

// A skill use decoded straight from a raw packet, held until a SkillUsed event with the same three
// values turns up.
struct Echo {
  std::uint16_t skill = 0;
  std::uint16_t caster = 0;
  std::uint16_t target = 0;
};

// The state of one spawn_packet_effects call. The world and context are borrowed, so a Run must
// not outlive them. The echoes and swung_at start empty in each call, so a hit can be paired only
// with a swing from the same batch; casts starts with the pairs that already have a record.
struct Run {
  engine::World& world;
  FxContext& ctx;
  std::optional<engine::Entity> hero;
  const actors::Actors* actors = nullptr;
  std::vector<Echo> echoes;
  CastKeys casts;
  std::unordered_map<std::uint16_t, std::uint16_t> swung_at;  // struck id -> the last monster seen swinging at it
};

// The hero's index is tested first, so the hero resolves even when there is no actor table. An id
// whose entity is no longer alive gives nothing, which lets callers use the result without a check
// of their own.
std::optional<engine::Entity> entity_of(const Run& run, std::uint16_t id) {
  if (id == net::kHeroIndex) return run.hero;
  if (run.actors == nullptr) return std::nullopt;
  const auto e = run.actors->find(id);
  if (!e || !run.world.alive(*e)) return std::nullopt;
  return e;
}

std::optional<glm::vec3> position_of(const engine::World& world, engine::Entity e) {
  if (const auto* t = world.get<engine::Transform>(e)) return t->translation;
  return std::nullopt;
}

// The entity's rotation applied to (0, -1, 0), in the ground plane; (0, -1) when that is nothing.
glm::vec3 facing_of(const engine::World& world, engine::Entity e) {
  glm::vec3 f{0.0f, -1.0f, 0.0f};
  if (const auto* t = world.get<engine::Transform>(e)) f = t->rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  f.z = 0.0f;
  const float len = glm::length(f);
  // Written as a negated test so that a NaN length also takes the fallback. An entity facing
  // straight up or down has no length left once z is dropped, and dividing by it would spoil every
  // position built on the result.
  if (!(len > 1e-6f)) return {0.0f, -1.0f, 0.0f};
  return f / len;
}

// The turn taking (0, -1, 0) onto a ground direction.
glm::quat turn_onto(glm::vec3 d) {
  // The quarter turn is there because the rest direction is -y, not +x. For (1, 0, 0) atan2 gives
  // 0, and the added 90 degrees carries (0, -1) onto (1, 0).
  return glm::angleAxis(std::atan2(d.y, d.x) + glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
}

const actors::Actor* actor_of(const engine::World& world, engine::Entity e) { return world.get<actors::Actor>(e); }

glm::vec3 tile_point(const FxContext& ctx, std::uint8_t x, std::uint8_t y) {
  // The half puts the point in the middle of a tile 100 units wide: tile 10 gives 1050, not its
  // edge at 1000.
  const float px = (static_cast<float>(x) + 0.5f) * 100.0f;
  const float py = (static_cast<float>(y) + 0.5f) * 100.0f;
  return {px, py, ground_at(ctx, px, py)};
}

void sound_at(engine::World& world, const char* path, glm::vec3 at) { world.write(audio::SfxAt{path, at}); }

// ---- skill uses

void fade_out(Run& run, engine::Entity e, float rate) {
  run.ctx.commands.entity(e).insert(Vanish{}, assets::Fade{1.0f, 0.0f, rate});
}

void spark_column(Run& run, glm::vec3 at) {
  queue_fx_spawn(run.ctx, KindPart::of(FxKind::SparkColumn), 10, at, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
}

void spawn_combo(Run& run, glm::vec3 caster_at) {
  const glm::vec3 p = caster_at + glm::vec3(0.0f, 0.0f, 50.0f);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  const auto model = spawn_effect_model(run.ctx, "Skill/combo.bmd", engine::Transform::from_translation(p), look);
  KindPart part = KindPart::of(FxKind::PuffModel);
  part.set_f32(4, 1.0f).set_f32(8, 0.1f).set_f32(12, 1.0f);
  queue_fx_spawn(run.ctx, part, 20, p, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
  for (int i = 0; i < 60; ++i) {
    // u0 feeds both tilt and speed, so the two are tied: 0 gives -10 degrees and speed 10, 0.5
    // gives 10 degrees and 14.5. The draw thrown away after u1 still advances the sequence, so
    // removing it would change what the later draws receive.
    const float u0 = fx_rand_unit();
    const float u1 = fx_rand_unit();
    (void)fx_rand_unit();
    const float u3 = fx_rand_unit();
    const glm::quat tilt = glm::angleAxis(glm::radians(40.0f * u0 - 10.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat spin = glm::angleAxis(glm::radians(360.0f * u1), glm::vec3(0.0f, 0.0f, 1.0f));
    Joint j;
    j.kind = JointKind::Straight;
    j.texture = "Effect/flare01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 0;
    j.head_colour = glm::vec3(0.1f, 0.5f, 1.0f);
    j.head_size = 0.7f + 0.4f * u3;
    j.head_mode = 0;
    j.width = 10.0f;
    j.colour = glm::vec3(1.0f);
    j.life = 20;
    j.head = p;
    // Tilt comes first, about x, and the spin about z then swings the tilted direction round
    // without changing its slope. The other way round, the slope would depend on the spin and the
    // even ring would be lost.
    j.direction = spin * (tilt * glm::vec3(0.0f, -1.0f, 0.0f));
    j.speed = 10.0f + 9.0f * u0;
    push_joint(run.ctx.scene, std::move(j));
  }
  ORV_LOG(info, kLog, "effects: combo at {}", vec_text(caster_at));
}

// Draws the few skills that show something at once; any other number passes through the switch and
// is only remembered. A caster without a transform is taken to stand at the origin.
void skill_by_number(Run& run, const net::SkillUsed& used, engine::Entity caster, std::optional<engine::Entity> target) {
  const glm::vec3 caster_at = position_of(run.world, caster).value_or(glm::vec3(0.0f));
  switch (used.skill) {
    case 15:
      spark_column(run, caster_at);
      if (target) {
        if (const auto at = position_of(run.world, *target)) spark_column(run, *at);
        // The hero fades three times as fast as any other target. The target is known to hold a
        // value here, so a missing hero cannot compare equal to it.
        fade_out(run, *target, target == run.hero ? 3.75f : 1.25f);
      }
      break;
    case 6:
      spark_column(run, caster_at);
      fade_out(run, caster, 1.25f);
      break;
    case 59:
      spawn_combo(run, caster_at);
      break;
    case 77:
      // Heard as it is, wherever the caster stands.
      run.world.write(audio::Sfx{"Sound/infinityArrow.wav"});
      break;
    default:
      break;
  }
  auto& memory = run.world.resource_mut<PacketMemory>();
  // Done for every skill, drawn or not. Each caster has one entry, so a newer skill replaces the
  // older, and 150 is stored as 50, which is what readers of last_skill have to look for.
  memory.last_skill[caster] = {used.skill == 150 ? std::uint16_t{50} : used.skill, run.ctx.scene.current_tick};
}

void monster_swing(Run& run, engine::Entity caster, std::optional<engine::Entity> target) {
  const auto* actor = actor_of(run.world, caster);
  if (actor == nullptr || !actor->is_monster() || !monster_swing_has_effect(actor->class_number)) return;
  const std::uint32_t now = run.ctx.scene.current_tick;
  auto& throttle = run.world.resource_mut<PacketMemory>().swing_throttle;
  // A swing drawn at tick 100 holds back others up to tick 112; 113 is the first that passes. A
  // swing turned away here does not renew the stored tick, so steady swinging still shows an
  // effect at intervals.
  if (const auto it = throttle.find(caster); it != throttle.end() && now - it->second <= kSwingGap) return;
  throttle[caster] = now;
  KindPart part = KindPart::of(FxKind::MonsterAttack);
  // The part carries the look class worked out from class number and index, not the raw class
  // number that chose whether there is an effect. The target may be empty.
  part.set<std::uint16_t>(2, monsters::look_class(actor->class_number, actor->index));
  part.set_entity(8, target);
  queue_fx_spawn(run.ctx, part, 14, position_of(run.world, caster).value_or(glm::vec3(0.0f)), {0.0f, -1.0f, 0.0f},
                 caster, std::nullopt);
  ORV_LOG(info, kLog, "effects: monster {} swings", actor->class_number);
}

// The hero is recognised by its Player component and read from there. Other characters give their
// gear only when their look is present, so a caster without one leaves the record's look empty.
std::optional<actors::GearLook> look_of(const engine::World& world, engine::Entity e) {
  if (const auto* hero = world.get<player::Player>(e)) return combat::hero_gear(*hero);
  if (const auto* actor = actor_of(world, e); actor && actors::look_present(actor->look)) return actors::gear_of(actor->look);
  return std::nullopt;
}

// The common form of both cast events. A skill event fills in the target and the target's
// position; an area skill has no target and fills in the point and the tile.
struct CastSeen {
  std::uint16_t skill = 0;
  engine::Entity caster{};
  std::optional<engine::Entity> target;
  std::optional<glm::vec3> aim_point;
  std::optional<std::pair<std::int32_t, std::int32_t>> aim_tile;
};

// Ends in one of three ways: a new record for a pair not seen before, new values for a record that
// has run long enough, or nothing but a log line when the waiting record is still young.
void keep_cast_record(Run& run, const CastSeen& cast) {
  const auto key = std::make_pair(cast.caster, cast.skill);
  // The insert tests and claims the pair in one step, so a second event for it in the same batch
  // does not spawn a second record.
  if (run.casts.insert(key).second) {
    Pending record;
    record.caster = cast.caster;
    record.skill = cast.skill;
    record.target = cast.target;
    record.aim_point = cast.aim_point;
    record.aim_tile = cast.aim_tile;
    record.look = look_of(run.world, cast.caster);
    // A child of the map root: the record goes with the map like every effect.
    auto spawned = run.ctx.commands.spawn(std::move(record));
    if (run.ctx.map && !run.ctx.map->root.is_null()) spawned.insert(engine::ChildOf{run.ctx.map->root});
    return;
  }
  for (auto [e, record] : run.world.query<Pending>()) {
    // A record at 2 ticks is passed over and keeps its first target and point; from 3 ticks on the
    // event counts as the next cast and overwrites them.
    if (record.caster != cast.caster || record.skill != cast.skill || record.ticks <= 2) continue;
    record.next_cast = true;
    record.target = cast.target;
    record.aim_point = cast.aim_point;
    record.aim_tile = cast.aim_tile;
    ORV_LOG(info, kLog, "effects: echo of {} is the next cast, the last one born now", cast.skill);
    return;
  }
  // Worked out for the log line alone; the waiting record is left untouched.
  std::optional<std::pair<std::int32_t, std::int32_t>> tile = cast.aim_tile;
  if (!tile && cast.aim_point) {
    tile = std::make_pair(orv::terrain::tile_of(cast.aim_point->x), orv::terrain::tile_of(cast.aim_point->y));
  }
  ORV_LOG(info, kLog, "effects: echo of {}, folded into the cast already waiting (tile {})", cast.skill,
          tile ? fmt::format("[{}, {}]", tile->first, tile->second) : std::string("none"));
}

// An entry made at tick 100 goes at tick 133. The limit has to stay above kSwingGap, or a swing
// could be forgotten while it should still hold back the next one.
void forget_old(Run& run) {
  auto& memory = run.world.resource_mut<PacketMemory>();
  const std::uint32_t now = run.ctx.scene.current_tick;
  std::erase_if(memory.swing_throttle, [&](const auto& kv) { return now - kv.second >= kMemoryTicks; });
  std::erase_if(memory.last_skill, [&](const auto& kv) { return now - kv.second.second >= kMemoryTicks; });
}

// Xelvorn or an illusion turning immune (201 magic, 202 physical): the shell follows the notice.
void note_boss_immunity(Run& run, const net::SkillUsed& used, engine::Entity caster) {
  if (used.skill != 201 && used.skill != 202) return;
  const auto* actor = actor_of(run.world, caster);
  if (actor == nullptr || !actor->is_monster()) return;
  const std::uint8_t rank = monster_series_rank(actor->class_number);
  if (rank != 7 && rank != 8) return;
  auto* shields = run.world.get_resource_mut<BossShields>();
  // The list is created the first time it is needed, and the pointer is fetched again because the
  // earlier lookup gave null.
  if (shields == nullptr) {
    run.world.insert_resource(BossShields{});
    shields = run.world.get_resource_mut<BossShields>();
  }
  // The second value tells the two notices apart: 1 for 201, 0 for 202.
  shields->list.push_back({caster, static_cast<std::uint8_t>(used.skill == 201 ? 1 : 0)});
}

// An echo is looked up before anything is drawn, because a match on a monster of series rank 7 or
// 8 ends the event with no effect and no cast record. Otherwise the immediate effects come first
// and the cast record last. A missing target is allowed; a missing caster ends the work.
void on_skill_used(Run& run, const net::SkillUsed& used) {
  forget_old(run);
  const auto target = entity_of(run, used.target);
  const auto echo = std::ranges::find_if(run.echoes, [&](const Echo& e) {
    return e.skill == used.skill && e.caster == used.caster && e.target == used.target;
  });
  if (echo != run.echoes.end()) {
    *echo = run.echoes.back();
    // Each echo answers one event. The last entry has filled the gap, so the list's order is not
    // kept, which a search by value does not need.
    run.echoes.pop_back();
    const auto* struck = target ? actor_of(run.world, *target) : nullptr;
    if (struck && struck->is_monster()) {
      const std::uint8_t rank = monster_series_rank(struck->class_number);
      if (rank == 7 || rank == 8) {
        ORV_LOG(info, kLog, "effects: {}'s {} refused by Xelvorn {}'s magic immunity: not drawn again", used.caster,
                used.skill, used.target);
        return;
      }
    }
  }
  const auto caster = entity_of(run, used.caster);
  if (!caster) return;
  note_boss_immunity(run, used, *caster);
  skill_by_number(run, used, *caster, target);
  monster_swing(run, *caster, target);
  CastSeen cast{used.skill, *caster, target, std::nullopt, std::nullopt};
  // The position is taken now, so the aim point stays where the target stood when the event was
  // handled.
  if (target) cast.aim_point = position_of(run.world, *target);
  keep_cast_record(run, cast);
}

// An area skill draws nothing at once: it only leaves a cast record aimed at the centre of its
// tile, at ground height.
void on_area_skill(Run& run, const net::AreaSkill& area) {
  const auto caster = entity_of(run, area.caster);
  if (!caster) return;
  const glm::vec3 at = tile_point(run.ctx, area.x, area.y);
  keep_cast_record(run, {area.skill, *caster, std::nullopt, at, std::make_pair(std::int32_t{area.x}, std::int32_t{area.y})});
}

// ---- hits and deaths

void blood(Run& run, glm::vec3 at, glm::vec2 d) {
  // Each drop starts within 32 units of the struck point on x and y and 90 to 154 above it. It
  // flies along d at a speed of 8 to 24; a u[3] of 0.5 gives 16.
  for (int i = 0; i < 10; ++i) {
    float u[6];
    for (float& v : u) v = fx_rand_unit();
    const float v = 8.0f + 16.0f * u[3];
    Sprite s;
    s.texture = "Effect/blood.OZT";
    s.life = 12;
    s.sheet = Sheet{2, 2, 12, 3};
    s.pos = at + glm::vec3(64.0f * u[0] - 32.0f, 64.0f * u[1] - 32.0f, 90.0f + 64.0f * u[2]);
    s.velocity = {v * d.x, v * d.y, 6.0f * u[4] - 3.0f};
    s.damping = 0.95f;
    s.size = 0.4f + 0.2f * u[5];
    s.colour = {0.1f, 0.0f, 0.0f};
    s.blend = 2;
    push_sprite(run.ctx.scene, std::move(s));
  }
}

// Shown only when the struck one has buff 4 and the attacker faces it to within 10 degrees on the
// ground plane. The model is turned along the line from attacker to struck, not along the
// attacker's own facing.
void zeva_capsule(Run& run, std::uint16_t struck_id, engine::Entity struck, glm::vec3 at, engine::Entity attacker) {
  const auto* buffs = run.world.get_resource<Buffs>();
  if (buffs == nullptr || !buffs->has(struck_id, 4)) return;
  const auto from = position_of(run.world, attacker);
  if (!from) return;
  glm::vec3 d = at - *from;
  d.z = 0.0f;
  // Two entities on the same spot give no direction, and normalizing a zero vector would yield
  // NaN.
  if (!(glm::length(d) > 1e-6f)) return;
  d = glm::normalize(d);
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
  // the test below would turn away a perfectly aimed blow.
  const float cosine = std::clamp(glm::dot(facing_of(run.world, attacker), d), -1.0f, 1.0f);
  if (!(glm::degrees(std::acos(cosine)) < 10.0f)) return;
  engine::Transform place = engine::Transform::from_translation(at);
  place.rotation = turn_onto(d);
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = 0;
  const auto model = spawn_effect_model(run.ctx, "Skill/Protect02.bmd", place, look);
  queue_fx_spawn(run.ctx, KindPart::of(FxKind::FollowFadeModel), 20, at, d, struck, model);
  ORV_LOG(info, kLog, "effects: zeva diveroz capsule on {}", struck);
}

void on_hit(Run& run, const net::Hit& hit) {
  if (hit.damage == 0) return;
  // A hit without a target id is a hit on the hero.
  const std::uint16_t struck_id = hit.target.value_or(net::kHeroIndex);
  const auto struck = entity_of(run, struck_id);
  if (!struck) return;
  const auto at = position_of(run.world, *struck);
  if (!at) return;
  // The hit packet names no attacker: the monster last seen swinging at the struck one stands in.
  std::optional<engine::Entity> attacker;
  if (const auto it = run.swung_at.find(struck_id); it != run.swung_at.end()) attacker = entity_of(run, it->second);
  // Used when no attacker is known, when it has no position, or when it stands on the struck one's
  // exact spot; the blood then flies towards -y.
  glm::vec2 d{0.0f, -1.0f};
  if (attacker) {
    if (const auto from = position_of(run.world, *attacker)) {
      const glm::vec2 v{at->x - from->x, at->y - from->y};
      if (glm::length(v) > 1e-6f) d = glm::normalize(v);
    }
  }
  blood(run, *at, d);
  if (attacker) zeva_capsule(run, struck_id, *struck, *at, *attacker);
}

bool castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

void on_death(Run& run, const net::Killed& killed) {
  // A death that names a victim is someone else's; only the hero's own, on one of the castle maps,
  // sets off the burst.
  if (killed.victim || !run.hero || run.ctx.map == nullptr || !castle_map(run.ctx.map->record.map)) return;
  const auto at = position_of(run.world, *run.hero);
  if (!at) return;
  queue_fx_spawn(run.ctx, KindPart::of(FxKind::ExplosionBarrage), 26, *at, {0.0f, -1.0f, 0.0f}, run.hero, std::nullopt);
}

// ---- traps

void on_action(Run& run, const net::Swing& swing) {
  // Stored before the trap checks so that swings by ordinary actors reach on_hit as well. A later
  // swing at the same target replaces the earlier one.
  if (swing.target) run.swung_at[*swing.target] = swing.actor;
  const auto trap = entity_of(run, swing.actor);
  if (!trap) return;
  const auto* actor = actor_of(run.world, *trap);
  if (actor == nullptr || !actor->is_monster()) return;
  const std::uint16_t number = actor->class_number;
  if (number != 100 && number != 101 && number != 102 && number != 105 && number != 106) return;
  const glm::vec3 p = position_of(run.world, *trap).value_or(glm::vec3(0.0f));
  const glm::vec3 f = facing_of(run.world, *trap);
  switch (number) {
    case 100: {
      // The saw starts 130 above the trap, turned to its facing.
      const glm::vec3 at = p + glm::vec3(0.0f, 0.0f, 130.0f);
      engine::Transform place = engine::Transform::from_translation(at);
      place.rotation = turn_onto(f);
      ModelLook look;
      look.alpha = 0.0f;
      look.colour_offset = glm::vec3(1.0f);
      const auto model = spawn_effect_model(run.ctx, "Skill/Saw01.bmd", place, look);
      const auto fx = queue_fx_spawn(run.ctx, KindPart::of(FxKind::SpinningFall), 10, at, {f.x, f.y, 0.0f},
                                     std::nullopt, model);
      // Fall is added to the effect entity rather than to the model, and drives it along the
      // facing: a trap facing (1, 0) gives (60, 0, 0).
      run.ctx.commands.entity(fx).insert(Fall{{60.0f * f.x, 60.0f * f.y, 0.0f}});
      sound_at(run.world, "Sound/aGrate.wav", p);
      break;
    }
    case 101:
      sound_at(run.world, "Sound/aGrate.wav", p);
      break;
    // Both numbers share one jet, which starts 60 units ahead of the trap and 130 above it: from
    // (1000, 1000) facing (1, 0) it begins at (1060, 1000).
    case 102:
    case 106:
      queue_fx_spawn(run.ctx, KindPart::of(FxKind::FireJet), 10, p + 60.0f * f + glm::vec3(0.0f, 0.0f, 130.0f), f,
                     std::nullopt, std::nullopt);
      sound_at(run.world, "Sound/sFlame.wav", p);
      break;
    case 105: {
      // Stays empty when the swing names no target or the target cannot be found; the flame is
      // launched all the same.
      std::optional<engine::Entity> target;
      if (swing.target) target = entity_of(run, *swing.target);
      queue_fx_spawn(run.ctx, KindPart::of(FxKind::HomingFlame), 100, p + glm::vec3(0.0f, 0.0f, 85.0f), f, target,
                     std::nullopt);
      break;
    }
    default:
      break;
  }
  ORV_LOG(info, kLog, "effects: trap {} strikes", number);
}

// ---- raw packets

void on_raw(Run& run, std::span<const std::uint8_t> p) {
  // The size is tested first because bytes up to p[8] are read. Each number has its high byte
  // first, and the caster's top bit is masked off: 0x81 0x02 becomes 258.
  if (p.size() >= 9 && p[0] == 0xC3 && p[2] == 0x19) {
    const Echo echo{static_cast<std::uint16_t>((p[3] << 8) | p[4]), static_cast<std::uint16_t>(((p[5] & 0x7F) << 8) | p[6]),
                    static_cast<std::uint16_t>((p[7] << 8) | p[8])};
    // Packets with the target's top bit set, and skills aimed at the caster itself, are not kept,
    // so their events are handled as if no echo had come.
    if ((echo.target & 0x8000) == 0 && echo.target != echo.caster) run.echoes.push_back(echo);
    return;
  }
  // The code is at byte 3 here, one later than in the packets above and below. More than ten bytes
  // are needed because the tile is read from p[9] and p[10].
  if (p.size() > 10 && p[0] == 0xC2 && p[3] == 0x1F) {
    if (p[4] == 0 || (p[5] & 0x80) == 0) return;
    const glm::vec3 at = tile_point(run.ctx, p[9], p[10]);
    engine::Transform place = engine::Transform::from_translation(at);
    place.scale = glm::vec3(0.7f);
    ModelLook look;
    look.glow = 1;
    look.glow_mesh = kEveryMesh;
    const auto model = spawn_effect_model(run.ctx, "Skill/MagicCircle01.bmd", place, look);
    queue_fx_spawn(run.ctx, KindPart::of(FxKind::SwellingGlowModel), 30, at, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
    Sprite s;
    s.texture = "Effect/lightning2.OZJ";
    s.life = 20;
    s.pos = at + glm::vec3(0.0f, 0.0f, 80.0f);
    push_sprite(run.ctx.scene, std::move(s));
    ORV_LOG(info, kLog, "effects: summon appears at [{}, {}]", p[9], p[10]);
    return;
  }
  if (p.size() >= 7 && p[0] == 0xC1 && p[2] == 0xF3 && p[3] == 0x40) {
    // 0 and 59 both launch fireworks at the tile in bytes 5 and 6, and 2 plays the fanfare; any
    // other value does nothing.
    if (p[4] == 0 || p[4] == 59) {
      queue_fx_spawn(run.ctx, KindPart::of(FxKind::FireworkLauncher), 31, tile_point(run.ctx, p[5], p[6]),
                     {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
      ORV_LOG(info, kLog, "effects: fireworks at [{}, {}]", p[5], p[6]);
    } else if (p[4] == 2) {
      run.world.write(audio::Sfx{"Sound/eMedal.wav"});
      ORV_LOG(info, kLog, "effects: medal fanfare");
    }
  }
}

std::optional<engine::Entity> find_hero(engine::World& world) {
  // The first entity with a Player component is taken as the hero.
  for (auto [e] : world.query<>(engine::With<player::Player>{})) return e;
  return std::nullopt;
}

}  // namespace

void collect_ids_to_entities(engine::World& world, CastKeys& keys) {
  for (auto [e, record] : world.query<const Pending>()) keys.insert({record.caster, record.skill});
}

std::string vec_text(glm::vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

bool monster_swing_has_effect(std::uint16_t m) {
  static constexpr std::uint16_t kSingles[] = {35,  38,  45,  49,  53,  54,  61,  63,  66,  67,  77,
                                                87,  89,  93,  95,  99,  103, 112, 116, 118, 122, 124,
                                                128, 130, 141, 151, 160, 161, 163, 165, 167, 169, 171};
  // A plain linear search, so the table need not be sorted. The ranges below include both ends: 57
  // to 59 pass, while 60 is in neither and shows nothing.
  if (std::ranges::find(kSingles, m) != std::end(kSingles)) return true;
  return (m >= 57 && m <= 59) || (m >= 69 && m <= 75) || (m >= 143 && m <= 149) || (m >= 173 && m <= 197) ||
         (m >= 260 && m <= 275) || (m >= 331 && m <= 335);
}

void spawn_packet_effects(engine::World& world) {
  // Without a scene nothing is read at all, and every handler can rely on one being there.
  if (world.get_resource<Scene>() == nullptr) return;
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    // Events are copied out because the handlers write messages and resources into the same world.
    // Leaving out the other kinds also lets a frame without relevant events return before any
    // context is built.
    if (std::holds_alternative<net::Raw>(e) || std::holds_alternative<net::SkillUsed>(e) ||
        std::holds_alternative<net::AreaSkill>(e) || std::holds_alternative<net::Hit>(e) ||
        std::holds_alternative<net::Killed>(e) || std::holds_alternative<net::Swing>(e)) {
      events.push_back(e);
    }
  }
  if (events.empty()) return;
  // Has to come before the handlers, which fetch this resource without checking that it exists.
  world.init_resource<PacketMemory>();
  // Must live as long as ctx, which may point into it.
  auto stores = assets::asset_context(world, "spawn_packet_effects");
  FxContext ctx = fx_context(world, stores ? &*stores : nullptr);
  Run run{world, ctx, find_hero(world), world.get_resource<actors::Actors>(), {}, {}, {}};
  // Fills the key set before the first event, so a cast whose record was made in an earlier frame
  // is folded in rather than spawned again.
  collect_ids_to_entities(world, run.casts);
  for (const net::NetEvent& e : events) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, net::Raw>) on_raw(run, v.bytes);
          else if constexpr (std::is_same_v<T, net::SkillUsed>) on_skill_used(run, v);
          else if constexpr (std::is_same_v<T, net::AreaSkill>) on_area_skill(run, v);
          else if constexpr (std::is_same_v<T, net::Hit>) on_hit(run, v);
          else if constexpr (std::is_same_v<T, net::Killed>) on_death(run, v);
          else if constexpr (std::is_same_v<T, net::Swing>) on_action(run, v);
        },
        e);
  }
}

}  // namespace orv::effects
