// The one-shot effect messages of other subsystems turned into visuals: a drifting cloud for each
// Mist, a circling white glow for each Flare and two ground-shock models for each MedalLands.
#include "assets/asset_context.hpp"
#include "effects/events/event_effects.hpp"
#include "effects/kinds/quake_crack.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/medal_lands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::int32_t kMistCloudLife = 300;
constexpr std::int32_t kMedalShockLife = 35;
constexpr float kMedalShockScale = 0.55f;

// A coordinate in its shortest form, with ".0" added when that form has no fractional part.
std::string medal_coordinate_text(float v) {
  // The shortest form of 12 is "12", which becomes "12.0"; 12.5 and 1e+20 stay as they are. The
  // "n" in the search set catches "nan" and "inf", which would otherwise gain a meaningless ".0".
  std::string s = fmt::format("{}", v);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// Copies the messages into a vector of their own, so the callers can go on to change the world
// without iterating over its message storage.
template <class M>
std::vector<M> take_burst_messages(engine::World& world) {
  std::vector<M> out;
  for (const M& m : world.read<M>()) out.push_back(m);
  return out;
}

}  // namespace

// Draws are made one per statement, so each value always takes the same place in the random
// sequence; reordering them changes which trait gets which number. A u1 of 0.75 puts the cloud 125
// to the side, and a k0 of 0.5 sinks it by 11.
void lay_mist_cloud(Scene& scene, const Mist& mist) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float dx = std::floor(500.0f * u1 - 250.0f);
  const float dy = std::floor(500.0f * u2 - 250.0f);
  const float k0 = fx_rand_unit();
  const float k1 = fx_rand_unit();
  const float k2 = fx_rand_unit();
  const float k3 = fx_rand_unit();
  const float drop = std::floor(20.0f * k0 + 1.0f);
  const float turn = (0.3f * k1 + 0.4f) * 0.8f;
  const float u7 = fx_rand_unit();

  Sprite s;
  s.anchor = Anchor::world();
  s.texture = "Effect/clouds.OZJ";
  s.life = kMistCloudLife;
  s.pos = {mist.point.x + dx, mist.point.y + dy, mist.point.z - drop};
  s.size = 1.8f + 0.2f * k3;
  s.angle = 360.0f * u7;
  // k2 settles only the direction of the spin. Its rate comes from k1: 0.5 gives (0.15 + 0.4) *
  // 0.8 = 0.44.
  s.spin = k2 < 0.5f ? turn : -turn;
  s.colour = mist.colour;
  s.float_up = true;
  push_sprite(scene, std::move(s));
}

// The flare's point travels in the first three params as the circle's centre, which is why head
// stays at zero. The two draws vary the start phase, from -150 to 150, and the rise speed, from 1
// to 5, so glows born together do not move in step.
void circle_flare_glow(Scene& scene, const Flare& flare) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Circling;
  // centre, radius, growth, phase, turn factor, turn sign, rise speed, risen, width growth, head size change
  j.params = {flare.point.x, flare.point.y, flare.point.z, 40.0f, 0.0f, 300.0f * u1 - 150.0f, 1.0f, -1.0f,
              4.0f * u2 + 1.0f, 0.0f, 0.0f, -0.002f};
  j.texture = "Effect/Flare.OZJ";
  j.head_texture = "Effect/Flare.OZJ";
  j.max_points = 0;
  j.fade = false;
  j.head_colour = glm::vec3(1.0f);
  j.head_size = 0.19f;
  j.head_mode = 0;
  j.width = 10.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 60;
  j.head = glm::vec3(0.0f);
  j.direction = {0.0f, 0.0f, 1.0f};
  push_joint(scene, std::move(j));
}

void stamp_medal_landing(FxContext& ctx, glm::vec2 at) {
  // Raised 3 above the ground height at that spot, and shared by both models so that they stay
  // centred on each other.
  const glm::vec3 point{at.x, at.y, ground_at(ctx, at.x, at.y) + 3.0f};
  spawn_rotated_model(ctx, "Skill/EarthQuake06.bmd", point, 0, quake_crack_part(0, 0, 10.0f, 0, 0, 13),
                      kMedalShockLife, 0.0f, kMedalShockScale);
  spawn_rotated_model(ctx, "Skill/EarthQuake04.bmd", point, 1, quake_crack_part(0, 0, 3.0f, 0, 0, 10),
                      kMedalShockLife, 0.0f, kMedalShockScale);
  ORV_LOG(info, kLog, "effects: medal lands at {}", medal_point_text(at));
}

std::string medal_point_text(glm::vec2 at) {
  return "Vec2(" + medal_coordinate_text(at.x) + ", " + medal_coordinate_text(at.y) + ")";
}

void drift_mist_clouds(engine::World& world) {
  const std::vector<Mist> mists = take_burst_messages<Mist>(world);
  // The messages are read before this test, so the scene is looked up only when there is something
  // to draw.
  if (mists.empty() || !world.has_resource<Scene>()) return;
  Scene& scene = world.resource_mut<Scene>();
  for (const Mist& mist : mists) lay_mist_cloud(scene, mist);
}

void spin_flare_glows(engine::World& world) {
  const std::vector<Flare> flares = take_burst_messages<Flare>(world);
  if (flares.empty() || !world.has_resource<Scene>()) return;
  Scene& scene = world.resource_mut<Scene>();
  for (const Flare& flare : flares) circle_flare_glow(scene, flare);
}

void mark_medal_landings(engine::World& world) {
  const std::vector<MedalLands> landings = take_burst_messages<MedalLands>(world);
  if (landings.empty() || !world.has_resource<Scene>()) return;
  // Must outlive ctx, which is given a pointer into this optional. When there are no assets the
  // context gets null instead, and the landings are still passed on.
  std::optional<assets::AssetContext> assets = assets::asset_context(world, "mark_medal_landings");
  FxContext ctx = fx_context(world, assets ? &*assets : nullptr);
  for (const MedalLands& landing : landings) stamp_medal_landing(ctx, {landing.at.x, landing.at.y});
}

}  // namespace orv::effects
