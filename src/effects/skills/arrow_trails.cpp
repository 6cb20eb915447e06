// The arrow pass: once per effect tick for every flying arrow, after the model pass.
#include "effects/skills/arrow_trails.hpp"

#include "combat/arrows.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::effects {
namespace {

// Leaves the trail of one flying arrow for one effect tick. run_arrow_trail sends a celestial
// arrow to its own routine and stops there; for the others it works out how far the end of the
// flight has dimmed the light, moves the ribbons, and lets the flame flag or else the model name
// choose the trail. The trails push sprites and ground lights into Scene, and two of them also
// queue wave effects. The celestial countdown in ArrowFlightMemory is the state carried from tick
// to tick.
constexpr float kNearEnd = 0.833333f;

Sprite arrow_trail_sprite(std::string_view texture, std::int32_t life, glm::vec3 at, float size, glm::vec3 colour) {
  Sprite s;
  s.anchor = Anchor::world();
  s.texture = texture;
  s.life = life;
  s.pos = at;
  s.size = size;
  s.colour = colour;
  return s;
}

// A one-tick sprite that glows where the arrow is.
Sprite arrow_glow(std::string_view texture, glm::vec3 at, float size, glm::vec3 colour, float angle = 0.0f) {
  Sprite s = arrow_trail_sprite(texture, 1, at, size, colour);
  s.angle = angle;
  return s;
}

// Stamped with scene.current_tick, so the caller has to set that for the pass before any trail
// runs.
void arrow_light_under(Scene& scene, glm::vec3 at, glm::vec3 colour) {
  scene.ground_lights.push_back({at.x, at.y, scene.current_tick, colour, 2.0f});
}

// The green after-light of some arrows.
glm::vec3 arrow_after_light() {
  // A draw below 1 makes r a whole number from 8 to 11; 10 gives (0.12, 0.3, 0.24). The end of the
  // flight does not dim this light.
  const float r = std::floor(8.0f + 4.0f * fx_rand_unit());
  return {0.012f * r, 0.03f * r, 0.024f * r};
}

// Null once the ribbon is gone from the scene. The pointer aims into scene.joints, so use it
// before anything is added to or removed from that list.
Joint* arrow_joint_by_id(Scene& scene, std::uint32_t id) {
  const auto found = std::ranges::find_if(scene.joints, [id](const Joint& j) { return j.id == id; });
  return found != scene.joints.end() ? &*found : nullptr;
}

// The waves under the lace and cross-bow arrows: a flat model and the kind-44 effect growing it.
void spawn_arrow_waves(FxContext& ctx, const ArrowInFlight& arrow, std::optional<std::string_view> texture,
                       glm::vec3 colour_offset, const std::array<float, 7>& params) {
  const glm::vec3 forward = arrow.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  glm::vec2 w(forward.x, forward.y);
  const float length = glm::length(w);
  // The wave follows only the heading in the plane. An arrow pointing straight up or down has
  // none, so -Y stands in and a division by zero is avoided.
  w = length > 1e-6f && std::isfinite(length) ? w / length : glm::vec2(0.0f, -1.0f);
  // Read from right to left: the quarter turn about X carries the model's +Z to -Y, then the other
  // turn carries -Y to the heading. With heading (1, 0) the model's +Z ends up along +X.
  const glm::quat rotation = glm::rotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(w, 0.0f)) *
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.alpha = 1.0f;
  look.texture = texture;
  look.colour_offset = colour_offset;
  const auto model =
      spawn_effect_model(ctx, "Skill/m_waves.bmd", engine::Transform{arrow.at, rotation, glm::vec3(0.0f)}, look);
  KindPart part = KindPart::of(FxKind::WaveRing);
  for (std::size_t i = 0; i < params.size(); ++i) part.set_f32(4 + 4 * i, params[i]);
  queue_fx_spawn(ctx, part, 15, arrow.at, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
}

void celestial_tick(FxContext& ctx, CelestialArrow& e, const ArrowInFlight& arrow, std::uint32_t tick) {
  e.countdown = std::max(e.countdown - 1, 0);
  // c falls from 38.7 on the first tick to 0. The launch-side share f is 0.99 at first, 0.8 at
  // countdown 15 where both formulas meet at c = 20, 0.32 at countdown 6, and 0 at the end, when
  // the heads sit on the arrow apart from the wobble.
  const float c = static_cast<float>(e.countdown) * 4.0f / 3.0f;
  const float f = (c < 20.0f ? 4.0f * c : c + 60.0f) / 100.0f;
  // Orbit radius around the launch point: 143 on the first tick, 50 at c = 20, and 0 from c = 10
  // down, so the orbit closes before the ribbons arrive.
  const float reach = std::min(std::max(c - 10.0f, 0.0f) * 5.0f, 150.0f);
  const double turn = std::floor(1.5 * static_cast<double>(tick));
  for (std::size_t i = 0; i < e.ribbons.size(); ++i) {
    const auto [id, n] = e.ribbons[i];
    // Worked in double because a seed near 3000 makes this about 161 million, where a float moves
    // in steps of 16 and would lose the turn of single ticks.
    const double v = 53731.0 * n + ((n % 2u) == 1u ? turn : -turn);
    const double a = (v + 55555.0) * 0.048, b = v * 0.0613, cc = (v + 11111.0) * 0.1113;
    // This vector has length 1 for any angles, so before the blend the ribbon stays exactly
    // `reach` from the launch point.
    const glm::vec3 orbit(static_cast<float>(std::cos(cc) * std::sin(a) * std::sin(b) - std::sin(cc) * std::cos(a)),
                          static_cast<float>(std::cos(a) * std::cos(cc) + std::sin(a) * std::sin(b) * std::sin(cc)),
                          static_cast<float>(std::sin(a) * std::cos(b)));
    const double w = 51231.0 * n + static_cast<double>(tick / 10u);
    const glm::vec3 wobble(static_cast<float>(25.0 * std::cos(0.01 * w)),
                           static_cast<float>(25.0 * std::cos(0.01 * (w + 3711.0))),
                           static_cast<float>(25.0 * std::cos(0.01 * (w + 7422.0))));
    const glm::vec3 head = (e.launch_point + reach * orbit) * f + (arrow.at + wobble) * (1.0f - f);
    move_joint_head(ctx.scene.joints, id, head);
    const glm::vec3 blue{0.3f, 0.3f, 0.5f};
    {
      const float size = fx_rand_unit() < 0.5f ? 0.8f : 0.9f;
      push_sprite(ctx.scene, arrow_glow("Effect/Shiny02.OZJ", head, size, blue, 360.0f * fx_rand_unit()));
    }
    for (int k = 0; k < 2; ++k) {
      const float size = fx_rand_unit() < 0.5f ? 1.44f : 1.62f;
      push_sprite(ctx.scene, arrow_glow("Effect/flare01.OZJ", head, size, blue, 360.0f * fx_rand_unit()));
    }
    // Of the four heads only the second is written to the arrow as Lead, so one ribbon alone
    // decides that value.
    if (i == 1) ctx.commands.entity(arrow.entity).insert(combat::Lead{{head.x, head.y}, head.z});
  }
  const float v = 0.7f + 0.3f * fx_rand_unit();
  arrow_light_under(ctx.scene, arrow.at, {0.2f * v, 0.4f * v, v});
}

void flame_trail(Scene& scene, const ArrowInFlight& arrow, float b) {
  const glm::vec3 p = arrow.at, d = arrow.flight.direction;
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  // Keeps the shared random sequence in step: leaving this draw out would shift every later
  // fx_rand_unit value.
  fx_rand_unit();  // taken, not used
  const glm::vec3 fire{0.8f * b, 0.5f * b, 0.2f * b};
  Sprite s = arrow_trail_sprite("Effect/Fire01.OZJ", 24, p, 1.28f + 0.63f * u2, fire);
  s.sheet = Sheet{4, 1, 23, 6};
  s.velocity = d * (3.2f + 1.5f * u1);
  s.rise = 0.04f;
  s.rise_accel = 0.04f;
  s.grow = -0.04f;
  push_sprite(scene, s);
  arrow_light_under(scene, p, fire);
}

void lace_trail(FxContext& ctx, const ArrowInFlight& arrow, std::uint32_t tick, float b) {
  const glm::vec3 p = arrow.at;
  if (tick % 2u == 0u) {
    for (int i = 0; i < 3; ++i) {
      const float dx = 32.0f * fx_rand_unit() - 16.0f;
      const float dy = 64.0f * fx_rand_unit() - 32.0f;
      const float a1 = fx_rand_unit(), a2 = fx_rand_unit(), a3 = fx_rand_unit(), a4 = fx_rand_unit();
      const float dz = 32.0f * a1 - 16.0f;
      const float e = std::floor(300.0f * a2 - 150.0f);
      const float sink = 5.0f * a3 + 1.0f;
      // Puts the sparkle on a circle of radius 40 around its scattered point: e = -40 gives theta
      // 0 and the offset (0, -40). The same e is kept in swirl.
      const float theta = 0.1f * (e + 40.0f);
      Sprite s = arrow_trail_sprite("Effect/Flare.OZJ", 40,
                              p + glm::vec3(dx + 40.0f * std::sin(theta), dy - 40.0f * std::cos(theta), dz),
                              0.2f + 0.06f * a4, {0.4f, 0.2f, 1.0f});
      s.swirl = e;
      s.velocity = {2.5f, 0.0f, -sink};
      s.grow = -0.002f;
      s.angle = 360.0f * fx_rand_unit();
      push_sprite(ctx.scene, s);
    }
  }
  spawn_arrow_waves(ctx, arrow, std::nullopt, glm::vec3(0.0f), {0.0f, 0.01f, 0.005f, 1.5f, 1.3f, 1.0f, 45.0f});
  arrow_light_under(ctx.scene, p, {0.6f * b, 0.2f * b, 0.8f * b});
  arrow_light_under(ctx.scene, p, arrow_after_light());
}

void wing_trail(Scene& scene, const ArrowInFlight& arrow, std::uint32_t tick, glm::vec3 common) {
  spawn_water_drops(scene, arrow.at);
  Sprite s = arrow_trail_sprite("Effect/smoke01.OZJ", 16, arrow.at, 0.48f + 0.32f * fx_rand_unit(), glm::vec3(1.0f));
  s.rise = 0.2f;
  s.rise_accel = 0.2f;
  s.grow = 0.05f;
  s.angle = static_cast<float>((40u * tick) % 360u);
  s.fade_out = 8.0f;
  push_sprite(scene, s);
  arrow_light_under(scene, arrow.at, common);
}

void bomb_trail(Scene& scene, const ArrowInFlight& arrow, std::uint32_t tick, glm::vec3 common) {
  // Two flares turn against each other, at tick 10 to 40 and -40 degrees. Unlike the light, they
  // are not dimmed by the end of the flight.
  const float spin = 4.0f * static_cast<float>(tick);
  push_sprite(scene, arrow_glow("Effect/flare01.OZJ", arrow.at, 1.0f, {1.0f, 0.6f, 0.4f}, spin));
  push_sprite(scene, arrow_glow("Effect/flare01.OZJ", arrow.at, 2.0f, {1.0f, 0.6f, 0.4f}, -spin));
  spawn_water_drops(scene, arrow.at);
  arrow_light_under(scene, arrow.at, common);
}

void spark_trail(Scene& scene, const ArrowInFlight& arrow, float k) {
  const glm::vec3 p = arrow.at, d = arrow.flight.direction;
  // A white flash at the very start of the flight, then yellow, which drops once to 0.83 of its
  // strength after progress 26.
  const glm::vec3 first = arrow.flight.progress <= 1.0f ? glm::vec3(1.0f) : glm::vec3(k, k, 0.2f * k);
  push_sprite(scene, arrow_glow("Effect/Spark03.OZJ", p, 5.0f, first));
  for (int i = 0; i < 2; ++i) {
    Sprite smoke = arrow_trail_sprite("Effect/smoke01.OZJ", 30, p, 1.0f, {1.0f, 0.2f, 0.2f});
    smoke.grow = 0.06f;
    smoke.angle = 360.0f * fx_rand_unit();
    smoke.dim = 0.9615385f;
    if (i == 1) smoke.velocity = 5.0f * d;
    push_sprite(scene, smoke);
  }
  const float g = std::floor(8.0f * fx_rand_unit() - 4.0f);
  const float h = std::floor(8.0f * fx_rand_unit() - 4.0f);
  const float size = 0.1f * std::floor(10.0f + 5.0f * fx_rand_unit());
  Sprite spray = arrow_trail_sprite("Effect/Spark03.OZJ", 20, p, size, {0.7f, 0.3f, 0.3f});
  // (-d.y, d.x) is the flight turned a quarter in the plane, so the spray leaves sideways: d = (0,
  // -1, 0) with g = 2 gives (2, 0, h).
  spray.velocity = {-d.y * g, d.x * g, h};
  spray.grow = -0.03f;
  spray.dim = 0.925926f;
  push_sprite(scene, spray);
  arrow_light_under(scene, p, arrow_after_light());
}

void cross_bow_trail(FxContext& ctx, const ArrowInFlight& arrow, float over, float b) {
  const glm::vec3 p = arrow.at, d = arrow.flight.direction;
  const float theta = glm::radians(static_cast<float>(arrow.entity.bits() % 360u));
  // Loses a further sixth per tick beyond progress 26: three ticks past it, pow gives 0.58.
  const glm::vec3 colour = glm::vec3(0.4f, 0.9f, 0.5f) * std::pow(kNearEnd, over);
  for (int i = 0; i < 2; ++i) {
    const float m = std::floor(4.0f * fx_rand_unit());
    const float a = std::floor(8.0f * fx_rand_unit() - 4.0f);
    const float h = std::floor(4.0f * fx_rand_unit());
    // Turns the pair (m, a) by theta; at theta 0 side is a and up is m. In the velocity, h pushes
    // the spark back along the flight, side moves it across and up raises it.
    const float side = m * std::sin(theta) + a * std::cos(theta);
    const float up = m * std::cos(theta) - a * std::sin(theta);
    const float size = std::floor(10.0f * fx_rand_unit()) / 20.0f + 0.5f;
    Sprite s = arrow_trail_sprite("Effect/Shiny01.OZJ", 30, p, size, colour);
    s.velocity = {-h * d.x - side * d.y, side * d.x - h * d.y, up - h * d.z};
    s.grow = -0.04f;
    s.dim = 0.952381f;
    push_sprite(ctx.scene, s);
  }
  spawn_arrow_waves(ctx, arrow, "Skill/pinkwave.OZJ", {0.0f, 1.0f, 0.1f}, {0.0f, 0.01f, 0.002f, 2.5f, 1.2f, 1.0f, 45.0f});
  arrow_light_under(ctx.scene, p, {0.6f * b, 0.2f * b, 0.8f * b});
  arrow_light_under(ctx.scene, p, arrow_after_light());
}

void nature_trail(Scene& scene, const ArrowInFlight& arrow, std::uint32_t tick, glm::vec3 common, bool enhanced) {
  static constexpr std::array<std::string_view, 3> kFlowers{"Skill/flower1.OZT", "Skill/flower2.OZT",
                                                            "Skill/flower3.OZT"};
  const glm::vec3 p = arrow.at, d = arrow.flight.direction;
  for (int i = 0; i < 4; ++i) {
    // The index stays within the three flowers even for a draw of exactly 1: floor gives 3, and 3
    // % 3 is 0.
    const float pick = std::max(std::floor(3.0f * fx_rand_unit()), 0.0f);
    const std::string_view texture = kFlowers[static_cast<std::size_t>(pick) % 3u];
    glm::vec3 offset;
    offset.x = std::floor(32.0f * fx_rand_unit() - 16.0f);
    offset.y = std::floor(64.0f * fx_rand_unit() - 32.0f);
    offset.z = std::floor(32.0f * fx_rand_unit() - 16.0f);
    glm::vec3 velocity;
    velocity.x = std::floor(32.0f * fx_rand_unit() - 16.0f) * 0.1f;
    velocity.y = std::floor(32.0f * fx_rand_unit() - 16.0f) * 0.1f;
    // Shifted by -32 rather than -16, so z lies between -3.2 and -0.1 and the flowers sink for
    // every draw below 1.
    velocity.z = std::floor(32.0f * fx_rand_unit() - 32.0f) * 0.1f;
    const auto life = 15 + static_cast<std::int32_t>(10.0f * fx_rand_unit());
    const float size = 0.03f * (std::floor(8.0f * fx_rand_unit()) + 4.0f);
    Sprite s = arrow_trail_sprite(texture, life, p + offset, size, glm::vec3(1.0f));
    s.velocity = velocity;
    s.jitter = 1.6f;
    s.spin_jitter = 16.0f;
    s.blend = 2;
    push_sprite(scene, s);
  }
  push_sprite(scene, arrow_glow("Effect/flare01.OZJ", p, 0.8f, {0.4f, 0.55f, 0.2f}, 4.0f * static_cast<float>(tick)));
  arrow_light_under(scene, p, common);
  if (!enhanced) return;

  push_sprite(scene, arrow_glow("Effect/flare01.OZJ", p, 1.0f, {0.5f, 0.8f, 0.35f}));
  push_sprite(scene, arrow_glow("Effect/flare01.OZJ", p, 1.7f, {0.225f, 0.36f, 0.1575f}));
  {
    const float size = 0.8f + 0.4f * fx_rand_unit();
    push_sprite(scene, arrow_glow("Effect/Shiny02.OZJ", p, size, {0.7f, 1.0f, 0.6f}, 360.0f * fx_rand_unit()));
  }
  static constexpr std::array<glm::vec3, 3> kTwinkle{glm::vec3(0.45f, 1.0f, 0.55f), glm::vec3(1.0f, 0.9f, 0.4f),
                                                     glm::vec3(0.8f, 1.0f, 0.75f)};
  for (int i = 0; i < 3; ++i) {
    // Scatters each twinkle up to 110 units behind the arrow, along the path just flown rather
    // than at its head.
    const float back = 110.0f * fx_rand_unit();
    const glm::vec3 colour = kTwinkle[static_cast<std::size_t>(std::floor(3.0f * fx_rand_unit())) % 3u];
    glm::vec3 offset;
    offset.x = 44.0f * fx_rand_unit() - 22.0f;
    offset.y = 44.0f * fx_rand_unit() - 22.0f;
    offset.z = 44.0f * fx_rand_unit() - 22.0f;
    glm::vec3 velocity;
    velocity.x = 0.6f * fx_rand_unit() - 0.3f;
    const float w1 = fx_rand_unit(), w2 = fx_rand_unit(), w3 = fx_rand_unit(), w4 = fx_rand_unit();
    velocity.y = 0.6f * fx_rand_unit() - 0.3f;
    velocity.z = 0.05f + 0.35f * fx_rand_unit();
    const float spin = 12.0f * fx_rand_unit() - 6.0f;
    // The lower of the two sizes handed to Pulse; the sprite starts at the higher one. w1 = 0.5
    // gives 0.16 and 0.28.
    const float t = 0.1f + 0.12f * w1;
    Sprite s = arrow_trail_sprite(w2 < 0.5f ? "Effect/Shiny01.OZJ" : "Effect/Shiny02.OZJ",
                            static_cast<std::int32_t>(16.0f + 18.0f * w3), p - back * d + offset, t + 0.12f, colour);
    s.angle = 360.0f * w4;
    s.velocity = velocity;
    s.spin = spin;
    s.pulse = Pulse{t, t + 0.12f, 0};
    s.fade_out = 8.0f;
    push_sprite(scene, s);
  }
}

}  // namespace

