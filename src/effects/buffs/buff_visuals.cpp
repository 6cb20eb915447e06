// What the buffs kept in `Buffs` look like on the models that carry them: flares circling a
// stunned model, the charge aura of actions 72 and 73, the white and green orbiting rings, the
// hand glow of Greater Might, shoulder sparks and circling skulls.
//
// Every walk that draws from the shared random generator goes in a fixed order (object numbers
// ascending, entities ascending), so a run replays the same effects.
#include "effects/buffs/buff_systems.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/skills/cast_release.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "player_core/hero_control.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::uint8_t kStunEffect = 61;
// Models fainter than this get no aura, rings, glow, sparks or skulls. The stun flares do not
// check it.
constexpr float kLeastOpacity = 0.01f;
constexpr std::uint32_t kAuraBandTicks = 125;  // ticks of rings before their band is measured

// The limits start the wrong way round, so the first height measured sets both of them.
struct AuraBand {
  float lowest = std::numeric_limits<float>::max();
  float highest = -std::numeric_limits<float>::max();
  std::uint32_t counted = 0;
};

// A model the visuals can sit on.
struct BuffModel {
  // Both pointers reach into the world's components and are good for one call; the list is emptied
  // and refilled on the next.
  const engine::Transform* transform = nullptr;
  const assets::Animated* animated = nullptr;
  float opacity = 1.0f;
  // Zero while the model has not been set, so every check for a least number of bones fails
  // without a special case.
  std::size_t bones() const { return animated->model ? animated->model->bones.size() : 0; }
};

// The models of the frame in entity order.
using BuffModels = std::vector<std::pair<engine::Entity, BuffModel>>;

// The orbiting rings in the ribbon list by the entity they circle (positions in the list), taken
// once a frame and kept up as rings are made. An entity may keep an empty list.
using RingsByTarget = std::unordered_map<engine::Entity, std::vector<std::size_t>>;

struct BuffVisualState {
  // Who was stunned at the last call that had ticks due; comparing with it makes the flares appear
  // once, at the start of a stun.
  std::set<engine::Entity> stunned;
  // Entities whose hand glow has been logged, so the line is not repeated while their model stays
  // in the world.
  std::set<engine::Entity> glow_logged;
  std::map<engine::Entity, AuraBand> aura_band;
  // Kept from frame to frame so their memory is used again.
  BuffModels models;
  RingsByTarget rings;
};

// What one call of show_buff_visuals works with. It holds references into the world and into the
// kept state, so it must not outlive that call.
struct BuffFrame {
  engine::World& world;
  Scene& scene;
  const Buffs& buffs;
  std::optional<engine::Entity> hero;
  const actors::Actors* actors = nullptr;
  BuffModels& models;
  bool enhanced = false;
  // Ticks due in this frame. The aura, glow, sparks and skulls are pushed once for each, so their
  // density does not depend on the frame rate.
  std::uint32_t ticks = 0;
  std::uint32_t tick_count = 0;
  BodyPoses& poses;
  RingsByTarget& rings;

  // Binary search: `models` must already be sorted by entity, or models that are present are
  // missed.
  const BuffModel* model_of(engine::Entity e) const {
    const auto it = std::ranges::lower_bound(models, e, std::less<>{}, &std::pair<engine::Entity, BuffModel>::first);
    return it != models.end() && it->first == e ? &it->second : nullptr;
  }

  std::optional<engine::Entity> entity_of(std::uint32_t number) const {
    if (number == kHeroNumber) return hero;
    // The range check comes before the cast, which would otherwise wrap: 0x10005 would find actor
    // 5.
    if (actors == nullptr || number > 0xFFFFu) return std::nullopt;
    const auto e = actors->find(static_cast<std::uint16_t>(number));
    // An actor's number may still be listed when its entity is gone, so the entity is checked as
    // well.
    if (!e || !world.alive(*e)) return std::nullopt;
    return e;
  }
};

// A point in the model's space turned and scaled as the model stands (not moved).
glm::vec3 buff_offset(const engine::Transform& t, glm::vec3 p) { return t.rotation * (t.scale * p); }

// A point in a bone's space, in the model's space (the model's origin past its bones).
glm::vec3 buff_bone_point(LazyPose& pose, std::size_t bone, glm::vec3 offset) {
  // A bone without a matrix gives the model's origin, so the effect sits at the feet rather than
  // failing.
  const glm::mat4* m = pose_bone(pose, bone);
  return m != nullptr ? glm::vec3(*m * glm::vec4(offset, 1.0f)) : glm::vec3(0.0f);
}

