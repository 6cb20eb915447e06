/*
 * Follows each pending cast until its effect is due, adds the visuals that come before it, and
 * then spawns the skill effect. release_cast_effects first lets check_release compare every record
 * with its caster's current animation and latch a release, then steps the records through the
 * clock's due ticks. In a tick a record counts up, finds its caster and aim again, throws its
 * lightning and early effects, and is tested for birth. A born record is despawned and handed to
 * give_birth, which prepares skill-specific state and calls spawn_skill_effect.
 */
#include "effects/skills/cast_release.hpp"

#include "actors/actor.hpp"
#include "actors/looks/animation_rules.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/combat_systems.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/items/bone_points.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/skills/arc_storm.hpp"
#include "effects/skills/cast_lightning.hpp"
#include "effects/skills/skill_effects.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv::effects {
namespace {


// Borrowed pointers into the world's components. caster_of guarantees transform and model; hero
// and actor may be null and have to be tested.
struct Caster {
  const engine::Transform* transform = nullptr;
  const assets::Animated* model = nullptr;
  const player::Player* hero = nullptr;
  const actors::Actor* actor = nullptr;
};

// An entity that is alive but lacks a transform or a model counts as missing too. The same lookup
// serves for targets.
std::optional<Caster> caster_of(const engine::World& world, engine::Entity e) {
  if (!world.alive(e)) return std::nullopt;
  Caster c{world.get<engine::Transform>(e), world.get<assets::Animated>(e), world.get<player::Player>(e),
           world.get<actors::Actor>(e)};
  if (c.transform == nullptr || c.model == nullptr) return std::nullopt;
  return c;
}

bool ends_with_player_model(std::string_view path) {
  constexpr std::string_view kTail = "player.bmd";
  // The size test comes first because a shorter path would make the subtraction wrap round and
  // substr throw.
  return path.size() >= kTail.size() && shell::equals_ascii_ignoring_case(path.substr(path.size() - kTail.size()), kTail);
}

// True for a monster actor that carries no look and whose model is not the player model; a class
// without monster info also counts as true. A true result means c.actor is set, and give_birth
// relies on that when it reads the class.
bool monster_look(const Caster& c) {
  const actors::Actor* a = c.actor;
  if (a == nullptr || !a->is_monster() || actors::look_present(a->look)) return false;
  const auto info = monsters::monster_info(monsters::look_class(a->class_number, a->index));
  return !(info && info->model.size() >= 10 && ends_with_player_model(info->model));
}

// The first source that applies wins: the look stored in the record, the hero's gear, the actor's
// own look, then the held items of a few listed classes. Other casters have no look.
std::optional<actors::GearLook> look_now(const Pending& record, const Caster& c) {
  if (record.look) return record.look;
  if (c.hero != nullptr) return combat::hero_gear(*c.hero);
  if (c.actor == nullptr) return std::nullopt;
  if (actors::look_present(c.actor->look)) return actors::gear_of(c.actor->look);
  const std::uint16_t cls = c.actor->class_number;
  if (c.actor->kind != actors::ActorKind::Player &&
      (cls == 15 || cls == 29 || cls == 47 || cls == 52 || cls == 54 || cls == 151)) {
    const monsters::HeldItems held = monsters::monster_held_items(cls);
    actors::GearLook look;
    // Every slot gets state 2 first, and fill then replaces a hand slot if there is an item for
    // it. An empty hand therefore keeps state 2.
    for (actors::GearSlot& s : look.slots) s.state = 2;
    const auto fill = [](actors::GearSlot& slot, const std::optional<monsters::HeldItem>& item) {
      if (!item) return;
      slot = actors::GearSlot{item->index, item->group, item->level, 0, 0};
    };
    fill(look[actors::kRightHand], held.first);
    fill(look[actors::kLeftHand], held.second);
    return look;
  }
  return std::nullopt;
}

glm::vec3 facing_now(const engine::Transform& t) { return cast_facing(t); }

glm::vec3 aim_direction(const engine::Transform& t, std::optional<glm::vec3> aim) { return cast_direction(t, aim); }

std::pair<std::int32_t, std::int32_t> tile_of(glm::vec3 p) { return {orv::terrain::tile_of(p.x), orv::terrain::tile_of(p.y)}; }

std::string pair_text(std::pair<std::int32_t, std::int32_t> p) { return fmt::format("({}, {})", p.first, p.second); }

// The glow is anchored to the caster's bone instead of a point worked out once here.
void hand_glow(Scene& scene, engine::Entity caster) {
  Sprite s;
  s.anchor = Anchor::of_bone(caster, 33, {0.0f, -120.0f, 0.0f});
  s.texture = "Effect/Shiny03.OZJ";
  s.pulse = Pulse{3.0f, 0.0f, 0};
  s.life = 18;
  push_sprite(scene, std::move(s));
}

bool glows_in_hand(std::uint16_t skill) {
  switch (skill) {
    case 19: case 20: case 21: case 22: case 23: case 41: case 43: case 47: case 55: case 56: case 57: return true;
    default: return false;
  }
}

void flames_154(Scene& scene, const Caster& c) {
  const glm::vec3 facing = facing_now(*c.transform);
  const std::size_t bones = c.model->model ? c.model->model->bones.size() : 0;
  for (int i = 0; i < 10; ++i) {
    const float u1 = fx_rand_unit();
    // Scales the draw to a bone index: with 60 bones, 0.5 picks bone 30. A caster without a loaded
    // model has a count of 0 and ends up at bone 0.
    const double b = std::floor(static_cast<double>(u1) * static_cast<double>(bones));
    const std::uint64_t bone = b <= 0.0 ? 0 : static_cast<std::uint64_t>(b);
    const glm::vec3 p = bone_world_point(*c.model, *c.transform, bone, {-15.0f, 0.0f, 0.0f});
    const float v = 3.2f + 1.5f * fx_rand_unit();
    // Both draws are taken into variables before the sprite is filled, which fixes their order:
    // bone, speed, size, angle.
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    Sprite s;
    s.texture = "Effect/Fire01.OZJ";
    s.sheet = Sheet{4, 1, 23, 6};
    s.life = 24;
    s.pos = p;
    s.velocity = {facing.x * v, facing.y * v, 0.0f};
    s.rise_accel = 0.04f;
    s.size = 1.28f + 0.63f * u3;
    s.grow = -0.04f;
    s.angle = 360.0f * u4;
    s.spin = 5.0f;
    push_sprite(scene, std::move(s));
  }
}

void ice_shells(FxContext& ctx, const Pending& record, glm::vec3 aim, glm::vec3 dir) {
  const glm::quat tilt = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat half = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  // Both shells lean by the same 20 degrees. In the second product the half turn applies first, so
  // that shell is turned about its own axis and then tilted; the same 180 is also stored in its
  // part.
  const std::array<std::pair<glm::quat, float>, 2> shells{{{tilt, 0.0f}, {tilt * half, 180.0f}}};
  for (std::size_t i = 0; i < shells.size(); ++i) {
    engine::Transform t = engine::Transform::from_translation(aim);
    t.rotation = shells[i].first;
    t.scale = glm::vec3(0.8f);
    const auto model = spawn_effect_model_animated(ctx, "Skill/Ice01.bmd", t, 1, 0, 0.5f, 0.3f, glm::vec3(0.0f), 0);
    KindPart part = KindPart::of(FxKind::BuffAura, i == 0 ? 1 : 0);
    part.set_f32(4, shells[i].second);
    queue_fx_spawn(ctx, part, 400, aim, dir, record.target, model);
  }
  ORV_LOG(info, kLog, "effects: ice arrow cases its target at the echo");
}

void gathering(FxContext& ctx, const Pending& record, glm::vec3 at, glm::vec3 dir) {
  // The point lies 100 units along the direction in the plane and 150 above the caster; dir.z is
  // not used. From the origin with direction (0, -1, 0) it is (0, -100, 150). The sound plays at
  // the caster's position instead.
  const glm::vec3 p{at.x + 100.0f * dir.x, at.y + 100.0f * dir.y, at.z + 150.0f};
  queue_fx_spawn(ctx, KindPart::of(FxKind::SparkSphere, 0), 10, p, dir, record.caster, std::nullopt);
  ctx.world.write(audio::SfxAt{"Sound/ePiercing.wav", at});
  ORV_LOG(info, kLog, "effects: penetration gathers at tick 3 of the echo");
}

// Does more than log: for the hero it also raises the Inbound counter, so skipping the call would
// lose that count. Other casters are logged if their actor has a look.
void log_birth(engine::World& world, const Pending& record, const Caster& c, std::optional<glm::vec3> aim,
               std::optional<glm::vec3> tile_point) {
  const std::uint64_t action = c.model->action;
  const float frame = c.model->frame;
  if (c.hero != nullptr) {
    ++world.init_resource<Inbound>().value;  // the hero's casts born so far
    ORV_LOG(info, kLog, "effects: our {} born at tick {} of the echo, action {} frame {:.1f}", record.skill,
            record.ticks, action, frame);
    return;
  }
  if (c.actor == nullptr || !actors::look_present(c.actor->look)) return;
  const auto from = tile_of(c.transform->translation);
  std::optional<std::pair<std::int32_t, std::int32_t>> aimed;
  if (aim) aimed = tile_of(*aim);
  else if (tile_point) aimed = tile_of(*tile_point);
  // The angle is measured between whole tiles. Facing (0, -1) with the aim three tiles along x
  // gives a dot product of 0 and so 90. Without an aim it stays "0", and an aim on the caster's
  // own tile has no direction and gives "NaN".
  std::string angle = "0";
  if (aimed) {
    const glm::vec2 f{facing_now(*c.transform)};
    const glm::vec2 to{static_cast<float>(aimed->first - from.first), static_cast<float>(aimed->second - from.second)};
    const float len = glm::length(to);
    if (len == 0.0f) {
      angle = "NaN";
    } else {
      // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
      angle = fmt::format("{:.0f}", glm::degrees(std::acos(std::clamp(glm::dot(f, to) / (glm::length(f) * len), -1.0f, 1.0f))));
    }
  }
  ORV_LOG(info, kLog,
          "effects: {}'s {} born at tick {}, action {} frame {:.1f}, from {} (server tile {}) toward {}, facing {}° off it",
          c.actor->name, record.skill, record.ticks, action, frame, pair_text(from), pair_text(c.actor->tile),
          aimed ? "Some(" + pair_text(*aimed) + ")" : std::string("None"), angle);
}

// The effect of a released cast.
void give_birth(engine::World& world, FxContext& ctx, const Pending& record, const Caster& c,
                std::optional<glm::vec3> aim) {
  std::optional<glm::vec3> tile_point;
  if (record.aim_tile) {
    // Takes the middle of the tile, at 100 units a tile: tile 12 becomes 1250. The height comes
    // from the terrain, or is 0 without a map.
    const float x = (static_cast<float>(record.aim_tile->first) + 0.5f) * 100.0f;
    const float y = (static_cast<float>(record.aim_tile->second) + 0.5f) * 100.0f;
    tile_point = glm::vec3(x, y, ctx.map ? terrain::terrain_height_at(ctx.map->terrain, x, y) : 0.0f);
  }
  log_birth(world, record, c, aim, tile_point);
  if (record.skill == 40) {
    std::optional<std::uint8_t> stage;
    // The hero's stage is kept under key 512, another actor's under its index. If no stage is
    // found, the count is 6.
    if (c.hero != nullptr) stage = skill_stage_of(world, 512);
    else if (c.actor != nullptr) stage = skill_stage_of(world, c.actor->index);
    ctx.scene.nova_count = stage.value_or(6);
    ORV_LOG(info, kLog, "effects: nova released at count {}", ctx.scene.nova_count);
  }
  if (record.skill == 76) {
    const glm::vec3 f = facing_now(*c.transform);
    release_arc_storm(world, ctx.scene, record.caster, {f.x, f.y}, aim ? aim : tile_point);
  }
  const bool monster = monster_look(c);
  SkillCast cast;
  cast.skill = record.skill;
  cast.caster = record.caster;
  cast.caster_transform = *c.transform;
  cast.target_point = aim;
  cast.target = record.target;
  cast.other_point = tile_point;
  cast.look = look_now(record, c);
  if (monster) cast.monster = monsters::look_class(c.actor->class_number, c.actor->index);
  spawn_skill_effect(ctx, cast);
}

}  // namespace

