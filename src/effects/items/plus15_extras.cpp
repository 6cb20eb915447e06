/*
 * Turns shining gear into sprites in two passes over one run. The first walks the characters,
 * works out each one's gear, skips the nearly invisible and the plain, and stores weapon bone
 * pairs and armour points in lists kept between frames. The second pushes the sprites for those
 * wearers, one full set per effect tick due. The kept state also holds last run's light counts, so
 * a log line appears when a wearer is new or its counts change.
 */
#include "effects/items/plus15_extras.hpp"
#include "effects/log_target.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "combat/combat_systems.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/models/posing_through.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace orv::effects {
namespace {

constexpr float kPlus15Unseen = 0.01f;  // below this opacity a character shows no lights
constexpr std::uint8_t kBowGroup = 4;
constexpr std::uint8_t kFirstArmourGroup = 7;

constexpr std::array<std::string_view, 3> kPlus15Sparks{"Effect/lighting_mega01.OZJ", "Effect/lighting_mega02.OZJ",
                                                         "Effect/lighting_mega03.OZJ"};

// The bones of armour slots 2 (helm) to 6 (boots).
const std::vector<std::uint64_t>& plus15_slot_bones(std::size_t slot) {
  // Indexed by slot - 2, so the slot must be 2 to 6. The lists are built once and live on, which
  // keeps the returned reference valid.
  static const std::array<std::vector<std::uint64_t>, 5> bones{{{20}, {35, 26}, {3, 10}, {36, 27}, {4, 11}}};
  return bones[slot - 2];
}

bool plus15_shines(const actors::GearSlot& s) { return s.present() && s.level >= kShiningLevel; }

// A body part (one that names no item), hung on the bone and shown.
bool plus15_body_part_on(const assets::ModelPart& part, std::uint64_t bone) {
  // Parts that name an item are refused, so gear hung on the same bone cannot stand in for the
  // body. A part whose meshes are all switched off fails the next test.
  if (!part.link || part.link->bone != bone || part.look.item) return false;
  return std::ranges::any_of(part.display, [](const auto& mesh) { return mesh.has_value(); });
}

// The first body part that fits decides: if it has no model or gives no bones, the answer is the
// bone's origin and later parts are not tried.
glm::vec3 plus15_blade_point(const assets::Animated& model, std::uint64_t bone, std::vector<glm::mat4>& scratch) {
  for (const assets::ModelPart& part : model.parts) {
    if (!plus15_body_part_on(part, bone)) continue;
    if (!part.model) return glm::vec3(0.0f);
    bmd::bone_matrices_through(scratch, 0, *part.model, 0, 0.0f);  // only bone 0 is read
    if (scratch.empty()) return glm::vec3(0.0f);
    // Column 3 of bone 0's matrix is its position in the part's own space; the link offset carries
    // it into the space of the bone the part hangs on.
    return glm::vec3(part.link->offset * scratch[0][3]);
  }
  return glm::vec3(0.0f);
}

using Plus15Counts = std::pair<std::size_t, std::size_t>;  // weapons, blades

// One character's lights, filled in the first pass and drawn in the second. The two pointers lead
// into the world's components and are set anew in each run, so they must not be used after it.
struct Plus15Wearer {
  engine::Entity entity{};
  const engine::Transform* place = nullptr;
  const assets::Animated* model = nullptr;
  float alpha = 1.0f;
  // First the bone that carries the three flares, then the bone of the core and the sparks.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> weapons;
  std::vector<std::pair<std::uint64_t, glm::vec3>> blades;
};

// Kept from frame to frame: the counts logged last (by entity, in entity order) and the lists of
// this frame's wearers, whose memory is used again.
struct Plus15State {
  // Must stay sorted by entity, because plus15_extras looks it up by binary search.
  std::vector<std::pair<engine::Entity, Plus15Counts>> last_counts;
  std::vector<std::pair<engine::Entity, Plus15Counts>> seen;
  std::vector<Plus15Wearer> wearers;
  std::vector<glm::mat4> scratch;
};

void light_plus15_weapon(Scene& scene, const Plus15Wearer& w, std::uint64_t a, std::uint64_t b, float pulse,
                         LazyPose& pose) {
  const float al = w.alpha;
  const glm::vec3 flare(al, 0.6f * al, 0.0f);
  for (const float x : {0.0f, 10.0f, 20.0f}) {
    push_sprite(scene, one_tick_glow(Anchor::of_bone(w.entity, a, {x, 0.0f, 0.0f}), "Effect/flare01.OZJ", 0.6f, flare));
  }
  const Anchor core = Anchor::of_bone(w.entity, b, {10.0f, 0.0f, 0.0f});
  // The pulse runs from 0 to 1, so at full opacity the core goes from (0.3, 0.1, 0) to (1, 0.2,
  // 0).
  push_sprite(scene, one_tick_glow(core, "Effect/Magic_Ground1.OZJ", 0.35f,
                                   {(0.7f * pulse + 0.3f) * al, (0.1f * pulse + 0.1f) * al, 0.0f}));
  // The draws come in this order whether or not the list has room, so the shared sequence does
  // not depend on how full it is.
  const float red_size = 0.36f * fx_rand_unit() + 0.4f;
  // A draw of 0.5 gives 1, the second picture; the min keeps the index inside the three names
  // should the product reach 3.
  const auto k = std::min<std::size_t>(static_cast<std::size_t>(3.0f * fx_rand_unit()), 2);
  const float spark_size = 0.8f * fx_rand_unit() + 0.1f;
  const float spark_angle = 360.0f * fx_rand_unit();
  push_sprite(scene, one_tick_glow(core, "Effect/flareRed.OZJ", red_size, glm::vec3(al)));

  // The fallback is the character's own position, used when the pose has no such bone.
  glm::vec3 at = w.place->translation;
  if (const glm::mat4* bone = pose_bone(pose, b)) {
    at = glm::vec3(w.place->matrix() * *bone * glm::vec4(10.0f, 0.0f, 0.0f, 1.0f));
  }
  // Unlike the glows above, which hang on a bone for one tick, the spark is fixed in the world
  // where the bone is now and lives 6 ticks, so it stays behind when the character moves.
  Sprite spark = one_tick_glow(Anchor::world(), kPlus15Sparks[k], spark_size, {al, 0.2f * al, 0.0f}, spark_angle);
  spark.pos = at;
  spark.life = 6;
  spark.fade_out = 6.0f;
  push_sprite(scene, std::move(spark));
}

void light_plus15_blade(Scene& scene, const Plus15Wearer& w, std::uint64_t n, glm::vec3 p, float pulse) {
  if (scene.sprites.size() >= kMostSprites) return;  // a full list takes none of them (and they draw nothing)
  const Anchor at = Anchor::of_bone(w.entity, n, p);
  push_sprite(scene, one_tick_glow(at, "Effect/Magic_Ground1.OZJ", 0.12f,
                                   glm::vec3(0.2f * pulse, 0.4f * pulse, pulse) * w.alpha));
  push_sprite(scene, one_tick_glow(at, "Effect/shiny05.OZJ", 0.4f, glm::vec3(0.4f, 0.7f, 1.0f) * w.alpha));
  push_sprite(scene, one_tick_glow(at, "Effect/pin_lights.OZJ", 0.6f, glm::vec3(0.1f, 0.3f, 1.0f) * w.alpha, 90.0f));
}

}  // namespace