glm::vec3 buff_bone_origin(LazyPose& pose, std::size_t bone) {
  const glm::mat4* m = pose_bone(pose, bone);
  return m != nullptr ? glm::vec3((*m)[3]) : glm::vec3(0.0f);
}

bool buff_list_holds(const std::vector<std::uint8_t>& list, std::uint8_t b) {
  return std::ranges::find(list, b) != list.end();
}

// ---- stun flares

Joint stun_flare(glm::vec3 centre, float phase) {
  Joint j;
  // Fixed in the world where the stun began: the flares do not follow a model that is moved.
  j.anchor = Anchor::world();
  j.kind = JointKind::Circling;
  j.params[0] = centre.x, j.params[1] = centre.y, j.params[2] = centre.z;
  j.params[3] = 40.0f;         // radius
  j.params[5] = phase;
  j.params[6] = 4.3633232f;    // turn factor: 250 degrees
  j.params[7] = 1.0f;          // turn sign
  j.params[8] = 15.0f;         // rise per tick
  j.texture = "Effect/flare01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 30;
  j.head_mode = 2;
  j.width = 30.0f;
  j.colour = glm::vec3(0.5f);
  j.life = 40;
  j.head = centre;
  j.direction = {0.0f, 0.0f, 1.0f};
  j.flat = 1;
  return j;
}

void show_stun_flares(BuffFrame& f, BuffVisualState& state) {
  // The set is built anew from the lists. Being ordered, it also fixes the order in which the
  // flares are pushed.
  std::set<engine::Entity> stunned;
  for (const auto& [number, list] : f.buffs.by_index) {
    if (!buff_list_holds(list, kStunEffect)) continue;
    if (const auto e = f.entity_of(number)) stunned.insert(*e);
  }
  for (const engine::Entity e : stunned) {
    if (state.stunned.contains(e)) continue;
    const auto* t = f.world.get<engine::Transform>(e);
    if (t == nullptr) continue;
    const glm::vec3 at = t->translation;
    // Three flares share one axis: each centre is 10 lower than the one before and each phase
    // 15.70796 less, so they do not overlap.
    push_joint(f.scene, stun_flare(at, -174.53293f));
    push_joint(f.scene, stun_flare(at - glm::vec3(0.0f, 0.0f, 10.0f), -190.24089f));
    push_joint(f.scene, stun_flare(at - glm::vec3(0.0f, 0.0f, 20.0f), -205.94885f));
    ORV_LOG(info, kLog, "effects: stunned {}", e);
  }
  // Replacing the whole set drops those whose stun has ended, so a later stun on the same entity
  // flares again.
  state.stunned = std::move(stunned);
}

// ---- charge aura

Sprite buff_sprite(engine::Entity e, std::string_view texture, std::int32_t life, glm::vec3 pos, float size,
                   glm::vec3 colour) {
  Sprite s;
  // An entity anchor adds just the entity's translation when drawn. `pos` must therefore be turned
  // and scaled beforehand, which is what buff_offset is for.
  s.anchor = Anchor::of_entity(e);
  s.texture = texture;
  s.life = life;
  s.pos = pos;
  s.size = size;
  s.colour = colour;
  return s;
}

