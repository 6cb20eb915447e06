/*
 * Watches the twins from frame to frame and turns changes into effects. The main system compares
 * the world with the state it kept in TwinsFx from the frame before, so a summon, a death, a
 * departure, a landing strike or a buff coming on sets its effect off once, at the change. Living
 * twins first get their own gait written into their animation, and are then captured as TwinTick
 * records. Casts and the drawing for the clock's due ticks both read those records, so they must
 * be built first. Ground rings outlast a frame in the shared state.
 */
#include "effects/twins/twins_fx.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/buffs/buff_systems.hpp"
#include "effects/items/bone_points.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects/twins/twins_effects.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

namespace orv::effects::twins {
namespace {

constexpr const char* kTwinsLog = "orv_client::effects::twins";
// Flat distance from the hero within which a vanished twin leaves smoke and a pair counts for the
// "apart" log.
constexpr float kNearHero = 1000.0f;

// No buff resource reads as "byte not set", so callers need no null test of their own.
bool has_byte(const Buffs* buffs, std::uint32_t index, std::uint8_t byte) { return buffs != nullptr && buffs->has(index, byte); }

// The variable is read on the first call and the answer kept, so changing the environment while
// the game runs has no effect.
bool cycling() {
  static const bool kCycle = [] {
    const char* value = std::getenv("ORV_TWINS_FX");
    return value != nullptr && std::string_view(value) == "cycle";
  }();
  return kCycle;
}

Mode current_mode(float elapsed) {
  // Each mode holds for 8 seconds, since 1 / 0.125 = 8. At 20 s, 2.5 floors to 2 and picks mode
  // value 2; at 24 s, 3 % 3 returns to value 0.
  if (cycling()) return static_cast<Mode>(static_cast<int>(std::floor(elapsed * 0.125f)) % 3);
  static const Mode kMode = mode_of(std::getenv("ORV_TWINS_FX"));
  return kMode;
}

const char* mode_name(Mode mode) {
  switch (mode) {
    case Mode::None: return "none";
    case Mode::Ours: return "ours";
    case Mode::ClassicLight: return "classic light";
  }
  return "ours";
}

// Under "cycle": each mode's frames and this system's share of them, logged when the mode changes.
void time_the_modes(TwinsFx& fx, Mode mode, float dt) {
  if (!cycling()) return;
  // A mode change closes the running phase: its averages are logged and the sums cleared. The
  // frames != 0 test also keeps the divisions below from dividing by zero.
  if (fx.phase != mode && fx.frames != 0) {
    ORV_LOG(info, "orv_client::effects::twins", "twins: fx phase {}: {} frames, {:.2f} ms a frame, this system {} us a frame",
            mode_name(fx.phase), fx.frames, fx.time_sum * 1000.0f / static_cast<float>(fx.frames),
            static_cast<int>(fx.system_time * 1e6f / static_cast<float>(fx.frames)));
    fx.time_sum = 0.0f;
    fx.frames = 0;
    fx.system_time = 0.0f;
  }
  // With the sums empty, the phase takes the current mode. This frame's system time is added only
  // when twins_fx returns, so after a change it counts for the new phase, like the frame itself.
  if (fx.frames == 0) fx.phase = mode;
  fx.time_sum += dt;
  fx.frames += 1;
}

// The number of frames an action plays: its keys, less one when positions are locked, so 10 locked
// keys give 9. A missing model or an action out of range gives 1, so the result is never below 1.
float frame_count(const assets::Animated& model) {
  if (!model.model || model.action >= model.model->actions.size()) return 1.0f;
  const auto& action = model.model->actions[model.action];
  return std::max(static_cast<float>(action.key_count) - (action.lock_positions ? 1.0f : 0.0f), 1.0f);
}

// Rolls one twin's lasting habits. For rolls from 0 to 1 a heavy twin paces at 1.08 to 1.30 and
// the other at 0.76 to 0.90. The third roll sets both strikes and sway, so a twin that strikes
// faster also sways faster.
TwinGait new_gait(const Twin& twin) {
  const float u0 = fx_rand_unit(), u1 = fx_rand_unit(), u2 = fx_rand_unit(), u3 = fx_rand_unit();
  TwinGait g;
  g.phase = 2.0f * std::numbers::pi_v<float> * u0;
  if (twin.heavy) {
    g.pace = 1.08f + 0.22f * u1;
    g.strikes = 1.0f + 0.12f * u2;
    g.bob = 2.6f + 0.8f * u3;
    g.sway = 1.5f + 0.6f * u2;
  } else {
    g.pace = 0.76f + 0.14f * u1;
    g.strikes = 0.9f + 0.08f * u2;
    g.bob = 0.85f + 0.3f * u3;
    g.sway = 0.45f + 0.2f * u2;
  }
  return g;
}

// The twin's own speed, its sway and bob about a pivot 90 units above its feet.
void walk_on_its_own(const Twin& twin, const actors::Actor& actor, TwinGait& g, assets::Animated& model,
                     const engine::Transform& place, bool frenzy, float dt, float t) {
  const std::uint64_t a = model.action;
  // Actions up to 2 run at the twin's pace, the attacking ones at its strike rate, others at 1.
  // Frenzy then multiplies whichever was chosen.
  float factor = a <= 2 ? g.pace : (a == 3 || a == 4 || a == 7 || a == 8 || a == 9) ? g.strikes : 1.0f;
  if (frenzy) factor *= 1.45f;
  // Adds only the difference from normal playback, which is why 1 is subtracted. At speed 8.25, dt
  // 0.02 and factor 1.2 this adds 0.033 of a frame; a factor below 1 takes frames back.
  model.frame += model.speed * dt * (factor - 1.0f);
  // The extra step could carry a one-shot action past its end, so it is held at the last frame.
  if (!model.looping) model.frame = std::min(model.frame, frame_count(model) - 1.0f);

  // The lift is worked out in world units and divided by this scale when it goes into the model's
  // root: 9 units at scale 1.5 become 6. The floor of 0.01 prevents a division by zero.
  const float s = std::max(place.scale.z, 0.01f);
  float lift = 0.0f, pitch = 0.0f, roll = 0.0f;
  if (twin.heavy) {
    const float bob = frenzy ? g.bob * 1.6f : g.bob;
    const float k = frenzy ? 1.6f : 1.0f;
    const float base = frenzy ? 12.0f : 7.0f;
    // The two sines run at unrelated rates, so the hover does not visibly repeat. It stays within
    // 9 * 1.35 = 12.15 units either way.
    lift = 9.0f * (std::sin(g.phase + bob * t) + 0.35f * std::sin(2.3f * bob * t + 1.7f * g.phase));
    pitch = base + 3.0f * std::sin(k * g.sway * t + g.phase);
    roll = 5.0f * k * std::sin(0.8f * g.sway * t + 2.0f * g.phase);
  } else {
    lift = 6.0f * std::sin(g.phase + g.bob * t);
    // Swings between -3 and 0 degrees, so this twin leans the opposite way from the heavy one,
    // whose pitch stays between 4 and 10, or 9 and 15 in Frenzy.
    pitch = 1.5f * std::sin(g.sway * t + g.phase) - 1.5f;
    roll = 2.0f * std::sin(0.7f * g.sway * t + 2.0f * g.phase);
  }
  const glm::quat q = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) * glm::angleAxis(glm::radians(roll), glm::vec3(0, 1, 0));
  // Read from right to left: the pivot goes down to the origin, the roll and then the pitch turn
  // about it, and it goes back up with the lift added.
  model.root = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 90.0f + lift / s}) * glm::mat4_cast(q) *
               glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -90.0f});
  (void)actor;
}