// Passing this test does not promise lights: a hand item of group 7 or above counts here but
// weapon_bone_pairs_into skips it, and the wearer is then kept with zero counts.
bool wears_shining_gear(const actors::GearLook& gear) {
  return std::any_of(gear.slots.begin(), gear.slots.begin() + 7, plus15_shines);
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> weapon_bone_pairs(const actors::GearLook& gear) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  weapon_bone_pairs_into(out, gear);
  return out;
}

void weapon_bone_pairs_into(std::vector<std::pair<std::uint64_t, std::uint64_t>>& out, const actors::GearLook& gear) {
  out.clear();
  for (const std::size_t slot : {actors::kRightHand, actors::kLeftHand}) {
    const actors::GearSlot& s = gear[slot];
    if (!plus15_shines(s) || s.group >= kFirstArmourGroup) continue;
    // A bow in the left hand takes the right pair, so the list may hold (27, 28) twice. The right
    // hand's pair comes first.
    const bool right_bones = slot == actors::kRightHand || s.group == kBowGroup;
    out.push_back(right_bones ? std::pair<std::uint64_t, std::uint64_t>{27, 28} : std::pair<std::uint64_t, std::uint64_t>{36, 37});
  }
}

std::vector<std::pair<std::uint64_t, glm::vec3>> blade_points(const assets::Animated& model,
                                                              const actors::GearLook& gear) {
  std::vector<std::pair<std::uint64_t, glm::vec3>> out;
  std::vector<glm::mat4> scratch;
  blade_points_into(out, model, gear, scratch);
  return out;
}

