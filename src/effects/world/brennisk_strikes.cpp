// The Brennisk fortress (map 34) gives three monster classes their strike effects: a ground blast
// with a coloured ground light under the striking bone, flying rocks for two of them and an
// explosion for the biggest. The class-340 strike follows the fortress event: it fires once as the
// event reaches state 4.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/world/fortress_bubbles.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "siege_war/brennisk.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <optional>

namespace orv::effects {
namespace {

constexpr std::uint16_t kBrenniskMap = 34;
constexpr std::uint8_t kBrenniskStrikeState = 4;

}  // namespace

// Bone 27 needs a model of at least 28 bones, bone 33 one of 34. The colour pair is green and
// blue, with red fixed at 1; class 349 explodes and so never uses its pair. The rock passes throw
// two rocks each: none for 340, 8 for 341, 12 for 349.
std::optional<BrenniskStrike> brennisk_strike_of(std::uint16_t class_number) {
  switch (class_number) {
    case 340: return BrenniskStrike{28, 27, {0.2f, 0.2f}, 0, false};
    case 341: return BrenniskStrike{28, 27, {0.6f, 0.4f}, 4, false};
    case 349: return BrenniskStrike{34, 33, {0.0f, 0.0f}, 6, true};
    default: return std::nullopt;
  }
}

// Classes 341 and 349 strike when their attack action crosses a frame, not while it stays beyond
// it. For 341, going from frame 6.4 to 6.7 strikes and from 6.7 to 6.9 does not. Without an
// earlier pose a monster already past the frame strikes at once. Class 340 ignores the poses and
// is the only one that death holds back.
bool brennisk_strike_due(std::uint16_t class_number, BrenniskPose now, std::optional<BrenniskPose> prev,
                         bool state_4_began, bool dead) {
  const auto past = [](BrenniskPose p, std::size_t action, float frame) { return p.action == action && p.frame >= frame; };
  switch (class_number) {
    case 340: return state_4_began && !dead;
    case 341: return past(now, 3, 6.5f) && !(prev && past(*prev, 3, 6.5f));
    case 349: return past(now, 4, 7.5f) && !(prev && past(*prev, 4, 7.5f));
    default: return false;
  }
}

void strike_brennisk_ground(FxContext& ctx, const BrenniskStrike& strike, glm::vec3 p) {
  const float g = ground_at(ctx, p.x, p.y);
  const glm::vec3 ground{p.x, p.y, g};
  queue_fx_spawn(ctx, KindPart::of(FxKind::Crater), 40, ground, kDefaultHeading, std::nullopt, std::nullopt);
  if (strike.explodes) {
    // The blast and the explosion sprite sit at the bone itself, while the crater and the rocks
    // lie at ground height below it.
    ctx.scene.blast_points.push_back(p);
    push_sprite(ctx.scene, explosion_sheet("Effect/Explotion01.OZJ", 20, p, 1.0f));
  } else {
    const glm::vec3 colour{1.0f, strike.colour.x, strike.colour.y};
    for (int i = 0; i < 5; ++i) {
      KindPart wave = KindPart::of(FxKind::Shockwave);
      // Each of the five waves draws its own value from 2.0 up to 3.8, so they do not all
      // coincide.
      wave.set_f32(4, 2.0f + 1.8f * fx_rand_unit()).set_vec3(8, colour);
      queue_fx_spawn(ctx, wave, 10, ground, kDefaultHeading, std::nullopt, std::nullopt);
    }
    push_ground_light(ctx.scene, p.x, p.y, colour, 3.0f);
  }
  for (std::uint32_t i = 0; i < strike.rock_passes; ++i) {
    spawn_sprite_particle(ctx, fx_rand_unit() < 0.5f ? "Skill/BigStone01.bmd" : "Skill/BigStone02.bmd", ground, 0,
                          std::nullopt, 1.0f);
    spawn_sprite_particle(ctx, fx_rand_unit() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd", ground, 0,
                          std::nullopt, 1.0f);
  }
}

// Collects the strikes of the frame first and spawns them afterwards, once the query over the
// world is done. The local state remembers the event's state and each monster's last pose, which
// is how a strike is told from a pose that merely lasts.
void show_brennisk_monster_skills(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const Clock* clock = world.get_resource<Clock>();
  if (map == nullptr || clock == nullptr || map->record.map != kBrenniskMap || !world.has_resource<Scene>()) return;
  BrenniskState& state = world.local<BrenniskState>();
  const brennisk::Brennisk* event = world.get_resource<brennisk::Brennisk>();
  bool began = false;
  if (event != nullptr && event->state == kBrenniskStrikeState) {
    // The old flag has to be read before it is set, as the difference between them marks the start
    // of state 4.
    began = !state.in_state_4;
    state.in_state_4 = true;
    // The start shows in a single frame only, so that frame goes on even without a due tick;
    // otherwise the class-340 strike would be lost.
    if (clock->ticks_due == 0 && !began) return;
  } else {
    state.in_state_4 = false;
    // Poses are not stored in skipped frames either, so a crossing there is still found: 6.4
    // stored, 6.6 skipped, then 6.8 strikes.
    if (clock->ticks_due == 0) return;
  }

  const engine::Time* time = world.get_resource<engine::Time>();
  const float elapsed = time != nullptr ? time->elapsed_secs : 0.0f;
  struct Due {
    BrenniskStrike strike;
    glm::vec3 point;
    std::uint16_t class_number;
    std::uint16_t index;
  };
  std::vector<Due> due;
  for (auto [e, actor, t, animated] : world.query<const actors::Actor, const engine::Transform, const assets::Animated>()) {
    if (!actor.is_monster()) continue;
    const std::optional<BrenniskStrike> strike = brennisk_strike_of(actor.class_number);
    if (!strike) continue;
    const BrenniskPose now{animated.action, animated.frame};
    std::optional<BrenniskPose> prev;
    if (const auto seen = state.last_pose.find(e); seen != state.last_pose.end()) prev = seen->second;
    // Stored after the old pose is read and before the checks that may skip the monster, so a
    // strike dropped for missing parts or bones is not tried again in the next frame.
    state.last_pose[e] = now;
    if (!brennisk_strike_due(actor.class_number, now, prev, began, actor.dying) || animated.parts.empty()) continue;

    const std::vector<glm::mat4> bones = posed_part_bones(animated, elapsed);
    if (bones.size() < strike->bones_needed) continue;
    const glm::vec3 origin = glm::vec3(bones[strike->bone][3]);
    // Takes the bone's origin from model space to the world: scale, rotation, then translation.
    due.push_back({*strike, t.translation + t.rotation * (t.scale * origin), actor.class_number, actor.index});
  }
  if (due.empty()) return;

  std::optional<assets::AssetContext> assets = assets::asset_context(world, "show_brennisk_monster_skills");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const Due& d : due) {
    ORV_LOG(info, kLog, "effects: brennisk monster {} ({}) skill effect at [{:.0f}, {:.0f}, {:.0f}]", d.class_number,
            d.index, d.point.x, d.point.y, d.point.z);
    strike_brennisk_ground(ctx, d.strike, d.point);
  }
}

}  // namespace orv::effects