// Shared by the wing and bomb trails. For draws below 1 a drop lives 30 to 39 ticks, has a size
// from 0.12 to 0.27 and starts within 8 units of the point on each axis.
void spawn_water_drops(Scene& scene, glm::vec3 point) {
  for (int i = 0; i < 4; ++i) {
    const float u1 = fx_rand_unit(), u2 = fx_rand_unit(), u3 = fx_rand_unit(), u4 = fx_rand_unit(),
                u5 = fx_rand_unit();
    Sprite s = arrow_trail_sprite("Object8/drop01.OZJ", static_cast<std::int32_t>(30.0f + 10.0f * u4),
                            point + glm::vec3(16.0f * u1 - 8.0f, 16.0f * u2 - 8.0f, 16.0f * u3 - 8.0f),
                            0.03f * std::floor(4.0f + 6.0f * u5), glm::vec3(1.0f));
    s.grow = 0.002f;
    s.wobble = Wobble{15.0f, 0.3f};
    push_sprite(scene, s);
  }
}

void run_arrow_trail(FxContext& ctx, ArrowFlightMemory& memory, const ArrowInFlight& arrow, std::uint32_t tick,
                     bool enhanced) {
  Scene& scene = ctx.scene;
  // Has to come first: a celestial arrow has no Trail, and its model name matches no branch below.
  if (const auto found = memory.celestial_arrows.find(arrow.entity); found != memory.celestial_arrows.end()) {
    celestial_tick(ctx, found->second, arrow, tick);
    return;
  }
  const ArrowFlight& flight = arrow.flight;
  const std::string_view model = flight.model;
  const glm::vec3 p = arrow.at;
  const float over = std::max(flight.progress - 26.0f, 0.0f);
  const float k = over > 0.0f ? kNearEnd : 1.0f;
  // Flickers between 0.7 and 1.0, then loses 0.2 per tick over the last four ticks. With length
  // 30, progress 28 takes off 0.4 and leaves 0.3 to 0.6; the outer max stops it going negative.
  const float b = std::max(0.1f * std::floor(7.0f + 4.0f * fx_rand_unit()) -
                               0.2f * std::max(flight.progress - flight.length + 4.0f, 0.0f),
                           0.0f);
  const glm::vec3 common{0.6f * b, 0.8f * b, 0.8f * b};

  if (arrow.trail) {
    if (Joint* j = arrow_joint_by_id(scene, *arrow.trail)) {
      if (model == "Skill/CW_Bow_Skill.bmd") {
        j->width = 50.0f;
        j->colour = glm::vec3(0.4f, 0.9f, 0.5f) * std::pow(kNearEnd, over);
      } else if (model == "Skill/Arrow_Spark.bmd") {
        j->width = 50.0f;
        j->colour = {k, k, 0.2f * k};
      }
    }
    // Called on every tick, as a driven ribbon that is no longer moved dies. For ArrowDouble01 the
    // head trails by 70 units: flying along (0, -1, 0), it sits 70 higher in y.
    move_joint_head(scene.joints, *arrow.trail, model == "Skill/ArrowDouble01.bmd" ? p - 70.0f * flight.direction : p);
  }
  if (arrow.core) move_joint_head(scene.joints, *arrow.core, p);

  // The flame replaces the model's own trail, but only after the ribbons were moved; returning
  // earlier would let them die.
  if (flight.flame) {
    flame_trail(scene, arrow, b);
    return;
  }
  if (model == "Skill/Carow.bmd") {
    for (int i = 0; i < 3; ++i) {
      const float size = 0.64f + 0.63f * fx_rand_unit();
      Sprite s = arrow_trail_sprite("Effect/smoke01.OZJ", 20, p, size, {1.0f, 0.5f, 0.1f});
      s.grow = 0.09f;
      s.angle = 360.0f * fx_rand_unit();
      s.fade_out = 20.0f;
      push_sprite(scene, s);
    }
    arrow_light_under(scene, p, {b, 0.4f * b, 0.2f * b});
  } else if (model == "Skill/kcross.bmd") {
    arrow_light_under(scene, p, {b, 0.4f * b, 0.2f * b});
    if (enhanced) push_sprite(scene, arrow_glow("Effect/flare01.OZJ", p, 1.5f, {b, 0.4f * b, 0.2f * b}));
  } else if (model == "Skill/LaceArrow.bmd") {
    lace_trail(ctx, arrow, tick, b);
  } else if (model == "Skill/ArrowWing01.bmd") {
    wing_trail(scene, arrow, tick, common);
  } else if (model == "Skill/ArrowBomb01.bmd") {
    bomb_trail(scene, arrow, tick, common);
  } else if (model == "Skill/Arrow_Spark.bmd") {
    spark_trail(scene, arrow, k);
  } else if (model == "Skill/CW_Bow_Skill.bmd") {
    cross_bow_trail(ctx, arrow, over, b);
  } else if (model == "Skill/ArrowNature01.bmd") {
    nature_trail(scene, arrow, tick, common, enhanced);
  } else if (model == "Skill/ArrowDouble01.bmd") {
    // ArrowDouble01 leaves no sprites, only its ribbon and this blue light; a model with no branch
    // here leaves nothing.
    arrow_light_under(scene, p, {0.2f * b, 0.4f * b, b});
  }
}

}  // namespace orv::effects