// For skill 40, action 72 does not count as casting, so in check_release a character's change to
// it after an earlier cast action reads as leaving the cast and releases it.
bool is_cast_action(std::uint64_t action, bool monster, std::uint16_t skill) {
  if (monster) return action == 3 || action == 4 || action == 8 || action == 9;
  if (action < 38 || action > 155 || (action >= 142 && action <= 144)) return false;
  return !(action == 72 && skill == 40);
}

float release_frame(std::uint16_t skill, bool monster) {
  if (monster) return 5.0f;
  if (skill == 55 || skill == 61 || skill == 78) return 3.0f;
  if (skill == 65) return 5.5f;
  return 5.0f;
}

// Latches record.released once the animation reaches the release frame. Characters are also
// released at the last frame or when the animation wraps, changes or ends, since calls can step
// over the release frame. A monster has to reach the frame itself.
bool check_release(Pending& record, std::uint64_t action, float frame, bool monster, bool at_last_frame, bool hero) {
  const float at = release_frame(record.skill, monster);
  bool released = false;
  if (is_cast_action(action, monster, record.skill)) {
    if (record.last_action == action) {
      // A frame lower than the last one means the animation started over: going from 4.2 to 0.6
      // releases although 5.0 was never seen.
      released = frame >= at || (!monster && (at_last_frame || frame < record.last_frame));
    } else {
      // A stored action here differs from the current one, so one cast animation has given way to
      // another. On the first sighting nothing is stored and the frame decides.
      released = frame >= at || (!monster && (at_last_frame || record.last_action.has_value()));
    }
    record.last_action = action;
    record.last_frame = frame;
  } else if (!monster && record.last_action) {
    released = true;
  } else {
    // No cast action has been seen for this character, or the caster is a monster outside its cast
    // actions. The hero is released from the second tick on; others wait for the tick limit in
    // release_cast_effects.
    released = hero && record.ticks >= 2;
  }
  if (released) record.released = true;
  return released;
}