// The brighter the ground, the weaker the glow. Average light 0.5 gives 0.875, full white 0.5, and
// darkness 1.25, which is clamped to 1. Without a map the glow has full strength.
float ground_light_strength(const world::TerrainMap* map, glm::vec3 at) {
  if (map == nullptr) return 1.0f;
  const glm::vec3 light = world::terrain_light_at(*map, at.x, at.y);
  return std::clamp(1.25f - 0.75f * (light.r + light.g + light.b) / 3.0f, 0.45f, 1.0f);
}

// Empty when there is no hero. Departure smoke is then skipped, while the "apart" measure drops
// its distance limit.
std::optional<glm::vec3> hero_at(engine::World& world) {
  if (auto hero = world.single<const player::Player, const engine::Transform>()) return std::get<2>(*hero).translation;
  return std::nullopt;
}

float flat_distance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Tells whether a network index currently belongs to a twin. The entity found is checked for being
// alive before its actor is read.
bool twin_index(engine::World& world, std::uint16_t index) {
  const auto* actors = world.get_resource<actors::Actors>();
  const auto e = actors ? actors->find(index) : std::nullopt;
  const actors::Actor* actor = e && world.alive(*e) ? world.get<actors::Actor>(*e) : nullptr;
  return actor != nullptr && actor->is_monster() && is_twin(actor->class_number);
}

