/*
 * Finds the characters wearing a full upgraded set and feeds their glow into the Scene. Each run
 * gathers the hero and the other wearers into one list of looks, tests each for a full set, then
 * pushes flares and sparkles per tick due and, at the top level, pin-lights with laser ribbons.
 * State kept between runs serves the log and the ribbons still following their lights. Old and new
 * ribbons are updated together after the last wearer, once this run's pin points are complete.
 */
#include "effects/items/armour_set_glow.hpp"

#include "actors/actor.hpp"
#include "actors/looks/item_look.hpp"
#include "assets/models/animated.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "player_core/hero_control.hpp"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace orv::effects {
namespace {

constexpr std::uint8_t kSetLowestLevel = 9;
constexpr std::uint8_t kSetTopLevel = 15;
// The highest bone used for flares is 42, so a model needs at least 43 bones; this covers the pin
// bone 20 as well.
constexpr std::size_t kSetFewestBones = 43;
constexpr std::size_t kPinBone = 20;
constexpr float kSetUnseen = 0.01f;
constexpr std::array<std::uint64_t, 6> kSetFlareBones{33, 27, 26, 42, 36, 35};

// The five armour slots of a worn look: helm, armour, pants, gloves, boots.
constexpr std::size_t kFirstArmourSlot = 2;

// A template because the hero's worn items and an actor's look may use different slot types; each
// needs index, group, level and state. Slots 2 to 6 of the nine become pieces 0 to 4, and the
// state becomes the presence.
template <class Slot>
ArmourLook set_look_of(std::int32_t class_number, const std::array<Slot, 9>& slots) {
  ArmourLook look;
  look.class_number = class_number;
  for (std::size_t k = 0; k < look.pieces.size(); ++k) {
    const Slot& s = slots[kFirstArmourSlot + k];
    look.pieces[k] = ArmourPiece{s.index, s.group, s.level, s.state};
  }
  return look;
}

// The flat ring of light that breaks from a set of +13 or more.
Joint set_ring_light(glm::vec3 at, float o) {
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Weave;
  j.params[0] = at.x;
  j.params[1] = at.y;
  j.params[2] = at.z;
  j.params[3] = 15.0f;
  j.params[4] = 10.0f;
  j.texture = "Effect/Flare.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 16;
  j.fade = true;
  j.fade_start = 15;
  j.fade_divisor = 1.2f;
  j.head_mode = 2;
  j.width = 20.0f;
  // The wearer's opacity serves as the brightness, so the ring is dimmer on a fading wearer.
  j.colour = glm::vec3(o);
  j.life = 40;
  j.head = at;
  j.direction = {0.0f, 0.0f, 1.0f};
  j.scroll = 3;
  return j;
}

// The laser ribbon a +15 pin-light trails; its head is moved along with the light.
Joint set_pin_laser(glm::vec3 at, float o) {
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Driven;
  j.texture = "Effect/JointLaser01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 8;
  j.head_mode = 2;
  j.width = 6.0f;
  j.colour = {0.09f * o, 0.09f * o, 0.8f * o};
  j.life = 2;
  j.head = at;
  j.direction = {0.0f, 0.0f, 1.0f};
  return j;
}

// The sparkles of one tick that break from a set of +10 or more, at the wearer's point.
void break_set_sparkles(Scene& scene, std::uint8_t level, glm::vec3 at, float o) {
  if (level < 10) return;
  // One draw gates all the levels: about one tick in twenty goes on to the choices below.
  if (!(fx_rand_unit() < 0.05f)) return;
  const glm::vec3 white(o);
  if (level == 10) {
    spawn_glow_sprite(at, white, scene);
  } else if (level == 11) {
    if (fx_rand_unit() < 0.125f) {
      push_flare_particle(at, white, scene, false, 1.0f);
    } else {
      spawn_glow_sprite(at, white, scene);
    }
  } else if (level == 12) {
    // The second draw is made only when the first fails, so a tick that passed the gate gives the
    // flare pair with chance 1/6, the glow with 5/6 * 1/3 = 5/18, and otherwise nothing.
    if (fx_rand_unit() < 1.0f / 6.0f) {
      push_flare_particle(at, white, scene, true, 1.0f);
      push_flare_particle(at, white, scene, true, -1.0f);
    } else if (fx_rand_unit() < 1.0f / 3.0f) {
      spawn_glow_sprite(at, white, scene);
    }
  } else {
    // From +13 on the two draws are independent, so one tick can give the flare pair as well as
    // the glow with its ring.
    if (fx_rand_unit() < 1.0f / 6.0f) {
      push_flare_particle(at, white, scene, true, 1.0f);
      push_flare_particle(at, white, scene, true, -1.0f);
    }
    if (fx_rand_unit() < 0.25f) {
      spawn_glow_sprite(at, white, scene);
      const float theta = 2.0f * std::numbers::pi_v<float> * fx_rand_unit();
      // The ring starts 40 units from the wearer in a random horizontal direction, at the wearer's
      // own height.
      const glm::vec3 ring(at.x + 40.0f * std::cos(theta), at.y - 40.0f * std::sin(theta), at.z);
      push_joint(scene, set_ring_light(ring, o));
    }
  }
}

struct SetWearer {
  engine::Entity entity{};
  ArmourLook look;
};

}  // namespace

