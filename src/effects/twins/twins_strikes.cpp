/*
 * Turns moments of the twins' fight into short-lived visuals: a landed blow, a cast, an undying
 * burst, a swing in progress and the states an actor bears. Each function fills Sprite and Joint
 * records and pushes them into the Scene, while the widening rings of blows and bursts go to the
 * caller's GroundRing list. draw_swing_trails and draw_actor_states are built to be called again
 * every tick, the others once per event. Between calls only the trail ids in the twin's gait are
 * kept.
 */
#include "effects/twins/twins_effects.hpp"

#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orv::effects::twins {
namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// Draws from the one random source used throughout these effects. The formulas scale it as a value
// from 0 to 1, so 0.4 * v() - 0.2 scatters by up to 0.2 to either side.
float v() { return fx_rand_unit(); }

Joint flying_flare(std::string_view texture, std::uint64_t points, float width, glm::vec3 colour, std::int32_t life,
                   glm::vec3 from, glm::vec3 dir, float speed) {
  Joint j;
  j.kind = JointKind::Straight;
  j.texture = texture;
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = points;
  j.width = width;
  j.colour = colour;
  j.life = life;
  j.head = from;
  j.direction = dir;
  j.speed = speed;
  j.scroll = 1;
  return j;
}

// Spaces n puffs evenly on a circle of radius 40 and shifts each by up to 0.2 radians. With n = 12
// neighbours are 0.52 apart, so they never swap places. An n of zero or less skips the loop, and
// with it the division by n.
void dust(Scene& scene, glm::vec3 aim, float g, int n) {
  for (int k = 0; k < n; ++k) {
    const float a = kFullTurn * static_cast<float>(k) / static_cast<float>(n) + 0.4f * v() - 0.2f;
    Sprite s = twin_sprite("Effect/clud64.OZJ", 34, {aim.x + 40.0f * std::cos(a), aim.y + 40.0f * std::sin(a), g + 25.0f});
    const float speed = 5.0f + 3.0f * v();
    s.velocity = glm::vec3(std::cos(a), std::sin(a), 0.0f) * speed;
    s.damping = 0.9f;
    s.rise = 0.3f;
    s.size = 0.9f + 0.4f * v();
    s.grow = 0.02f;
    s.angle = 360.0f * v();
    s.colour = glm::vec3(0.55f);
    s.fade_out = 18.0f;
    s.blend = 1;
    push_sprite(scene, s);
  }
}

}  // namespace