// Each tick puts stage + 1 flares on each of the 20 even bones from 0 to 38, then sends three
// streaks inward. Stage 0 gives 20 flares a tick, stage 2 gives 60.
void show_charge_aura(BuffFrame& f, engine::Entity e, const BuffModel& m, std::uint8_t stage) {
  LazyPose& pose = drawn_pose_of(f.poses, e, *m.animated);
  const float s = static_cast<float>(stage);
  for (std::uint32_t tick = 0; tick < f.ticks; ++tick) {
    for (std::size_t b = 0; b <= 38; b += 2) {
      // A bone the pose lacks puts its flares at the entity's own position. The flares are still
      // made, so the number of random draws stays the same.
      const glm::vec3 q = b < pose_slot_count(pose)
                              ? buff_offset(*m.transform, buff_bone_point(pose, b, glm::vec3(-15.0f, 0.0f, 0.0f)))
                              : glm::vec3(0.0f);
      for (std::uint32_t i = 0; i <= stage; ++i) {
        // The draws go into named values first because C++ leaves the order of evaluating call
        // arguments open; drawn inside the call, they could swap between builds.
        const float u1 = fx_rand_unit();
        const float u2 = fx_rand_unit();
        // With stage 2 and both draws 0.5, the life is 14.5 cut to 14 and the size is 1.46 *
        // 0.745, about 1.09.
        Sprite sp = buff_sprite(e, "Effect/flare01.OZJ", static_cast<std::int32_t>(9.0f * u1 + 10.0f), q,
                                (0.08f * s + 1.3f) * (0.49f * u2 + 0.5f), {0.3f, 0.3f, 1.0f});
        sp.rise = 2.5f;
        sp.dim = 0.95f;
        sp.size_mul = 0.95f;
        push_sprite(f.scene, std::move(sp));
      }
    }
    for (int r = 0; r < 3; ++r) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      const float u3 = fx_rand_unit();
      // The start lies on the upper half of a sphere of radius 500 centred 120 above the entity: a
      // first draw of 0 gives height 120, a draw near 1 gives nearly 620.
      const float phi = glm::radians(90.0f * u1);
      const float theta = 2.0f * glm::pi<float>() * u2;
      const glm::vec3 start(500.0f * std::cos(phi) * std::sin(theta), -500.0f * std::cos(phi) * std::cos(theta),
                            500.0f * std::sin(phi) + 120.0f);
      const glm::vec3 goal(0.0f, 0.0f, 100.0f);
      const float c = 0.5f * u3 + 0.5f;
      Joint j;
      j.anchor = Anchor::of_entity(e);
      j.kind = JointKind::HomingPoint;
      j.params[0] = goal.x, j.params[1] = goal.y, j.params[2] = goal.z;
      j.params[3] = 10.0f;  // most degrees turned a tick
      j.params[4] = 10.0f;  // turns while its life is above this
      j.texture = "Effect/JointEnergy01.OZJ";
      j.head_texture = "Effect/flare01.OZJ";
      j.max_points = 3;
      j.fade = true;
      j.fade_start = 6;
      j.fade_divisor = 1.8f;
      j.head_colour = glm::vec3(0.5f, 0.5f, c);
      j.head_size = 1.0f;
      j.head_mode = 0;
      j.width = 10.0f;
      j.colour = glm::vec3(0.5f, 0.5f, c);
      j.life = 17;
      j.head = start;
      // The start is at least 120 high and the goal is at 100, so the difference is never zero and
      // can be normalized.
      j.direction = glm::normalize(goal - start);
      j.acceleration = 4.0f;
      push_joint(f.scene, std::move(j));
    }
  }
}

// ---- rings

struct RingKind {
  // A view, not a copy: the bytes must outlive the kind. show_rings passes static arrays.
  std::span<const std::uint8_t> bytes;
  float width;
  glm::vec3 colour;
};

// Reads back what make_rings stored: the number of bytes in params[8] and the first byte in
// params[9]. The green kinds store two or three bytes, so their count alone tells them apart.
bool is_white_ring(const Joint& j) {
  return j.params[8] == 1.0f && j.params[9] == 4.0f;
}

// Makes five rings that differ only in params[6], a random whole number drawn for each.
void make_rings(BuffFrame& f, engine::Entity e, std::uint32_t number, const RingKind& kind) {
  const float swing = f.enhanced ? 80.0f : 120.0f;
  for (int i = 0; i < 5; ++i) {
    Joint j;
    j.anchor = Anchor::of_entity(e);
    j.kind = JointKind::BuffOrbit;
    j.target = e;
    j.params[2] = 10.0f;   // centre (0, 0, 10)
    j.params[3] = 80.0f;   // radius
    j.params[4] = swing;   // height swing
    j.params[5] = 110.0f;  // height offset
    j.params[6] = std::trunc(1000.0f * fx_rand_unit());
    j.params[7] = static_cast<float>(number);
    j.params[8] = static_cast<float>(kind.bytes.size());
    // The buff bytes that keep the ring follow their count, from params[9] on; is_white_ring
    // depends on this layout.
    for (std::size_t b = 0; b < kind.bytes.size(); ++b) j.params[9 + b] = kind.bytes[b];
    j.texture = "Effect/flareBlue.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 30;
    j.head_mode = 2;
    j.width = kind.width;
    j.colour = kind.colour;
    j.life = 100;
    j.head = {0.0f, 0.0f, 120.0f};
    j.direction = {0.0f, 0.0f, 1.0f};
    j.mid_sprite = 1;
    push_joint(f.scene, std::move(j));
    // Relies on push_joint having put the ring at the end of the list. Noting the position here
    // lets measure_aura_band include the new rings in the same frame.
    f.rings[e].push_back(f.scene.joints.size() - 1);
  }
}