std::optional<FullArmourSet> full_armour_set(const ArmourLook& look) {
  const std::size_t first = look.class_number == 4 ? 1 : 0;
  // The boots are the last piece, so skipping the helm slot never removes the reference. The loop
  // also visits the boots themselves, which makes empty or low boots fail like any other piece.
  const ArmourPiece& reference = look.pieces.back();
  std::uint8_t lowest = 255;
  for (std::size_t k = first; k < look.pieces.size(); ++k) {
    const ArmourPiece& p = look.pieces[k];
    // Only the item index must match; groups are not compared, and the result carries the boots'
    // group.
    if (p.presence == 2 || p.index != reference.index || p.level < kSetLowestLevel) return std::nullopt;
    lowest = std::min(lowest, p.level);
  }
  // Levels 11, 9, 13, 10 and 12 make a +9 set. The cap keeps a higher level at 15, which the
  // top-level test in the glow system relies on.
  return FullArmourSet{std::min(lowest, kSetTopLevel), reference.group, reference.index};
}

void glow_full_armour_sets(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  // With no tick due nothing is touched, so the remembered wearers and lasers wait unchanged for
  // the next due tick.
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const std::uint32_t due = clock->ticks_due;
  const std::uint32_t now = clock->tick_count;

  // The hero first, then every character in view that wears a look.
  std::vector<SetWearer> wearers;
  for (auto [e, hero] : world.query<const player::Player>()) {
    wearers.push_back({e, set_look_of(hero.class_code, hero.worn)});
  }
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actors::look_present(actor.look)) wearers.push_back({e, set_look_of(actor.body, actor.look)});
  }

  ArmourGlowState& state = world.local<ArmourGlowState>();
  Scene& scene = world.resource_mut<Scene>();
  // Built afresh on each run and swapped into the state at the end, so a set that disappears for a
  // run is logged again when it returns.
  std::set<std::pair<engine::Entity, std::uint8_t>> shown;
  HeadFollowPoints pin_points;
  BodyPoses& poses = world.init_resource<BodyPoses>();

  for (const SetWearer& w : wearers) {
    const std::optional<FullArmourSet> set = full_armour_set(w.look);
    if (!set) continue;
    const auto* place = world.get<engine::Transform>(w.entity);
    const auto* model = world.get<assets::Animated>(w.entity);
    if (place == nullptr || model == nullptr || !model->model || model->model->bones.size() < kSetFewestBones) continue;
    const auto* fade = world.get<assets::Fade>(w.entity);
    // A wearer without a Fade component counts as fully opaque.
    const float o = fade != nullptr ? fade->current : 1.0f;
    if (o < kSetUnseen) continue;

    if (!state.shown.contains({w.entity, set->level})) {
      ORV_LOG(info, kLog, "effects: full set +{} on {}", set->level, w.entity);
    }
    shown.emplace(w.entity, set->level);
    if (o < 1.0f) {
      // The insertion succeeds only the first time, so a fade is logged once; returning to full
      // opacity clears the entry and lets the next fade be logged.
      if (state.dimmed.insert(w.entity).second) ORV_LOG(info, kLog, "effects: full set on {} dims to {}", w.entity, o);
    } else {
      state.dimmed.erase(w.entity);
    }

    const orv::Rgb a = actors::item_look(set->group, set->index).level_colour;
    const glm::vec3 colour = glm::vec3(a[0], a[1], a[2]) * 0.5f * o;
    // Repeating per due tick ties the amount to game ticks and not to frames: three ticks due push
    // up to 18 flares and make three sparkle attempts.
    for (std::uint32_t k = 0; k < due; ++k) {
      for (std::uint64_t bone : kSetFlareBones) {
        // This leaves the bone loop only; the sparkles of the same tick are still attempted.
        if (scene.sprites.size() >= kMostSprites) break;  // a full list takes none of them
        push_sprite(scene, one_tick_glow(Anchor::of_bone(w.entity, bone, glm::vec3(0.0f)), "Effect/flare01.OZJ", 1.3f,
                                           colour));
      }
      break_set_sparkles(scene, set->level, place->translation, o);
    }

    if (set->level < kSetTopLevel) continue;
    LazyPose& pose = drawn_pose_of(poses, w.entity, *model);
    // The tick count drives the pulse, so both pins and all wearers beat together; a full sine
    // takes about 79 ticks.
    const float s = std::sin(static_cast<float>(now) * 0.08f);
    for (const float d : {3.0f, -3.0f}) {
      const glm::vec3 offset(13.0f, 10.0f, d);
      const Anchor pin = Anchor::of_bone(w.entity, kPinBone, offset);
      // The pin-lights are pushed once per run, whatever the number of due ticks. At s = 1 the two
      // factors are 0.5 and 1.8, at s = -1 they are 0.5 and 0.8, so the second light beats
      // unevenly.
      push_sprite(scene, one_tick_glow(pin, "Effect/shiny05.OZJ", std::abs(s) * 0.5f, glm::vec3(0.2f, 0.4f, 0.8f) * o));
      push_sprite(scene, one_tick_glow(pin, "Effect/pin_lights.OZJ", std::abs(1.3f * s + 0.5f),
                                         glm::vec3(0.1f, 0.15f, 1.0f) * o, d > 0.0f ? 100.0f : 80.0f));
      // The wearer's own position stands in when the pose has no such bone.
      glm::vec3 spot = place->translation;
      if (const glm::mat4* pin_bone = pose_bone(pose, kPinBone)) {
        const glm::vec3 q(*pin_bone * glm::vec4(offset, 1.0f));
        // Model space goes to the world by scale, then rotation, then translation; another order
        // would misplace the point on a turned or scaled wearer.
        spot = place->rotation * (q * place->scale) + place->translation;
      }
      // The whole-number offset, 3 or -3, keeps the two pins of one wearer apart in the map.
      pin_points[{w.entity.bits(), static_cast<std::int32_t>(d)}] = spot;
      for (std::uint32_t k = 1; k <= due; ++k) {
        const std::uint32_t id = push_joint(scene, set_pin_laser(spot, o));
        // One ribbon per due tick, each stamped with its own tick: with now = 100 and three due,
        // the stamps are 98, 99 and 100.
        state.lasers.push_back({w.entity.bits(), d, id, now - due + k});
      }
    }
  }

  // One lookup for all the lasers: a hundred sets keep some 1,600 of them following.
  const JointsById ribbons = joints_by_id(scene.joints);
  // This has to follow the wearer loop, since it needs the pin points and the ribbons pushed
  // there. Links that report they no longer follow are dropped from the list.
  std::erase_if(state.lasers, [&](const HeadFollow& link) { return !keep_joint_following(link, pin_points, ribbons, now); });
  state.shown = std::move(shown);
}

void add_armour_glow_systems(engine::App& app) {
  app.add_systems(engine::Update, glow_full_armour_sets).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