// Only x and y of aim count; heights come from g, the ground at the aim, and ground_under, the
// ground below the twin. Two cases return early because they play on the twin itself; the rest
// share a flash at the aim and then split by class.
void strike(Scene& scene, std::vector<GroundRing>& rings, FxContext& ctx, const TwinTick& t, std::uint64_t action,
            glm::vec3 aim, float g, float ground_under) {
  const Twin& tw = *t.twin;
  const glm::vec3 T = t.place.translation;
  const glm::vec3 pa = t.point(tw.first_hand), pb = t.point(tw.second_hand);
  // The model's front is its local -Y. Both directions are normalised only when they have length,
  // since normalising a zero vector gives NaN: a twin standing exactly on the aim strikes along
  // its facing, and a front pointing straight up or down falls back to world -Y.
  glm::vec2 facing = glm::vec2(t.place.rotation * glm::vec3(0.0f, -1.0f, 0.0f));
  facing = glm::length(facing) > 0.0f ? glm::normalize(facing) : glm::vec2(0.0f, -1.0f);
  glm::vec2 flat{aim.x - T.x, aim.y - T.y};
  flat = glm::length(flat) > 0.0f ? glm::normalize(flat) : facing;
  const glm::vec3 dir{flat, 0.0f};
  // A quarter turn of dir to its right, seen from above: dir (0, 1) gives side (1, 0).
  const glm::vec3 side{dir.y, -dir.x, 0.0f};
  const glm::vec3 F{aim.x, aim.y, g + 100.0f};

  // For the second twin's action 8 everything centres on the twin and the midpoint of its hands,
  // so aim is unused and the return keeps the hit flash away.
  if (tw.cls == kSecondTwin && action == 8) {
    rings.push_back({{T.x, T.y, ground_under}, {0.48f, 0.176f, 0.8f}, 120.0f, 700.0f, 22, 0});
    const glm::vec3 m = 0.5f * (pa + pb);
    Sprite ghost = twin_sprite("Effect/Ghosteffect02.OZJ", 30, m + glm::vec3(0.0f, 0.0f, 40.0f));
    ghost.rise = 1.5f;
    ghost.size = 2.2f;
    ghost.grow = 0.03f;
    ghost.colour = tw.colour;
    ghost.fade_out = 18.0f;
    ghost.fade_in = 4;
    push_sprite(scene, ghost);
    Sprite wave = twin_sprite("Effect/Shockwave.OZJ", 16, m);
    wave.size = 0.8f;
    wave.grow = 0.3f;
    wave.colour = tw.colour;
    wave.fade_out = 12.0f;
    push_sprite(scene, wave);
    return;
  }
  if (tw.cls == kFirstTwin && action == 9) {
    for (const glm::vec3& hand : {pa, pb}) {
      Sprite flare = twin_sprite("Effect/flareRed.OZJ", 8, hand);
      flare.size = 1.1f;
      flare.colour = glm::vec3(0.8f);
      flare.fade_out = 5.0f;
      flare.size_mul = 0.88f;
      push_sprite(scene, flare);
      for (int i = 0; i < 3; ++i) {
        Sprite cloud = twin_sprite("Effect/clud64.OZJ", 30, hand);
        const float x = 6.0f * v() - 3.0f, y = 6.0f * v() - 3.0f, z = 3.0f * v() + 1.0f;
        cloud.velocity = {x, y, z};
        cloud.damping = 0.92f;
        cloud.size = 0.6f + 0.3f * v();
        cloud.grow = 0.02f;
        cloud.angle = 360.0f * v();
        cloud.colour = glm::vec3(0.7f);
        cloud.fade_out = 15.0f;
        cloud.blend = 1;
        push_sprite(scene, cloud);
      }
    }
    return;
  }

  Sprite flash = twin_sprite("Effect/flare01.OZJ", 7, F);
  flash.size = 2.6f;
  flash.colour = 1.6f * tw.colour;
  flash.fade_out = 4.0f;
  flash.size_mul = 0.85f;
  push_sprite(scene, flash);
  Sprite shine = twin_sprite("Effect/Shiny02.OZJ", 8, F);
  shine.size = 1.6f;
  shine.grow = 0.12f;
  shine.angle = 360.0f * v();
  shine.colour = glm::vec3(0.9f);
  shine.fade_out = 5.0f;
  push_sprite(scene, shine);
  for (int i = 0; i < 12; ++i) {
    // Each draw gets its own variable because C++ leaves the order of operands in a sum open;
    // written inline, the same random sequence could give different sparks on another compiler.
    // ahead is at least 0.5 and up at least 0.2, so no zero vector is normalised.
    const float across = 2.4f * v() - 1.2f, ahead = v() + 0.5f, up = 0.2f + 1.2f * v();
    const glm::vec3 d = glm::normalize(side * across + dir * ahead + glm::vec3(0.0f, 0.0f, up));
    Sprite spark = twin_sprite("Effect/Spark03.OZJ", 16, F);
    spark.velocity = d * (4.0f + 6.0f * v());
    spark.drift = {0.0f, 0.0f, -0.5f};
    spark.size = 0.35f + 0.25f * v();
    spark.colour = 1.3f * tw.colour;
    spark.fade_out = 8.0f;
    push_sprite(scene, spark);
  }
  for (int i = 0; i < 3; ++i) {
    const float x = 50.0f * v() - 25.0f, y = 50.0f * v() - 25.0f, z = 40.0f * v() - 20.0f;
    Sprite cloud = twin_sprite("Effect/clud64.OZJ", 26, F + glm::vec3(x, y, z));
    cloud.velocity = {2.0f * dir.x, 2.0f * dir.y, 0.0f};
    cloud.damping = 0.9f;
    cloud.size = 0.7f + 0.3f * v();
    cloud.grow = 0.02f;
    cloud.angle = 360.0f * v();
    cloud.colour = glm::vec3(0.6f);
    cloud.fade_out = 14.0f;
    cloud.blend = 1;
    push_sprite(scene, cloud);
  }

  if (tw.cls == kFirstTwin) {
    // Action 3 slashes towards side, action 4 the opposite way, and the remaining actions draw
    // both plus one straight ahead.
    std::vector<float> sides = action == 3 ? std::vector<float>{1.0f} : action == 4 ? std::vector<float>{-1.0f}
                                                                                    : std::vector<float>{1.0f, -1.0f, 0.0f};
    for (const float s : sides) {
      const float w = s == 0.0f ? 1.0f : 0.25f;
      // For s = 1 this is 0.97 of side and 0.24 of dir; the -0.9 then tilts it about 42 degrees
      // below level. Starting 110 back along d puts the flare about 74 above F, from where it
      // dives through that point.
      const glm::vec3 d0 = glm::normalize(s * side + w * dir);
      const glm::vec3 d = glm::normalize(glm::vec3(d0.x, d0.y, d0.z - 0.9f));
      push_joint(scene, flying_flare("Effect/Flare02.OZJ", 7, 46.0f, {1.8f, 0.16f, 0.06f}, 7, F - 110.0f * d, d, 34.0f));
      push_joint(scene, flying_flare("Effect/Flare02.OZJ", 7, 14.0f, {1.0f, 0.75f, 0.6f}, 7, F - 110.0f * d, d, 34.0f));
    }
    Sprite red = twin_sprite("Effect/flareRed.OZJ", 8, F);
    red.size = 1.4f;
    red.colour = glm::vec3(0.8f);
    red.fade_out = 5.0f;
    red.size_mul = 0.86f;
    push_sprite(scene, red);
    return;
  }
  // Only the second twin gets this far, and its action 8 has already returned. An action other
  // than 3, 9 or 4 adds nothing to the shared flash.
  const glm::vec3 floor{aim.x, aim.y, g};
  if (action == 3) {
    rings.push_back({floor, 0.9f * tw.colour, 60.0f, 620.0f, 20, 0});
    rings.push_back({floor, {0.36f, 0.18f, 0.5f}, 30.0f, 360.0f, 12, 0});
    dust(scene, aim, g, 12);
    for (int i = 0; i < 3; ++i) {
      spawn_sprite_particle(ctx, v() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd", floor, 0, std::nullopt, 1.0f);
    }
  } else if (action == 9) {
    rings.push_back({floor, 0.6f * tw.colour, 60.0f, 380.0f, 14, 0});
    rings.push_back({floor, {0.36f, 0.18f, 0.5f}, 30.0f, 220.0f, 12, 0});
    dust(scene, aim, g, 7);
  } else if (action == 4) {
    push_joint(scene, flying_flare("Effect/Flare02.OZJ", 8, 70.0f, 1.5f * tw.colour, 8, F + 140.0f * side, -side, 36.0f));
  }
}

// The burst stays where it went off: all positions come from at.x, at.y and g, and at.z is
// ignored. Only the homing ribbons keep hold of actor as their target.
void undying_burst(Scene& scene, std::vector<GroundRing>& rings, engine::Entity actor, glm::vec3 at, float g) {
  const glm::vec3 c{at.x, at.y, g + 110.0f};
  Sprite gold = twin_sprite("Effect/flare01.OZJ", 16, c);
  gold.size = 7.0f;
  gold.colour = {1.6f, 1.248f, 0.512f};
  gold.fade_out = 10.0f;
  gold.size_mul = 0.9f;
  push_sprite(scene, gold);
  Sprite violet = twin_sprite("Effect/flare01.OZJ", 22, c);
  violet.size = 4.0f;
  violet.grow = 0.15f;
  violet.colour = {1.008f, 0.504f, 1.4f};
  violet.fade_out = 14.0f;
  push_sprite(scene, violet);
  Sprite wave = twin_sprite("Effect/Shockwave.OZJ", 20, c);
  wave.grow = 0.4f;
  wave.colour = {0.72f, 0.36f, 1.0f};
  wave.fade_out = 14.0f;
  push_sprite(scene, wave);
  Sprite shine = twin_sprite("Effect/Shiny02.OZJ", 18, c);
  shine.size = 3.0f;
  shine.grow = 0.1f;
  shine.spin = 6.0f;
  shine.colour = {1.0f, 0.78f, 0.32f};
  shine.fade_out = 12.0f;
  push_sprite(scene, shine);
  rings.push_back({{at.x, at.y, g}, {0.864f, 0.432f, 1.2f}, 80.0f, 1100.0f, 24, 0});
  rings.push_back({{at.x, at.y, g}, {0.9f, 0.702f, 0.288f}, 40.0f, 650.0f, 30, 0});
  Joint column = flying_flare("Effect/JointLaser01.OZJ", 16, 150.0f, {1.3f, 1.014f, 0.416f}, 26, {at.x, at.y, g},
                              {0.0f, 0.0f, 1.0f}, 42.0f);
  column.scroll = 0;
  column.fade = true;
  column.fade_start = 12;
  column.fade_divisor = 1.2f;
  push_joint(scene, std::move(column));
  // Eight flares rise from a circle of radius 45, violet for even k and gold for odd, leaning
  // outward by 0.15 to 1, about 8.5 degrees. For k = 2 the angle is 90 degrees, so that one is
  // violet and starts at at.y + 45.
  for (int k = 0; k < 8; ++k) {
    const float a = kFullTurn * static_cast<float>(k) / 8.0f;
    const glm::vec3 colour = k % 2 == 0 ? glm::vec3(1.08f, 0.54f, 1.5f) : glm::vec3(1.4f, 1.092f, 0.448f);
    const float speed = 26.0f + 10.0f * v();
    push_joint(scene, flying_flare("Effect/Flare02.OZJ", 12, 40.0f, colour, 24,
                                   {at.x + 45.0f * std::cos(a), at.y + 45.0f * std::sin(a), g + 10.0f},
                                   glm::normalize(glm::vec3(0.15f * std::cos(a), 0.15f * std::sin(a), 1.0f)), speed));
  }
  for (int k = 0; k < 8; ++k) {
    const float a = kFullTurn * static_cast<float>(k) / 8.0f + 0.6f * v() - 0.3f;
    Joint ribbon = flying_flare("Effect/JointSpirit01.OZJ", 12, 34.0f, {0.72f, 0.36f, 1.0f}, 45,
                                c + 40.0f * glm::vec3(std::cos(a), std::sin(a), 0.0f),
                                glm::normalize(glm::vec3(std::cos(a), std::sin(a), 0.6f)), 26.0f);
    // Turns the straight flare into a ribbon that homes on the actor. params 1 to 3 repeat the
    // colour given above, so a new colour has to be entered in both places.
    ribbon.kind = JointKind::Homing;
    ribbon.scroll = 0;
    ribbon.target = actor;
    ribbon.params[0] = 2.0f;
    ribbon.params[1] = 0.72f;
    ribbon.params[2] = 0.36f;
    ribbon.params[3] = 1.0f;
    push_joint(scene, std::move(ribbon));
  }
  static constexpr std::array<std::string_view, 2> kGhosts{"Effect/ghosteffect01.OZJ", "Effect/Ghosteffect02.OZJ"};
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 2.0f + 0.8f * v() - 0.4f;
    Sprite s = twin_sprite(kGhosts[static_cast<std::size_t>(k % 2)], 30, {at.x, at.y, g + 130.0f});
    s.velocity = {9.0f * std::cos(a), 9.0f * std::sin(a), 2.0f};
    s.drift = {-0.62f * std::cos(a), -0.62f * std::sin(a), -0.13f};
    s.size = 1.5f;
    s.colour = {0.72f, 0.36f, 1.0f};
    s.fade_out = 10.0f;
    s.size_mul = 0.97f;
    s.fade_in = 3;
    push_sprite(scene, s);
  }
  for (int k = 0; k < 18; ++k) {
    const float a = kFullTurn * static_cast<float>(k) / 18.0f;
    Sprite s = twin_sprite("Effect/Spark03.OZJ", 22, {at.x + 30.0f * std::cos(a), at.y + 30.0f * std::sin(a), g + 40.0f});
    s.velocity = {16.0f * std::cos(a), 16.0f * std::sin(a), 3.0f};
    s.drift = {0.0f, 0.0f, -0.4f};
    s.damping = 0.92f;
    s.size = 0.9f;
    // Sprite angles are in degrees while a is in radians; the spark is turned to its flight
    // direction, so k = 9 gives pi and 180.
    s.angle = a * 180.0f / std::numbers::pi_v<float>;
    s.colour = {1.008f, 0.504f, 1.4f};
    s.fade_out = 10.0f;
    push_sprite(scene, s);
  }
  for (int k = 0; k < 24; ++k) {
    const float x = 160.0f * v() - 80.0f, y = 160.0f * v() - 80.0f, z = 60.0f * v();
    Sprite s = twin_sprite("Effect/Shiny01.OZJ", 40, {at.x + x, at.y + y, g + z});
    s.rise = 2.0f + 2.5f * v();
    s.size = 0.35f + 0.35f * v();
    s.colour = {1.0f, 0.78f, 0.32f};
    s.fade_out = 16.0f;
    push_sprite(scene, s);
  }
}

}  // namespace orv::effects::twins

