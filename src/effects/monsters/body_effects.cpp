/*
 * Draws the lights, smoke and lasers that certain monster classes carry on their bodies. Once per
 * frame monster_body_effects copies the visible actors of those classes into a list, then runs
 * body_tick over that list for each effect tick that is due. body_tick picks the effect by class
 * number, and the helpers push sprites, joints and ground lights into the shared Scene. One bone
 * buffer is passed down through all of them and refilled for each pose, so a pose is good only
 * until the next one is taken.
 */
#include "effects/monsters/body_effects.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/posing.hpp"

#include <glm/mat4x4.hpp>

#include <array>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace orv::effects {
namespace {

constexpr float kBodyUnseen = 0.01f;             // below this opacity an actor shows nothing
constexpr std::uint32_t kPulseAfterAction = 15;  // class 105 rests its flare this long after a swing

// One actor as gathered for this run. The place is a copy, but the model pointer refers to the
// world's own component, so the list must not outlive the system call. The pointer is null for an
// actor without an Animated.
struct BodyActor {
  engine::Entity entity;
  std::uint16_t cls = 0;
  engine::Transform place;
  const assets::Animated* model = nullptr;
};

// Classes 706 and 732: the smoke and sparkle bones, their size factor, chances and light reach.
struct MistBody {
  std::span<const std::uint64_t> smoke_bones;
  std::span<const std::uint64_t> sparkle_bones;
  float k = 1.0f;
  float smoke_chance = 0.0f;
  float sparkle_chance = 0.0f;
  float reach = 0.0f;
};

constexpr std::array<std::uint64_t, 5> kSmoke706{1, 22, 23, 8, 9};
constexpr std::array<std::uint64_t, 3> kSparkle706{22, 23, 1};
constexpr std::array<std::uint64_t, 4> kSmoke732{7, 15, 19, 3};
constexpr std::array<std::uint64_t, 2> kSparkle732{15, 19};

// Any class but 706 gets the numbers of 732, so a third misty class needs its own branch here.
MistBody mist_body(std::uint16_t cls) {
  if (cls == 706) return {kSmoke706, kSparkle706, 2.4f, 0.3f, 0.04f, 4.5f};
  return {kSmoke732, kSparkle732, 15.0f / 13.0f, 0.6f, 0.08f, 36.0f / 13.0f};
}

// Actions 3 and 4 count as attacks; an actor without a model never does.
bool body_attacking(const BodyActor& a) { return a.model != nullptr && (a.model->action == 3 || a.model->action == 4); }

// The model's bones at its action and frame (no blend); empty without a model.
const std::vector<glm::mat4>& posed_body(const BodyActor& a, std::vector<glm::mat4>& bones) {
  // Clearing first matters because the buffer is shared: otherwise an actor without a model would
  // be given the bones of the one posed before it.
  bones.clear();
  if (a.model != nullptr && a.model->model) bmd::bone_matrices_into(bones, *a.model->model, a.model->action, a.model->frame);
  return bones;
}

// A point in bone space taken through the bone and the actor's transform; the actor's translation
// when the model lacks the bone.
glm::vec3 body_point(const BodyActor& a, std::vector<glm::mat4>& bones, std::uint64_t bone, glm::vec3 offset) {
  const auto& m = posed_body(a, bones);
  // An empty pose also ends here, since every bone number is at least its size of 0.
  if (bone >= m.size()) return a.place.translation;
  // Read right to left: the offset goes through the bone, then through the actor's transform. The
  // 1 in the fourth place lets both translations apply.
  return glm::vec3(a.place.matrix() * m[bone] * glm::vec4(offset, 1.0f));
}

Sprite bone_sprite(const BodyActor& a, std::uint64_t bone, std::string_view texture, std::int32_t life, float size,
                   glm::vec3 colour) {
  Sprite s;
  // The sprite is tied to the bone rather than to a fixed point, so no pose has to be computed
  // here.
  s.anchor = Anchor::of_bone(a.entity, bone, glm::vec3(0.0f));
  s.texture = texture;
  s.life = life;
  s.size = size;
  s.colour = colour;
  return s;
}

void laser_from_bone(Scene& scene, const BodyActor& a, std::vector<glm::mat4>& bones) {
  const glm::vec3 f = body_point(a, bones, 20, {3.5f, -12.0f, 10.0f});
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Dive;
  // The params keep the exact bone point, while the head set below starts at a random place around
  // it.
  j.params[0] = f.x;
  j.params[1] = f.y;
  j.params[2] = f.z;
  j.texture = "Effect/JointLaser01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 8;
  j.head_mode = 2;
  j.width = 20.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 120;
  // Each axis shifts by 100 * u - 50, so a draw of 0.5 adds nothing and a draw of 0.1 gives -40.
  j.head = f + glm::vec3(100.0f * u1 - 50.0f, 100.0f * u2 - 50.0f, 100.0f * u3 - 50.0f);
  j.direction = {0.0f, 0.0f, 1.0f};
  push_joint(scene, std::move(j));
}

// Both runs include their ends: bone 20 is left dark, bone 21 glows.
bool masked_bone(std::uint64_t b) { return (b >= 15 && b <= 20) || (b >= 27 && b <= 32); }

void glowing_bones(Scene& scene, const BodyActor& a) {
  if (a.model == nullptr || !a.model->model) return;
  const auto& slots = a.model->model->bones;
  for (std::uint64_t b = 0; b < slots.size(); ++b) {
    // Bone slots can be empty, and an empty one has nothing to carry a glow.
    if (!slots[b] || masked_bone(b)) continue;
    if (a.cls == 36) {
      Sprite s = bone_sprite(a, b, "Effect/Shiny02.OZJ", 1, 2.5f, glm::vec3(1.0f));
      s.blend = 1;
      push_sprite(scene, s);
      continue;
    }
    // The glow lives one tick and is pushed again on the next, so it stops soon after the actor
    // leaves the list.
    push_sprite(scene, bone_sprite(a, b, "Effect/Magic_Ground2.OZJ", 1, 0.8f, {0.2f, 0.7f, 0.1f}));
    // The random draw is made only during an attack, and then about one bone in four gets a bolt.
    if (!body_attacking(a) || !(fx_rand_unit() < 0.25f)) continue;
    const float size = 0.6f + 0.7f * fx_rand_unit();
    const float turn = 360.0f * fx_rand_unit();
    Sprite bolt = bone_sprite(a, b, "Effect/Thunder01.OZJ", 2, size, {0.2f, 0.7f, 0.1f});
    bolt.angle = turn;
    bolt.spin = 20.0f;
    push_sprite(scene, bolt);
  }
}

// Picks one entry with equal chance. With five bones a draw of 0.5 gives 2.5, cut to index 2. The
// clamp keeps a draw that rounds up to the size inside the list. The list must not be empty,
// because size - 1 would wrap.
std::uint64_t pick_bone(std::span<const std::uint64_t> bones) {
  const auto i = static_cast<std::size_t>(fx_rand_unit() * static_cast<float>(bones.size()));
  return bones[std::min(i, bones.size() - 1)];
}

void misty_body(Scene& scene, const BodyActor& a, std::vector<glm::mat4>& bones) {
  const MistBody body = mist_body(a.cls);
  const float k = body.k;
  scene.ground_lights.push_back(
      {a.place.translation.x, a.place.translation.y, scene.current_tick, {0.1f, 0.25f, 0.5f}, body.reach});
  // Each try draws for itself, so an attacking 706 averages 0.9 puffs a tick instead of 0.3.
  const int tries = body_attacking(a) ? 3 : 1;
  for (int t = 0; t < tries; ++t) {
    if (!(fx_rand_unit() < body.smoke_chance)) continue;
    const glm::vec3 p = body_point(a, bones, pick_bone(body.smoke_bones), glm::vec3(0.0f));
    std::array<float, 7> u{};
    for (float& v : u) v = fx_rand_unit();
    Sprite s;
    s.texture = "Effect/smoke01.OZJ";
    s.life = 30;
    // The factor k scales offset, speed, size and growth alike, so the cloud keeps its
    // proportions. For class 706 the puff starts up to 36 units aside and 24 up or down.
    s.pos = p + k * glm::vec3(30.0f * u[0] - 15.0f, 30.0f * u[1] - 15.0f, 20.0f * u[2] - 10.0f);
    // The z speed lies between -0.8 and -1.6 times k, so the puff sinks.
    s.velocity = k * glm::vec3(u[3] - 0.5f, u[4] - 0.5f, -(0.8f + 0.8f * u[5]));
    s.size = k * (0.3f + 0.25f * u[6]);
    s.grow = 0.012f * k;
    s.colour = {0.35f, 0.6f, 0.9f};
    s.fade_out = 30.0f;
    push_sprite(scene, s);
  }
  // An attack replaces the class's own sparkle chance with one half for both classes.
  const float chance = body_attacking(a) ? 0.5f : body.sparkle_chance;
  if (!(fx_rand_unit() < chance)) return;
  Sprite s = bone_sprite(a, pick_bone(body.sparkle_bones), "Effect/Shiny01.OZJ", 14, k, {0.6f, 0.85f, 1.0f});
  s.spin = 15.0f;
  s.pulse = Pulse{0.9f, 0.2f, 0};
  push_sprite(scene, s);
}

void forge_light(Scene& scene, const BodyActor& a) {
  // The brightness moves in steps of 0.1 from 0.2 to 0.9, which makes the flicker. A draw of 0.5
  // gives floor(4) + 2 = 6, so t is 0.6 and the light is (0.6, 0.24, 0).
  const float t = (std::floor(8.0f * fx_rand_unit()) + 2.0f) * 0.1f;
  const glm::vec3 at = a.place.translation;
  scene.ground_lights.push_back({at.x, at.y, scene.current_tick, {t, 0.4f * t, 0.0f}, 3.0f});
  // Logging only on multiples of 250 keeps a light made every tick from filling the log.
  if (scene.current_tick % 250 == 0) {
    ORV_LOG(info, kLog, "effects: Kebbrin's forge lights the ground {} at {}", t, vec_text(at));
  }
}

void body_tick(FxContext& ctx, std::span<const BodyActor> actors, const PacketMemory* memory,
               std::vector<glm::mat4>& bones) {
  Scene& scene = ctx.scene;
  const std::uint32_t now = scene.current_tick;
  for (const BodyActor& a : actors) {
    switch (a.cls) {
      case 105: {
        if (memory != nullptr) {
          const auto it = memory->swing_throttle.find(a.entity);
          // Unsigned subtraction stays right when the tick counter wraps. After a swing at tick
          // 100 the flare rests through tick 114 and returns at 115.
          if (it != memory->swing_throttle.end() && now - it->second < kPulseAfterAction) break;
        }
        const glm::vec3 p = a.place.translation;
        // The height swings between 80 and 90. The angle grows by 0.12 radians a tick, so one full
        // swing takes about 52 ticks.
        const float lift = 80.0f + 5.0f * (1.0f + std::sin(static_cast<float>(now) * 40.0f * 0.003f));
        spawn_pulse_flare(ctx, {p.x, p.y - 5.0f, p.z + lift});
        break;
      }
      case 251:
        forge_light(scene, a);
        break;
      case 237:
        if (fx_rand_unit() < 0.033333335f) laser_from_bone(scene, a, bones);
        break;
      case 36:
      case 39:
        glowing_bones(scene, a);
        break;
      case 706:
      case 732:
        misty_body(scene, a, bones);
        break;
      default:
        break;
    }
  }
}

// Must name the same classes as the switch in body_tick: a class missing here is never gathered,
// and one missing there draws nothing.
bool has_body_effect(std::uint16_t cls) {
  return cls == 105 || cls == 251 || cls == 237 || cls == 36 || cls == 39 || cls == 706 || cls == 732;
}

}  // namespace

void monster_body_effects(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  std::vector<BodyActor> actors;
  for (auto [e, actor, place, model, fade] :
       world.query<const actors::Actor, const engine::Transform, engine::Maybe<const assets::Animated>,
                   engine::Maybe<const assets::Fade>>()) {
    if (!actor.is_monster() || !has_body_effect(actor.class_number)) continue;
    // An actor without a Fade counts as fully visible.
    if (fade != nullptr && fade->current < kBodyUnseen) continue;
    actors.push_back({e, actor.class_number, place, model});
  }
  if (actors.empty()) return;
  FxContext ctx = fx_context(world, nullptr);
  const PacketMemory* memory = world.get_resource<PacketMemory>();
  std::vector<glm::mat4>& bones = world.local<std::vector<glm::mat4>>();
  // When several ticks are due, each replays the same list: places and frames stay as gathered,
  // while the random draws differ.
  for (std::uint32_t n = 0; n < clock->ticks_due; ++n) body_tick(ctx, actors, memory, bones);
}

void add_body_effect_systems(engine::App& app) {
  app.add_systems(engine::Update, monster_body_effects).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
