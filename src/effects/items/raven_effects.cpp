/*
 * Turns raven messages into effects within the run that reads them. draw_raven_fx copies the
 * messages out, builds one effect context for them all and hands each message to the function for
 * its kind. Those functions push ribbons and flares straight into the scene, while models are
 * spawned as entities and passed to a queued effect part. raven_heading supplies the flight
 * directions of the dive and the burst.
 */
#include "effects/items/raven_effects.hpp"

#include "ambience/raven_fx.hpp"
#include "assets/asset_context.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace orv::effects {
namespace {

constexpr glm::vec3 kRavenAhead{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 kRavenWarm{1.0f, 0.8f, 0.6f};
constexpr glm::vec3 kRavenSpirit{1.0f, 0.6f, 0.4f};

glm::quat raven_turn(float pitch, float yaw) {
  // The right factor acts first: pitch about x, then yaw about z. Swapped, the pitch would tilt
  // about an axis that no longer follows the heading.
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 0.0f, 1.0f)) *
         glm::angleAxis(glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
}

void raven_dive(FxContext& ctx, const ambience::RavenDive& dive) {
  for (int k = 0; k < 10; ++k) {
    // The draws go into named locals, which fixes their order; calls inside one expression could
    // be evaluated in another order and change the random sequence.
    const float u = fx_rand_unit();
    const float u1 = fx_rand_unit();
    const float u2 = fx_rand_unit();
    Joint j;
    j.anchor = Anchor::world();
    j.kind = JointKind::Straight;
    j.texture = "Effect/flare01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 4;
    j.fade = true;
    j.fade_start = 99;
    j.fade_divisor = 1.2f;
    j.head_mode = 2;
    j.width = std::floor(20.0f + 40.0f * u2);
    j.colour = kRavenWarm;
    j.life = 10;
    j.head = dive.point;
    // A pitch of 30 points half a unit down, and the yaw spreads the ten ribbons over the full
    // circle.
    j.direction = raven_heading(30.0f, 360.0f * u);
    // The floor makes steps of 5: a draw of 0 gives 10, 0.5 gives 20, and one just below 1 gives
    // 30.
    j.speed = 5.0f * std::floor(1.0f + 5.0f * u1) + 5.0f;
    j.acceleration = 12.5f;
    push_joint(ctx.scene, std::move(j));
  }
  // Messages without this flag add their ribbons and stop here, with no model and no log line.
  if (!dive.first) return;
  const float yaw = 180.0f * fx_rand_unit() - 90.0f;
  ModelLook look;
  look.light = LightOption::fixed(kRavenWarm);
  const std::optional<engine::Entity> model = spawn_effect_model(
      ctx, "Skill/OstRaneSkill.bmd", engine::Transform{dive.point, raven_turn(45.0f, yaw), glm::vec3(0.2f)}, look);
  queue_fx_spawn(ctx, KindPart::of(FxKind::SideGrowModel).set_f32(4, 0.0f).set_f32(8, 0.1f), 10, dive.point, kRavenAhead,
                 std::nullopt, model);
  ORV_LOG(info, kLog, "effects: raven dives at [{}, {}, {}]", dive.point.x, dive.point.y, dive.point.z);
}

void raven_wing_strike(FxContext& ctx, const ambience::RavenWingSpark& strike) {
  // The angles arrive in degrees and are applied about x, then y, then z.
  const glm::vec3 a = glm::radians(strike.angles);
  const glm::quat turn = glm::angleAxis(a.z, glm::vec3(0.0f, 0.0f, 1.0f)) * glm::angleAxis(a.y, glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(a.x, glm::vec3(1.0f, 0.0f, 0.0f));
  const std::optional<engine::Entity> model =
      spawn_effect_model(ctx, "Skill/AirForce.bmd", engine::Transform{strike.point, turn, glm::vec3(0.6f)});
  queue_fx_spawn(ctx, KindPart::of(FxKind::SwellFadeModel), 15, strike.point, kRavenAhead, std::nullopt, model);
}

void raven_afterimage(FxContext& ctx, const ambience::RavenAfterimage& image) {
  for (const glm::vec3& q : image.points) {
    Sprite s;
    s.texture = "Effect/flare01.OZJ";
    s.life = 2;
    s.pos = q;
    s.size = 1.3f;
    // A fresh random angle per flare keeps the points from showing the same picture the same way
    // up.
    s.angle = 360.0f * fx_rand_unit();
    s.colour = kRavenSpirit;
    push_sprite(ctx.scene, std::move(s));
  }
}

void raven_burst(FxContext& ctx, const ambience::RavenBurst& burst) {
  for (const glm::vec3& q : burst.points) {
    const float u = fx_rand_unit();
    const float u1 = fx_rand_unit();
    Joint j;
    j.anchor = Anchor::world();
    j.kind = JointKind::Firefly;
    j.target = burst.target;
    j.texture = "Effect/JointSpirit01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 10;
    j.head_mode = 2;
    j.width = 20.0f;
    j.colour = kRavenSpirit;
    j.life = 20;
    j.head = q;
    // The pitch runs from level to straight up, since negative values raise the nose, and the yaw
    // stays within 60 degrees of the burst's own. Draws of 0.5 and 0.5 give 45 degrees up,
    // straight along burst.yaw.
    j.direction = raven_heading(-90.0f * u, burst.yaw + 120.0f * u1 - 60.0f);
    j.speed = 40.0f;
    push_joint(ctx.scene, std::move(j));
  }
  ORV_LOG(info, kLog, "effects: raven burst, {} spirits", burst.points.size());
}

}  // namespace

// A pitch of 90 with no yaw gives (0, 0, -1), straight down; a yaw of 90 with no pitch gives (1,
// 0, 0).
glm::vec3 raven_heading(float pitch, float yaw) { return raven_turn(pitch, yaw) * kRavenAhead; }

void draw_raven_fx(engine::World& world) {
  std::vector<ambience::RavenFx> messages;
  for (const ambience::RavenFx& m : world.read<ambience::RavenFx>()) messages.push_back(m);
  if (messages.empty() || !world.has_resource<Scene>()) return;
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "draw_raven_fx");
  // The context may point at the local `assets`, so that must outlive it. Without assets the
  // pointer is null and the messages are still handled.
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const ambience::RavenFx& m : messages) {
    std::visit(
        [&](const auto& what) {
          using T = std::decay_t<decltype(what)>;
          // A kind added to the message without a branch here compiles and draws nothing.
          if constexpr (std::is_same_v<T, ambience::RavenDive>) raven_dive(ctx, what);
          if constexpr (std::is_same_v<T, ambience::RavenWingSpark>) raven_wing_strike(ctx, what);
          if constexpr (std::is_same_v<T, ambience::RavenAfterimage>) raven_afterimage(ctx, what);
          if constexpr (std::is_same_v<T, ambience::RavenBurst>) raven_burst(ctx, what);
        },
        m.what);
  }
}

void add_raven_systems(engine::App& app) {
  app.add_message<ambience::RavenFx>();
  app.add_systems(engine::Update, draw_raven_fx).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