// Whom each twin attacks, from its swings (C1 18) and its skills.
void read_targets(engine::World& world, TwinsFx& fx) {
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    std::uint16_t attacker = 0, target = 0;
    if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const auto& b = raw->bytes;
      // The length test comes first because bytes up to b[8] are read below.
      if (b.size() < 9 || b[0] != 0xC1 || b[2] != 0x18) continue;
      // Indices come high byte first, with the top bit masked off: 0x81 0x2C gives 0x012C, which
      // is 300.
      attacker = static_cast<std::uint16_t>(((b[3] & 0x7F) << 8) | b[4]);
      target = static_cast<std::uint16_t>(((b[7] & 0x7F) << 8) | b[8]);
      if (target == 0) continue;  // a swing at nobody
    } else if (const auto* used = std::get_if<net::SkillUsed>(&event)) {
      attacker = used->caster;
      target = used->target;
    } else {
      continue;
    }
    // The latest event wins, and the target stays until another replaces it. A strike therefore
    // checks the distance before it uses this target.
    if (twin_index(world, attacker)) fx.targets[attacker] = target;
  }
}

// The actor of an index and its position (512: the hero).
std::optional<std::pair<engine::Entity, glm::vec3>> actor_by_index(engine::World& world, std::uint32_t index) {
  if (index == 512) {
    if (auto hero = world.single<const player::Player, const engine::Transform>()) {
      return std::pair{std::get<0>(*hero), std::get<2>(*hero).translation};
    }
    return std::nullopt;
  }
  const auto* actors = world.get_resource<actors::Actors>();
  // The range test must precede the narrowing cast; otherwise 65537 would wrap to 1 and find
  // another actor.
  const auto e = actors && index <= 0xFFFF ? actors->find(static_cast<std::uint16_t>(index)) : std::nullopt;
  if (!e || !world.alive(*e) || !world.has<actors::Actor>(*e) || !world.has<assets::Animated>(*e)) return std::nullopt;
  const auto* place = world.get<engine::Transform>(*e);
  if (place == nullptr) return std::nullopt;
  return std::pair{*e, place->translation};
}

// Bulwark coming on makes twin 761 taunt: action 8 from the pose it leaves.
void taunt(engine::World& world, std::uint32_t index) {
  const auto* actors = world.get_resource<actors::Actors>();
  const auto e = actors && index <= 0xFFFF ? actors->find(static_cast<std::uint16_t>(index)) : std::nullopt;
  if (!e || !world.alive(*e)) return;
  const auto* actor = world.get<actors::Actor>(*e);
  auto* model = world.get_mut<assets::Animated>(*e);
  if (actor == nullptr || model == nullptr || !actor->is_monster() || actor->class_number != kSecondTwin) return;
  // Action 8 needs a model with at least ten actions. A twin in action 5 or 6 is left as it is.
  if (!model->model || model->model->actions.size() < 10 || model->action == 5 || model->action == 6) return;
  // The blend must take the old action and frame before the next lines overwrite them.
  model->blend = assets::ActionBlend{model->action, model->frame};
  model->action = 8;
  model->frame = 0.0f;
  // Must follow the change of action, because frame_count reads the current one. The speed spreads
  // the action over 1.8 seconds before the twin's own strike rate alters it: 18 frames give speed
  // 10.
  model->speed = frame_count(*model) / 1.8f;
  model->looping = false;
  ORV_LOG(info, kTwinsLog, "twins: {} ({}) taunts", actor->name, actor->index);
}