// Makes a set of rings of a kind when its buff is held and no ring of that kind still circles the
// entity. One remaining ring is enough to hold back a new set.
void show_rings(BuffFrame& f, engine::Entity e, std::uint32_t number, const std::vector<std::uint8_t>& list,
                const BuffModel& m) {
  bool white = false, green = false;
  if (const auto rings = f.rings.find(e); rings != f.rings.end()) {
    for (const std::size_t k : rings->second) (is_white_ring(f.scene.joints[k]) ? white : green) = true;
  }
  static constexpr std::array<std::uint8_t, 1> kWhiteBytes{4};
  static constexpr std::array<std::uint8_t, 2> kEnhancedGreenBytes{2, 3};
  static constexpr std::array<std::uint8_t, 3> kGreenBytes{1, 2, 3};
  const RingKind white_kind{kWhiteBytes, f.enhanced ? 33.0f : 50.0f, {1.0f, 1.0f, 1.0f}};
  if (!white && buff_list_holds(list, 4) && m.bones() > 42) make_rings(f, e, number, white_kind);
  // Enhanced looks leave byte 1 out, so an object holding 1 but neither 2 nor 3 gets green rings
  // only with the plain looks.
  const RingKind green_kind{f.enhanced ? std::span<const std::uint8_t>(kEnhancedGreenBytes) : std::span<const std::uint8_t>(kGreenBytes), 20.0f,
                            {0.4f, 0.8f, 0.2f}};
  if (!green && std::ranges::any_of(green_kind.bytes, [&](std::uint8_t b) { return buff_list_holds(list, b); })) {
    ORV_LOG(info, kLog, "effects: green ring on {} (buffs [{}], enhanced {})", number, fmt::join(list, ", "), f.enhanced);
    make_rings(f, e, number, green_kind);
  }
}

// Gathers the lowest and highest ring heads around one entity and logs them once against its top
// bone. It draws nothing.
void measure_aura_band(BuffFrame& f, BuffVisualState& state, engine::Entity e, const BuffModel& m) {
  const auto rings = f.rings.find(e);
  if (rings == f.rings.end() || rings->second.empty()) {
    // Losing all rings forgets the band, so the next set is measured from the start.
    state.aura_band.erase(e);
    return;
  }
  AuraBand& band = state.aura_band[e];
  for (const std::size_t k : rings->second) {
    const float h = f.scene.joints[k].head.z;
    band.lowest = std::min(band.lowest, h), band.highest = std::max(band.highest, h);
  }
  const std::uint32_t before = band.counted;
  band.counted += f.ticks;
  // True for the one call in which the count crosses the limit: 124 before and 3 ticks due gives
  // 127 and logs; the next call starts at 127 and returns.
  if (before >= kAuraBandTicks || band.counted < kAuraBandTicks) return;
  float top = -std::numeric_limits<float>::max();
  LazyPose& pose = drawn_pose_of(f.poses, e, *m.animated);
  for (std::size_t b = 0; b < pose_slot_count(pose); ++b) top = std::max(top, buff_offset(*m.transform, buff_bone_origin(pose, b)).z);
  ORV_LOG(info, kLog, "effects: aura band on {} {:.0f}..{:.0f} over the feet, top bone {:.0f} (scale {:.2f})", e,
          band.lowest, band.highest, top, m.transform->scale.z);
}

// ---- hands, shoulders, skulls

struct HandSet {
  // Room for three bones on each of two hands, the most that hand_bones_of can add.
  std::array<std::size_t, 6> slots{};
  std::size_t count = 0;
  std::string who = "a player";
  // Points into this object's own slots, so the set must stay alive while the bones are walked.
  std::span<const std::size_t> bones() const { return {slots.data(), count}; }
};