namespace orv::effects::twins {

// The first call inside the frame window opens one joint per swinging hand and stores its id in
// the gait; later calls only move those heads. The list is not emptied here, so a new swing gets
// fresh joints only after trails has been cleared elsewhere.
void draw_swing_trails(Scene& scene, const TwinTick& t) {
  const float s = strike_frame(t.twin->cls, t.action);
  // For the first twin's action 3, s is 4.5 and the window runs from 1.9 to 5.9. The test for s
  // below zero is needed: -1 would open a window from -3.6 to 0.4 and let frame 0 through.
  if (t.gait == nullptr || s < 0.0f || t.frame < s - 2.6f || t.frame > s + 1.4f) return;
  std::vector<std::uint8_t> hands;
  const bool heavy = t.twin->cls == kFirstTwin;
  switch (t.action) {
    case 3: hands = heavy ? std::vector<std::uint8_t>{0} : std::vector<std::uint8_t>{0, 1}; break;
    case 4: hands = {1}; break;
    case 8: if (heavy) hands = {0, 1}; break;
    case 9: hands = {0, 1}; break;
    default: break;
  }
  auto hand_point = [&](std::uint8_t hand) { return t.point(hand == 0 ? t.twin->first_hand : t.twin->second_hand); };
  if (t.gait->trails.empty()) {
    for (const std::uint8_t hand : hands) {
      Joint j = flying_flare("Effect/Flare02.OZJ", 9, heavy ? 37.714287f : 53.142857f, 1.4f * t.twin->colour, 2,
                             hand_point(hand), {0.0f, 0.0f, 1.0f}, 0.0f);
      j.kind = JointKind::Driven;
      t.gait->trails.emplace_back(push_joint(scene, std::move(j)), hand);
    }
  }
  for (const auto& [id, hand] : t.gait->trails) move_joint_head(scene.joints, id, hand_point(hand));
}

// Marks and the undying look are independent: the marks come first, then the function stops unless
// undying is set. at serves only the ground ring; the sprites are anchored to the actor and use
// offsets from it.
void draw_actor_states(Scene& scene, engine::Entity actor, glm::vec3 at, float g, bool mark_760, bool mark_761,
                       bool undying) {
  const float tick = static_cast<float>(scene.current_tick);
  const float mark_draw = v();  // one draw a tick: both marks smoke together, or neither
  auto mark_smoke = [&](glm::vec3 colour) {
    const float x = 60.0f * v() - 30.0f, y = 60.0f * v() - 30.0f;
    Sprite s = twin_sprite("Effect/smoke01.OZJ", 30, {x, y, 5.0f});
    s.anchor = Anchor::of_entity(actor);
    s.rise = 1.1f;
    s.size = 0.35f;
    s.grow = 0.01f;
    s.angle = 360.0f * v();
    s.spin = 4.0f;
    s.colour = colour;
    s.fade_out = 15.0f;
    push_sprite(scene, s);
  };
  if (mark_760 && mark_draw < 0.08f) mark_smoke({0.6f, 0.096f, 0.048f});
  if (mark_761 && mark_draw < 0.08f) mark_smoke({0.36f, 0.132f, 0.6f});
  if (!undying) return;
  // Brightness swings between 0.43 and 0.67, one beat in about 12.6 ticks.
  const float p = 0.55f + 0.12f * std::sin(0.5f * tick);
  auto halo = [&](std::string_view texture, float size, float angle, glm::vec3 colour) {
    // A halo lives one tick and is pushed anew each time, so its size and angle are computed from
    // tick; a spin set on the sprite would never build up.
    Sprite s = twin_sprite(texture, 1, {0.0f, 0.0f, 110.0f});
    s.anchor = Anchor::of_entity(actor);
    s.size = size;
    s.angle = angle;
    s.colour = colour;
    push_sprite(scene, s);
  };
  halo("Effect/ring_of_gradation.OZJ", 1.15f + 0.06f * std::sin(0.4f * tick), 2.0f * tick, p * glm::vec3(1.0f, 0.78f, 0.32f));
  halo("Effect/ring_of_gradation.OZJ", 0.95f, -3.0f * tick, {0.36f, 0.18f, 0.5f});
  halo("Effect/flare01.OZJ", 1.4f, 0.0f, {0.2f, 0.156f, 0.064f});
  scene.rings.push_back({"Effect/Magic_Ground2.OZJ", scene.current_tick, {at.x, at.y, g}, 180.0f, {0.3f, 0.234f, 0.096f}, 3.0f * tick});
  if (v() < 0.7f) {
    const float x = 110.0f * v() - 55.0f, y = 110.0f * v() - 55.0f, z = 60.0f * v();
    Sprite s = twin_sprite("Effect/Shiny01.OZJ", 28, {x, y, z});
    s.anchor = Anchor::of_entity(actor);
    s.rise = 1.5f + 1.5f * v();
    s.size = 0.3f + 0.25f * v();
    s.colour = v() < 0.5f ? glm::vec3(1.0f, 0.78f, 0.32f) : glm::vec3(0.72f, 0.36f, 1.0f);
    s.fade_out = 12.0f;
    push_sprite(scene, s);
  }
}

void cast_on(Scene& scene, const Twin& twin, glm::vec3 from, engine::Entity actor, glm::vec3 at) {
  for (int i = 0; i < 3; ++i) {
    // z stays between 0.8 and 1.5, so the ribbons leave upwards and the vector can't be zero when
    // normalised.
    const float x = 2.0f * v() - 1.0f, y = 2.0f * v() - 1.0f, z = 0.7f * v() + 0.8f;
    Joint j = flying_flare("Effect/JointSpirit01.OZJ", 10, 26.0f, twin.colour, 35, from, glm::normalize(glm::vec3(x, y, z)),
                           12.0f);
    j.kind = JointKind::Homing;
    j.scroll = 0;
    j.target = actor;
    j.params[0] = 3.0f;
    j.params[1] = twin.colour.r;
    j.params[2] = twin.colour.g;
    j.params[3] = twin.colour.b;
    push_joint(scene, std::move(j));
  }
  for (int k = 0; k < 12; ++k) {
    const float a = kFullTurn * static_cast<float>(k) / 12.0f;
    Sprite s = twin_sprite("Effect/smoke01.OZJ", 30, {at.x + 50.0f * std::cos(a), at.y + 50.0f * std::sin(a), at.z + 15.0f});
    s.velocity = {2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f};
    s.rise = 1.2f;
    s.size = 0.6f;
    s.grow = 0.015f;
    s.colour = 0.8f * twin.colour;
    s.fade_out = 15.0f;
    push_sprite(scene, s);
  }
  Sprite ring = twin_sprite("Effect/ring_of_gradation.OZJ", 22, at + glm::vec3(0.0f, 0.0f, 60.0f));
  ring.size = 0.4f;
  ring.grow = 0.12f;
  ring.colour = twin.colour;
  ring.fade_out = 12.0f;
  push_sprite(scene, ring);
}

}  // namespace orv::effects::twins