void release_cast_effects(engine::World& world) {
  if (world.get_resource<Scene>() == nullptr) return;
  std::vector<engine::Entity> records;
  for (auto [e, record] : world.query<const Pending>()) records.push_back(e);
  if (records.empty()) return;

  // Runs once per call, even when no tick is due, so a release frame reached between ticks is
  // latched for the next one. It therefore has to stay above the early return on due. Records
  // without a caster are passed over here and removed in the tick loop.
  for (const engine::Entity e : records) {
    auto* record = world.get_mut<Pending>(e);
    const auto c = caster_of(world, record->caster);
    if (!c) continue;
    check_release(*record, c->model->action, c->model->frame, monster_look(*c),
                  actors::action_at_last_frame(*c->model, assets::held_still(*c->model)), c->hero != nullptr);
  }

  const auto* clock = world.get_resource<Clock>();
  const std::uint32_t due = clock ? clock->ticks_due : 0;
  if (due == 0) return;
  auto stores = assets::asset_context(world, "release_cast_effects");
  FxContext ctx = fx_context(world, stores ? &*stores : nullptr);
  // Despawns are queued as commands, so a record may still be readable in a later tick of this
  // call. The set keeps it from being born twice.
  std::unordered_set<engine::Entity> gone;
  for (std::uint32_t tick = 0; tick < due; ++tick) {
    for (const engine::Entity e : records) {
      if (gone.contains(e)) continue;
      auto* record = world.get_mut<Pending>(e);
      if (record == nullptr) continue;
      // From here on ticks counts the current tick too: it is 1 in a record's first tick, when
      // old_ticks is 0.
      const std::uint32_t old_ticks = record->ticks++;
      const auto c = caster_of(world, record->caster);
      if (!c) {
        ctx.commands.entity(e).despawn();
        gone.insert(e);
        continue;
      }
      if (old_ticks == 0 && c->hero != nullptr && glows_in_hand(record->skill)) hand_glow(ctx.scene, record->caster);
      // A target that can still be found overrides the stored point with its current position, so
      // the aim follows it from tick to tick. Otherwise the stored point stands.
      std::optional<glm::vec3> aim = record->aim_point;
      if (record->target) {
        if (const auto t = caster_of(world, *record->target)) aim = t->transform->translation;
      }
      const bool monster = monster_look(*c);
      const glm::vec3 facing = facing_now(*c->transform);
      // Comes before the birth test, so the tick in which the cast is born still throws its
      // volleys.
      throw_cast_lightning(ctx.scene,
                           LightningCaster{*c->transform, c->model, {facing.x, facing.y}, monster,
                                           c->actor ? monsters::look_class(c->actor->class_number, c->actor->index)
                                                    : std::uint16_t{0}},
                           record->skill, aim);
      if (c->model->action == 154) flames_154(ctx.scene, *c);
      const glm::vec3 dir = aim_direction(*c->transform, aim);
      if (record->skill == 51 && record->ticks == 1 && aim && record->target) ice_shells(ctx, *record, *aim, dir);
      if (record->skill == 52 && record->ticks == 3) gathering(ctx, *record, c->transform->translation, dir);

      // Without a release the cast is born at its 14th tick. The three skills below replace this
      // result instead of adding to it, so the animation has no say for them: 47 is born at tick
      // 3, 52 at tick 5, two ticks after its gathering, and 77 at tick 1.
      bool born = record->released || record->ticks >= 14;
      if (record->skill == 47) born = record->ticks > 2;
      if (record->skill == 52) born = record->ticks >= 5;
      if (record->skill == 77) born = record->ticks >= 1;
      if (!born) continue;
      // give_birth still reads the record after this, which works as long as the despawn stays
      // queued until later.
      ctx.commands.entity(e).despawn();
      gone.insert(e);
      give_birth(world, ctx, *record, *c, aim);
    }
  }
}

}  // namespace orv::effects