HandSet hand_bones_of(const BuffFrame& f, engine::Entity e, const BuffModel& m) {
  // These bones stand for players, for entities without an actor and for monsters with no info; a
  // known monster model replaces them.
  std::uint32_t a = 33, b = 42;
  HandSet out;
  const auto* actor = f.world.get<actors::Actor>(e);
  if (actor != nullptr && actor->kind != actors::ActorKind::Player) {
    const std::uint16_t cls = monsters::look_class(actor->class_number, actor->index);
    if (const auto info = monsters::monster_info(cls)) {
      const monsters::HandBones hands = monsters::monster_hand_bones(info->model);
      a = hands.first, b = hands.second;
      out.who = std::string(info->model);
    }
  }
  // Signed and wide, so that taking 6 or 7 from a low bone number goes below zero and is dropped
  // instead of wrapping. Bones 33 and 42 give 33, 27, 26, 42, 36, 35; a model with 40 bones loses
  // just the 42.
  for (const std::int64_t bone : {std::int64_t{a}, std::int64_t{a} - 6, std::int64_t{a} - 7, std::int64_t{b},
                                  std::int64_t{b} - 6, std::int64_t{b} - 7}) {
    if (bone >= 0 && static_cast<std::size_t>(bone) < m.bones()) out.slots[out.count++] = static_cast<std::size_t>(bone);
  }
  return out;
}

// `u` comes from the caller and sets the rise, from 5.7 at 0 to 9.5 at 1; a second draw made here
// sets how fast the spark shrinks.
void shoulder_spark(BuffFrame& f, engine::Entity e, const BuffModel& m, LazyPose& pose, std::size_t bone, float u) {
  const float rise = (0.4f * u + 0.6f) * 9.5f;
  const glm::vec3 q = bone < pose_slot_count(pose) ? buff_offset(*m.transform, buff_bone_origin(pose, bone)) : glm::vec3(0.0f);
  const float u2 = fx_rand_unit();
  Sprite s = buff_sprite(e, "Effect/flare01.OZJ", 10, q, 2.0f, {1.0f, 0.5f, 0.1f});
  s.rise = rise;
  s.grow = -(0.04f * u2 + 0.04f);
  s.dim = 20.0f / 27.0f;
  push_sprite(f.scene, std::move(s));
}

void show_buffs_of(BuffFrame& f, BuffVisualState& state, std::uint32_t number, const std::vector<std::uint8_t>& list) {
  const auto e = f.entity_of(number);
  if (!e) return;
  const BuffModel* found = f.model_of(*e);
  // Hidden or missing models leave before anything is drawn from the random generator, so they use
  // up no numbers.
  if (found == nullptr || found->opacity < kLeastOpacity) return;
  const BuffModel& m = *found;

  // Rings come first, so that the band measured next already covers those just made.
  show_rings(f, *e, number, list, m);
  measure_aura_band(f, state, *e, m);

  const HandSet hands = hand_bones_of(f, *e, m);
  // The insert runs only when buff 1 is held, so a glow from buff 3 alone is neither logged nor
  // marked.
  if (buff_list_holds(list, 1) && state.glow_logged.insert(*e).second) {
    ORV_LOG(info, kLog, "effects: Greater Might glow on {} ({}) at bones [{}]", number, hands.who,
            fmt::join(hands.bones(), ", "));
  }
  // The bone count covers the highest shoulder bone, 36. The pose is fetched only for sparks and
  // stays null otherwise.
  const bool sparks = buff_list_holds(list, 8) && m.bones() >= 43;
  LazyPose* pose = sparks ? &drawn_pose_of(f.poses, *e, *m.animated) : nullptr;
  const bool glow = buff_list_holds(list, 1) || buff_list_holds(list, 3);
  const bool skulls = buff_list_holds(list, 58);

  // Ordered so that entries k and 6 - k form a pair, with 20 in the middle paired with itself.
  static constexpr std::array<std::size_t, 7> kShoulderBones{25, 26, 27, 20, 34, 35, 36};
  static constexpr std::array<float, 3> kSkullPhase{0.0f, 15.37f, 30.74f};
  // Unit vectors 120 degrees apart.
  static constexpr std::array<glm::vec2, 3> kSkullWay{
      glm::vec2{0.9916648f, -0.1288445f}, glm::vec2{-0.6074151f, -0.7943846f}, glm::vec2{-0.3842499f, 0.9232292f}};
  for (std::uint32_t tick = 0; tick < f.ticks; ++tick) {
    if (glow) {
      for (const std::size_t bone : hands.bones()) {
        const float c = 2.0f * (0.3f * fx_rand_unit() + 0.7f);
        Sprite s = buff_sprite(*e, "Effect/Shiny02.OZJ", 1, glm::vec3(0.0f), 1.5f, {c, 0.3f * c, 0.2f * c});
        // Replaces the entity anchor, so the glow is placed from the bone when it is drawn.
        s.anchor = Anchor::of_bone(*e, bone, glm::vec3(0.0f));
        push_sprite(f.scene, std::move(s));
      }
    }
    if (sparks) {
      const float u1 = fx_rand_unit();
      const float u2 = fx_rand_unit();
      // The remainder keeps the index in range should the draw round up to 7: 7 becomes 0. A draw
      // of 0.2 gives 1, which lights bones 26 and 35.
      const std::size_t k = static_cast<std::size_t>(7.0f * u1) % 7;
      shoulder_spark(f, *e, m, *pose, kShoulderBones[k], u2);
      // This draw comes after the one inside the first spark; moving it up beside u1 and u2 would
      // change the replayed sequence.
      shoulder_spark(f, *e, m, *pose, kShoulderBones[6 - k], fx_rand_unit());
    }
    if (skulls) {
      for (std::size_t i = 0; i < 3; ++i) {
        // The distance swings between 30 and 70, each skull with its own phase. The directions are
        // not turned with the model; only the height follows its scale.
        const float rho = 20.0f * std::sin(0.124f * static_cast<float>(f.tick_count) + kSkullPhase[i]) + 50.0f;
        const glm::vec3 at(rho * kSkullWay[i].x, rho * kSkullWay[i].y, 200.0f * m.transform->scale.z);
        push_sprite(f.scene, buff_sprite(*e, "Skill/Skull.OZJ", 1, at, 1.0f, glm::vec3(1.0f)));
      }
    }
  }
}

}  // namespace