void cast(engine::World& world, Scene& scene, const TwinTick& caster, const CastRequest& request,
          const std::pair<engine::Entity, glm::vec3>& target) {
  const auto* actor = world.get<actors::Actor>(caster.entity);
  ORV_LOG(info, kTwinsLog, "twins: {} casts {} on {}", actor ? actor->name : std::string(),
          request.cls == kFirstTwin ? "Xelvorn's Echo" : "Undying Pact", request.index);
  // The ribbons leave the hand as the model stands before it turns to cast: its plain pose, not
  // the blend or the twin's own sway.
  const auto* standing = world.get<assets::Animated>(caster.entity);
  const glm::vec3 hand = standing ? bone_world_point(*standing, caster.place, caster.twin->first_hand, glm::vec3(0.0f))
                                  : caster.place.translation;
  // A caster already in actions 3 to 9 keeps its motion; only the ribbons are added.
  if (auto* model = world.get_mut<assets::Animated>(caster.entity); model && !(model->action >= 3 && model->action <= 9)) {
    // Action 7 is used on models with ten actions or more, and action 4 on smaller ones.
    const std::size_t to = model->model && model->model->actions.size() >= 10 ? 7 : 4;
    if (model->action != to) {
      model->blend = assets::ActionBlend{model->action, model->frame};
      model->action = to;
      model->frame = 0.0f;
    }
    model->speed = 8.25f;
    model->looping = false;
  }
  cast_on(scene, *caster.twin, hand, target.first, target.second);
}

}  // namespace