void blade_points_into(std::vector<std::pair<std::uint64_t, glm::vec3>>& out, const assets::Animated& model,
                       const actors::GearLook& gear, std::vector<glm::mat4>& scratch) {
  out.clear();
  for (std::size_t slot = actors::kHelm; slot <= actors::kBoots; ++slot) {
    if (!plus15_shines(gear[slot])) continue;
    // A full set gives nine points: one for the helm and two for each of the other four pieces.
    for (const std::uint64_t bone : plus15_slot_bones(slot)) out.emplace_back(bone, plus15_blade_point(model, bone, scratch));
  }
}

void plus15_extras(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  // With no tick due the run ends before the kept state is touched, so last run's counts survive
  // for the next comparison.
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  const float t = static_cast<float>(clock->tick_count) * 40.0f;
  // The time grows by 40 per tick, so the weapon pulse repeats about every 39 ticks and the faster
  // armour pulse about every 8. Both are worked out once and shared by all ticks due in this run.
  const float pulse_a = std::abs(std::sin(0.002f * t));
  const float pulse_b = std::abs(std::sin(0.01f * t));

  Plus15State& state = world.local<Plus15State>();
  state.seen.clear();
  std::size_t count = 0;
  for (auto [e, place, model] : world.query<const engine::Transform, const assets::Animated>()) {
    std::optional<actors::GearLook> gear;
    if (const auto* hero = world.get<player::Player>(e)) {
      gear = combat::hero_gear(*hero);
    } else if (const auto* actor = world.get<actors::Actor>(e); actor && actors::look_present(actor->look)) {
      gear = actors::gear_of(actor->look);
    }
    if (!gear) continue;  // monsters and NPCs have no gear look
    const auto* fade = world.get<assets::Fade>(e);
    const float alpha = fade != nullptr ? fade->current : 1.0f;
    if (alpha < kPlus15Unseen || !wears_shining_gear(*gear)) continue;

    // The list never shrinks, so the vectors inside old entries keep their memory. Entries from
    // count on are left over from earlier runs and hold stale pointers.
    if (count == state.wearers.size()) state.wearers.emplace_back();
    Plus15Wearer& w = state.wearers[count++];
    w.entity = e;
    w.place = &place;
    w.model = &model;
    w.alpha = alpha;
    weapon_bone_pairs_into(w.weapons, *gear);
    blade_points_into(w.blades, model, *gear, state.scratch);
    const Plus15Counts counts{w.weapons.size(), w.blades.size()};
    state.seen.emplace_back(e, counts);
    const auto last = std::ranges::lower_bound(state.last_counts, e, std::less<>{}, &std::pair<engine::Entity, Plus15Counts>::first);
    if (last == state.last_counts.end() || last->first != e || last->second != counts) {
      ORV_LOG(info, kLog, "effects: +15 extras on {}: {} weapons, {} blades", e, counts.first, counts.second);
    }
  }
  // Taken after the loop, since adding a wearer may move the list, and cut at count to leave the
  // stale entries out.
  const std::span<const Plus15Wearer> wearers(state.wearers.data(), count);

  Scene& scene = world.resource_mut<Scene>();
  BodyPoses& poses = world.init_resource<BodyPoses>();
  for (const Plus15Wearer& w : wearers) {
    // The sparks sit on the weapon bones of the body posed plainly (no cross-fade or roots).
    LazyPose* pose = w.weapons.empty() ? nullptr : &plain_pose_of(poses, w.entity, *w.model);
    for (std::uint32_t n = 0; n < clock->ticks_due; ++n) {
      // The pose is null just when the weapon list is empty, and then this loop body does not run.
      for (const auto& [a, b] : w.weapons) light_plus15_weapon(scene, w, a, b, pulse_a, *pose);
      for (const auto& [bone, p] : w.blades) light_plus15_blade(scene, w, bone, p, pulse_b);
    }
  }
  // Sorting restores the order the binary search needs next time. The swap also forgets characters
  // not lit in this run, so one whose lights return is logged again.
  std::ranges::sort(state.seen, std::less<>{}, &std::pair<engine::Entity, Plus15Counts>::first);
  state.last_counts.swap(state.seen);
}

void add_plus15_systems(engine::App& app) {
  app.add_systems(engine::Update, plus15_extras).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