// Indexes the frame's models, starts stun flares, draws charge auras, then indexes the rings and
// shows each object's buffs. The helpers share one BuffFrame, and this order also fixes the order
// of the random draws.
void show_buff_visuals(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  const Buffs* buffs = world.get_resource<Buffs>();
  // With no tick due, nothing is touched, so the kept state still describes the last frame that
  // had one.
  if (clock == nullptr || clock->ticks_due == 0 || buffs == nullptr || !world.has_resource<Scene>()) return;
  BuffVisualState& state = world.local<BuffVisualState>();
  const auto* options = world.get_resource<menu::MenuOptions>();

  std::optional<engine::Entity> hero;
  if (auto h = world.single<const player::Player>()) hero = std::get<0>(*h);
  // Lists left empty last frame go; the others are emptied and refilled below.
  std::erase_if(state.rings, [](const auto& kv) { return kv.second.empty(); });
  for (auto& [e, list] : state.rings) list.clear();
  state.models.clear();
  BuffFrame f{world, world.resource_mut<Scene>(), *buffs, hero, world.get_resource<actors::Actors>(), state.models,
              options != nullptr && options->enhanced_looks, clock->ticks_due, clock->tick_count,
              world.init_resource<BodyPoses>(), state.rings};
  for (auto [e, t, model] : world.query<const engine::Transform, const assets::Animated>()) {
    // A model without a fade counts as fully visible.
    const auto* fade = world.get<assets::Fade>(e);
    f.models.emplace_back(e, BuffModel{&t, &model, fade ? fade->current : 1.0f});
  }
  // Needed by the search in model_of, and it makes the aura walk below draw its random numbers in
  // entity order.
  std::ranges::sort(f.models, std::less<>{}, &std::pair<engine::Entity, BuffModel>::first);

  show_stun_flares(f, state);

  // Stages are listed by object number, but the aura walk goes by entity, so they are keyed again
  // here.
  std::map<engine::Entity, std::uint8_t> stages;
  for (const auto& [number, stage] : buffs->stages) {
    if (const auto e = f.entity_of(number)) stages[*e] = stage;
  }
  for (const auto& [e, m] : f.models) {
    if (m.animated->action != 72 && m.animated->action != 73) continue;
    // The bone count covers bone 38, the last one the aura uses.
    if (m.bones() < 41 || m.opacity < kLeastOpacity) continue;
    const auto stage = stages.find(e);
    // A charge whose stage is not known is shown at stage 0, with one flare on each bone.
    show_charge_aura(f, e, m, stage != stages.end() ? stage->second : 0);
  }

  // Forgetting entities whose model is gone lets the line be logged again if they come back.
  std::erase_if(state.glow_logged, [&](engine::Entity e) { return f.model_of(e) == nullptr; });
  // One walk over the ribbons for every character's ring check and aura band.
  for (std::size_t k = 0; k < f.scene.joints.size(); ++k) {
    const Joint& j = f.scene.joints[k];
    if (j.kind == JointKind::BuffOrbit && j.target) f.rings[*j.target].push_back(k);
  }
  for (const auto& [number, list] : buffs->by_index) show_buffs_of(f, state, number, list);
}

}  // namespace orv::effects