void twins_fx(engine::World& world) {
  if (!world.has_resource<Scene>() || !world.has_resource<Clock>()) return;
  const auto started = std::chrono::steady_clock::now();
  TwinsFx& fx = world.local<TwinsFx>();
  // Adds the elapsed time in its destructor, so the early return under Mode::None is measured too.
  struct Spent {
    TwinsFx& fx;
    std::chrono::steady_clock::time_point from;
    ~Spent() { fx.system_time += std::chrono::duration<float>(std::chrono::steady_clock::now() - from).count(); }
  } spent{fx, started};
  const auto* time = world.get_resource<engine::Time>();
  // Without a time resource both values are zero: gaits stand still and no log period passes.
  const float dt = time ? time->delta_secs : 0.0f;
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  const Mode mode = current_mode(elapsed);
  time_the_modes(fx, mode, dt);
  const Buffs* buffs = world.get_resource<Buffs>();
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  FxContext ctx = fx_context(world, nullptr);
  Scene& scene = ctx.scene;

  // Runs before the twins are visited, so a swing read this frame already steers a strike landing
  // in it.
  read_targets(world, fx);

  std::unordered_map<engine::Entity, SeenTwin> sighted;
  std::vector<TwinTick> living;
  for (auto [e, actor, place, model, fade] :
       world.query<const actors::Actor, const engine::Transform, assets::Animated, engine::Maybe<const assets::Fade>>()) {
    if (!actor.is_monster() || !is_twin(actor.class_number)) continue;
    const Twin& twin = twin_of(actor.class_number);
    // Effects start on the terrain, so the height comes from the ground and not from the actor's
    // own z.
    const glm::vec3 at{place.translation.x, place.translation.y, ground_at(ctx, place.translation.x, place.translation.y)};
    const bool dead = actor.dying;
    const auto was = fx.seen.find(e);
    // Needs a twin that was seen alive last frame. One first met already dying gets neither this
    // smoke nor a summoning.
    if (was != fx.seen.end() && !was->second.dead && dead) {
      ORV_LOG(info, kTwinsLog, "twins: {} ({}) dies: black smoke", actor.name, actor.index);
      smoke_burst(scene, at, twin, true);
    }
    if (was == fx.seen.end() && !dead) {
      ORV_LOG(info, kTwinsLog, "twins: {} ({}) summoned at ({:.1f}, {:.1f}, {:.1f})", actor.name, actor.index, at.x, at.y, at.z);
      summon_twin(scene, twin, at);
    }
    sighted[e] = {at, actor.class_number, dead};
    if (dead) {
      // Clears the sway, so the dying model is not left tilted or lifted by its last living frame.
      // The dead also stay out of the living list: no aura, strike or cast.
      model.root = glm::mat4(1.0f);
      continue;
    }
    auto [g, fresh] = fx.gaits.try_emplace(e);
    if (fresh) {
      g->second = new_gait(twin);
      const TwinGait& n = g->second;
      ORV_LOG(info, kTwinsLog, "twins: {} ({}) moves on its own: pace {:.2f}, strikes {:.2f}, bob {:.2f}/s, sway {:.2f}/s, phase {:.2f}",
              actor.name, actor.index, n.pace, n.strikes, n.bob, n.sway, n.phase);
      // A random starting frame keeps twins that appear together from stepping in unison.
      if (model.looping) model.frame = fx_rand_unit() * frame_count(model);
    }
    const bool frenzy = twin.cls == kFirstTwin && has_byte(buffs, actor.index, 95);
    // Moves the frame and sets the root, so it must come before the swing tests and the posing
    // below, which read both.
    walk_on_its_own(twin, actor, g->second, model, place, frenzy, dt, elapsed);
    TwinGait& gait = g->second;
    // A new action, or a frame that has jumped back, starts a new swing. Its old trail points go,
    // so the new trail does not join onto them.
    const bool new_swing = model.action != gait.last_action || model.frame < gait.last_frame - 0.01f;
    if (new_swing) gait.trails.clear();
    const float at_frame = strike_frame(twin.cls, model.action);
    // True in the one frame that crosses the strike point. With the point at 4, going from 3.8 to
    // 4.1 strikes; going on to 4.4 does not, because the last frame is already past it. A negative
    // point means the action has no strike.
    const bool strikes = mode != Mode::None && at_frame >= 0.0f && model.frame >= at_frame &&
                         (model.action != gait.last_action || gait.last_frame < at_frame);
    // Stored only after both tests above, which compare against the previous frame's values.
    gait.last_action = model.action;
    gait.last_frame = model.frame;

    TwinTick t;
    t.entity = e;
    t.twin = &twin;
    t.place = place;
    animated_pose(t.bones, model);
    t.attacking = model.action == 3 || model.action == 4 || model.action == 7 || model.action == 8 || model.action == 9;
    t.ground = at.z;
    t.gs = ground_light_strength(map, place.translation);
    t.frenzy = frenzy;
    t.bulwark = has_byte(buffs, actor.index, 96);
    t.action = model.action;
    t.frame = model.frame;
    t.gait = &gait;
    // A twin faded out is left out of the aura; it still lives, casts and counts for "apart".
    t.faded = fade != nullptr && fade->current < 0.01f;
    if (strikes) {
      glm::vec2 facing = glm::vec2(place.rotation * glm::vec3(0.0f, -1.0f, 0.0f));
      // A facing that points straight up or down has no flat length, and normalizing it would
      // divide by zero.
      facing = glm::length(facing) > 0.0f ? glm::normalize(facing) : glm::vec2(0.0f, -1.0f);
      glm::vec3 aim{place.translation.x + 160.0f * facing.x, place.translation.y + 160.0f * facing.y, place.translation.z};
      // The default aim is 160 units ahead. The last known target replaces it only within 900
      // units, so an old target far away does not draw the strike across the map.
      if (const auto target = fx.targets.find(actor.index); target != fx.targets.end()) {
        const auto found = actor_by_index(world, target->second);
        if (found && flat_distance(found->second, place.translation) < 900.0f) aim = found->second;
      }
      ORV_LOG(info, kTwinsLog, "twins: {} ({}) strikes with action {}{} at ({:.1f}, {:.1f}, {:.1f})", actor.name,
              actor.index, model.action, frenzy ? " in Frenzy" : "", aim.x, aim.y, aim.z);
      strike(scene, fx.rings, ctx, t, model.action, aim, ground_at(ctx, aim.x, aim.y), at.z);
    }
    living.push_back(std::move(t));
  }

  // Departures: a living twin gone from view near the hero parts in a small burst.
  if (const auto hero = hero_at(world)) {
    for (const auto& [e, was] : fx.seen) {
      if (was.dead || sighted.contains(e) || flat_distance(was.at, *hero) >= kNearHero) continue;
      ORV_LOG(info, kTwinsLog, "twins: {} gone from ({:.1f}, {:.1f}, {:.1f}): smoke", was.cls, was.at.x, was.at.y, was.at.z);
      smoke_burst(scene, was.at, twin_of(was.cls), false);
    }
  }
  fx.seen = std::move(sighted);

  // Apart: the closest the two twins came near the hero, every five seconds.
  const auto hero = hero_at(world);
  for (const TwinTick& a : living) {
    if (a.twin->cls != kFirstTwin || (hero && flat_distance(a.place.translation, *hero) >= kNearHero)) continue;
    for (const TwinTick& b : living) {
      if (b.twin->cls != kSecondTwin || (hero && flat_distance(b.place.translation, *hero) >= kNearHero)) continue;
      const float d = flat_distance(a.place.translation, b.place.translation);
      fx.apart_min = fx.apart_seen ? std::min(fx.apart_min, d) : d;
      fx.apart_seen = true;
    }
  }
  if (elapsed >= fx.next_apart_log) {
    if (fx.apart_seen) ORV_LOG(info, kTwinsLog, "twins: apart {} at the closest", fx.apart_min);
    // Starts a new minimum for the next five seconds, so each log line covers only its own period.
    fx.apart_seen = false;
    fx.next_apart_log = elapsed + 5.0f;
  }

  // States on any actor: Frenzy and Bulwark on and off; Undying coming on bursts after them.
  std::vector<std::uint32_t> undying_on;
  // Without the buff resource the stored states and marks stay as they were, so its absence is not
  // taken for every state switching off.
  if (buffs != nullptr) {
    std::unordered_map<std::uint32_t, StateFlags> now;
    std::unordered_map<std::uint32_t, std::pair<bool, bool>> marks;
    for (const auto& [index, bytes] : buffs->by_index) {
      const StateFlags flags{has_byte(buffs, index, 95), has_byte(buffs, index, 96), has_byte(buffs, index, 97)};
      const auto old = fx.states.find(index);
      const StateFlags before = old != fx.states.end() ? old->second : StateFlags{};
      const bool echo = has_byte(buffs, index, 93), pact = has_byte(buffs, index, 94);
      const auto marked = fx.marks.find(index);
      const std::pair<bool, bool> was_marked = marked != fx.marks.end() ? marked->second : std::pair{false, false};
      // A cast is asked for only when the mark first appears, not while it lasts. The request may
      // wait one second for a caster.
      if (echo && !was_marked.first) fx.pending_casts.push_back({index, kFirstTwin, elapsed + 1.0f});
      if (pact && !was_marked.second) fx.pending_casts.push_back({index, kSecondTwin, elapsed + 1.0f});
      if (echo || pact) {
        marks[index] = {echo, pact};
      }
      if (flags.frenzy != before.frenzy) ORV_LOG(info, kTwinsLog, "twins: Frenzy {} for {}", flags.frenzy ? "on" : "off", index);
      if (flags.bulwark && !before.bulwark) taunt(world, index);
      if (flags.bulwark != before.bulwark) ORV_LOG(info, kTwinsLog, "twins: Bulwark {} for {}", flags.bulwark ? "on" : "off", index);
      if (!flags.undying && before.undying) ORV_LOG(info, kTwinsLog, "twins: Undying off for {}", index);
      if (flags.undying && !before.undying) undying_on.push_back(index);
      if (flags.frenzy || flags.bulwark || flags.undying) now[index] = flags;
    }
    // Actors that have dropped out of the buff table are not reached by the loop above, so their
    // states are logged as off here.
    for (const auto& [index, flags] : fx.states) {
      if (buffs->by_index.contains(index)) continue;
      if (flags.undying) ORV_LOG(info, kTwinsLog, "twins: Undying off for {}", index);
      if (flags.frenzy) ORV_LOG(info, kTwinsLog, "twins: Frenzy off for {}", index);
      if (flags.bulwark) ORV_LOG(info, kTwinsLog, "twins: Bulwark off for {}", index);
    }
    fx.states = std::move(now);
    fx.marks = std::move(marks);
  }
  // Comes before the ticks, so a burst's new rings can be drawn in the same frame.
  for (const std::uint32_t index : undying_on) {
    if (const auto found = actor_by_index(world, index)) {
      ORV_LOG(info, kTwinsLog, "twins: Undying on {}", index);
      undying_burst(scene, fx.rings, found->first, found->second, ground_at(ctx, found->second.x, found->second.y));
    }
  }

  // Casts: the nearest living twin of the class within 1600 units casts, for up to a second.
  std::vector<CastRequest> waiting;
  // Takes the whole list and leaves it empty; only requests still worth trying come back through
  // `waiting`. A request whose target cannot be found is dropped at once.
  for (const CastRequest& request : std::exchange(fx.pending_casts, {})) {
    const auto target = actor_by_index(world, request.index);
    if (!target) continue;
    const TwinTick* caster = nullptr;
    float best = 0.0f;
    for (const TwinTick& t : living) {
      const float d = glm::distance(t.place.translation, target->second);
      if (t.twin->cls == request.cls && (caster == nullptr || d < best)) {
        caster = &t;
        best = d;
      }
    }
    if (caster != nullptr && best < 1600.0f) {
      cast(world, scene, *caster, request, *target);
    } else if (request.due > elapsed) {
      waiting.push_back(request);
    }
  }
  fx.pending_casts = std::move(waiting);

  // This mode skips only strikes and the drawing per tick. Summoning, smoke and casts have already
  // been sent to the scene above.
  if (mode == Mode::None) {
    fx.rings.clear();  // nothing draws them, so none is kept
    return;
  }
  const std::uint32_t ticks = world.resource<Clock>().ticks_due;
  // Drawing follows the clock and not the frame rate. A frame with no tick due draws nothing here,
  // and one with three repeats the work three times from the same captured poses.
  for (std::uint32_t n = 0; n < ticks; ++n) {
    draw_ground_rings(fx.rings, scene);
    for (const TwinTick& t : living) {
      if (t.faded) continue;
      draw_aura(scene, t, mode);
      draw_state_auras(scene, t);
      draw_swing_trails(scene, t);
    }
    if (buffs == nullptr) continue;
    for (const auto& [index, bytes] : buffs->by_index) {
      const bool m91 = has_byte(buffs, index, 91), m92 = has_byte(buffs, index, 92), u97 = has_byte(buffs, index, 97);
      // Skips actors without these states before the costlier lookup of entity and position.
      if (!m91 && !m92 && !u97) continue;
      const auto found = actor_by_index(world, index);
      if (!found) continue;
      draw_actor_states(scene, found->first, found->second, ground_at(ctx, found->second.x, found->second.y), m91, m92, u97);
    }
  }
}

void add_twins_systems(engine::App& app) {
  // Runs ahead of the sprite update, so sprites added here are already in the scene when that
  // update runs.
  app.add_systems(engine::Update, twins_fx)
      .in_set(EffectSystems::Main)
      .after(show_buff_visuals)
      .before(update_sprites)
      .run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::effects::twins
