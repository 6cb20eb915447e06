/*
 * Draws the twins' auras, their summoning and their smoke bursts by adding sprites, ground rings,
 * lights and ribbons to a Scene. The aura functions take a TwinTick, the state of one twin at one
 * tick, and are meant to be called again for each tick, since their rings and lights carry the
 * current tick and their bone sprites have a life of 1. summon_twin and smoke_burst instead add a
 * one-time set of longer-lived sprites. Variation comes from the shared random generator, while
 * pulses and steady turning follow the scene's tick.
 */
#include "effects/twins/twins_effects.hpp"

#include "effects/machinery/spawn.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv::effects::twins {
namespace {

constexpr float kSeven = 0.85714287f;  // six sevenths: the twins' offsets and sizes
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Each call advances the generator shared with other effects, so adding, removing or reordering
// draws changes the values all later draws get.
float u() { return fx_rand_unit(); }

// The entry carries the current tick, so a lasting ring is made by adding it again on each draw
// with its new size, colour and angle.
void decal(Scene& scene, std::string_view texture, glm::vec3 at, float size, glm::vec3 colour, float angle) {
  scene.rings.push_back({texture, scene.current_tick, at, size, colour, angle});
}

// Anchored to the bone instead of given a position, so the sprite's place comes from the skeleton.
// The life of 1 suits glows that are added anew on each draw; a caller wanting a lasting one
// raises it afterwards.
Sprite on_bone(const TwinTick& t, std::uint64_t bone, std::string_view texture, float size, glm::vec3 colour) {
  Sprite s = twin_sprite(texture, 1, glm::vec3(0.0f));
  s.anchor = Anchor::of_bone(t.entity, bone, glm::vec3(0.0f));
  s.size = size;
  s.colour = colour;
  return s;
}

}  // namespace

// Column 3 of a bone matrix is its position in the model, which is scaled, turned and then moved
// into the world. With scale 2, no rotation, a bone at (10, 0, 50) and the twin at (100, 100, 0),
// the result is (120, 100, 100). A bone number past the end gives the twin's own position, so a
// model without bones still draws.
glm::vec3 TwinTick::point(std::uint64_t bone) const {
  if (bone >= bones.size()) return place.translation;
  return place.rotation * (place.scale * glm::vec3(bones[bone][3])) + place.translation;
}

Sprite twin_sprite(std::string_view texture, std::int32_t life, glm::vec3 at) {
  Sprite s;
  s.texture = texture;
  s.life = life;
  s.pos = at;
  return s;
}

// Both modes lay the same three rings, but the classic light mode uses stronger colours without
// the gs factor and adds a ground light. The smoke and glows after the rings are the same in both,
// apart from the sparkle, which is scaled by gs. Attacking raises the brightness, the puff count
// and the chances.
void draw_aura(Scene& scene, const TwinTick& t, Mode mode) {
  const Twin& tw = *t.twin;
  const glm::vec3 c = tw.colour;
  const float tick = static_cast<float>(scene.current_tick);
  // Swings between 0.7 and 1.0, one full swing taking about 79 ticks.
  const float pulse = 0.85f + 0.15f * std::sin(0.08f * tick);
  const glm::vec3 T = t.place.translation;
  // Uses the ground height instead of the twin's own, so the rings stay on the floor when the two
  // differ.
  const glm::vec3 floor{T.x, T.y, t.ground};
  if (mode == Mode::ClassicLight) {
    decal(scene, "Effect/ring_of_gradation.OZJ", floor, 860.0f, 0.32f * pulse * c, 0.2f * tick);
    decal(scene, "Effect/enemy_ring02.OZJ", floor, 620.0f, 0.22f * pulse * c, -0.6f * tick);
    decal(scene, "Effect/Magic_Ground2.OZJ", floor, 260.0f, (t.attacking ? 0.7f : 0.35f) * c, 1.5f * tick);
    scene.ground_lights.push_back({T.x, T.y, scene.current_tick, 0.35f * c, 3.5f});
  } else {
    decal(scene, "Effect/ring_of_gradation.OZJ", floor, 860.0f, 0.2f * pulse * t.gs * c, 0.2f * tick);
    decal(scene, "Effect/enemy_ring02.OZJ", floor, 620.0f, 0.14f * pulse * t.gs * c, -0.6f * tick);
    decal(scene, "Effect/Magic_Ground2.OZJ", floor, 200.0f, (t.attacking ? 0.4f : 0.18f) * t.gs * c, 1.5f * tick);
  }
  if (u() < 0.3f) {
    // One angle serves both position and velocity, so the sparkle starts 40 units out and slides
    // straight away from the centre.
    const float a = kTau * u();
    Sprite s = twin_sprite("Effect/Shiny01.OZJ", 40, {T.x + 40.0f * std::cos(a), T.y + 40.0f * std::sin(a), t.ground + 12.0f});
    s.velocity = {9.0f * std::cos(a), 9.0f * std::sin(a), 0.0f};
    s.size = 0.25f + 0.2f * u();
    s.colour = t.gs * c;
    s.fade_out = 12.0f;
    push_sprite(scene, s);
  }
  for (int i = 0, n = t.attacking ? 3 : 2; i < n; ++i) {
    // The remainder keeps the index within the three wisp bones even if the draw were exactly 1,
    // where the floor gives 3.
    const glm::vec3 w = t.point(tw.wisps[static_cast<std::size_t>(std::floor(3.0f * u())) % 3]);
    Sprite s = twin_sprite("Effect/clud64.OZJ", 45, glm::vec3(0.0f));
    s.pos = w + glm::vec3{36.0f * u() - 18.0f, 36.0f * u() - 18.0f, 20.0f * u() - 10.0f} * kSeven;
    s.velocity = {1.6f * u() - 0.8f, 1.6f * u() - 0.8f, -(0.3f + 0.7f * u())};
    s.size = (0.7f + 0.4f * u()) * kSeven;
    s.grow = 0.015f;
    s.angle = 360.0f * u();
    s.spin = 4.0f * u() - 2.0f;
    s.colour = glm::vec3(0.5f);
    s.fade_out = 20.0f;
    s.blend = 1;
    push_sprite(scene, s);
  }
  const glm::vec3 B = t.point(tw.body);
  if (u() < (t.attacking ? 0.8f : 0.35f)) {
    Sprite s = twin_sprite("Effect/smoke01.OZJ", 35, glm::vec3(0.0f));
    s.pos = B + glm::vec3{(70.0f * u() - 35.0f) * kSeven, (70.0f * u() - 35.0f) * kSeven, (40.0f * u() - 20.0f) * kSeven};
    s.rise = 0.8f + 0.8f * u();
    s.size = (0.35f + 0.25f * u()) * kSeven;
    s.grow = 0.012f;
    s.angle = 360.0f * u();
    s.spin = 6.0f * u() - 3.0f;
    s.colour = tw.shade;
    s.fade_out = 18.0f;
    push_sprite(scene, s);
  }
  if (u() < 0.06f) {
    static constexpr std::array<std::string_view, 3> kLines{"Effect/smokelines01.OZJ", "Effect/smokelines02.OZJ",
                                                            "Effect/smokelines03.OZJ"};
    Sprite s = twin_sprite(kLines[static_cast<std::size_t>(std::floor(3.0f * u())) % 3], 30, glm::vec3(0.0f));
    // The height offset runs from about -51 to 0, so these lines start at or below the body bone
    // and then rise through it.
    s.pos = B + glm::vec3{(60.0f * u() - 30.0f) * kSeven, (60.0f * u() - 30.0f) * kSeven, (60.0f * u() - 60.0f) * kSeven};
    s.rise = 1.2f;
    s.size = (0.9f + 0.5f * u()) * kSeven;
    s.angle = 360.0f * u();
    s.spin = 12.0f * u() - 6.0f;
    s.colour = 0.7f * c;
    s.fade_out = 15.0f;
    s.fade_in = 6;
    push_sprite(scene, s);
  }
  // A rare ghost, on average one in about 67 calls.
  if (u() < 0.015f) {
    Sprite s = twin_sprite(u() < 0.5f ? "Effect/ghosteffect01.OZJ" : "Effect/Ghosteffect02.OZJ", 40, glm::vec3(0.0f));
    s.pos = B + glm::vec3{(50.0f * u() - 25.0f) * kSeven, (50.0f * u() - 25.0f) * kSeven, 17.142857f};
    s.velocity = {1.2f * u() - 0.6f, 1.2f * u() - 0.6f, 0.0f};
    s.rise = 1.4f;
    s.size = (0.9f + 0.4f * u()) * kSeven;
    s.grow = 0.01f;
    s.colour = 0.6f * c;
    s.fade_out = 20.0f;
    s.fade_in = 10;
    push_sprite(scene, s);
  }
  const float chance = t.attacking ? 0.6f : 0.12f;
  const float hand_size = t.attacking ? 0.5142857f : 0.2571429f;
  // Steady at 1.6 while attacking; otherwise it breathes between 0.7 and 1.1.
  const float core = t.attacking ? 1.6f : 0.9f + 0.2f * std::sin(0.2f * tick);
  push_sprite(scene, on_bone(t, tw.core, "Effect/flare01.OZJ", 0.3857143f, core * c));
  Sprite shine = on_bone(t, tw.core, "Effect/Shiny01.OZJ", 0.2142857f, glm::vec3(0.5f, 0.45f, 0.45f) * core);
  shine.angle = 4.0f * tick;
  push_sprite(scene, shine);
  for (const std::uint64_t hand : {tw.first_hand, tw.second_hand}) {
    push_sprite(scene, on_bone(t, hand, "Effect/flare01.OZJ", hand_size, 0.8f * c));
    // The flare above is added for each hand on every call; this roll decides for each hand on its
    // own whether a puff and a spark join it, always as a pair.
    if (!(u() < chance)) continue;
    const glm::vec3 H = t.point(hand);
    Sprite puff = twin_sprite("Effect/clud64.OZJ", 25, H);
    puff.rise = 0.6f;
    puff.size = 0.35f;
    puff.grow = 0.01f;
    puff.angle = 360.0f * u();
    puff.colour = glm::vec3(0.7f);
    puff.fade_out = 12.0f;
    puff.blend = 1;
    push_sprite(scene, puff);
    Sprite spark = twin_sprite("Effect/Spark03.OZJ", 14, H);
    spark.velocity = {3.0f * u() - 1.5f, 3.0f * u() - 1.5f, 2.0f * u() + 0.5f};
    spark.size = 0.4f;
    spark.colour = c;
    spark.fade_out = 7.0f;
    push_sprite(scene, spark);
  }
}

// Each state shows only on its own twin: frenzy on the first, bulwark on the second. The flag set
// on the other twin draws nothing.
void draw_state_auras(Scene& scene, const TwinTick& t) {
  const Twin& tw = *t.twin;
  const float tick = static_cast<float>(scene.current_tick);
  if (tw.cls == kFirstTwin && t.frenzy) {
    for (int i = 0; i < 2; ++i) {
      // At least 1, so the remainder below never divides by zero. With no bones the index is 0 and
      // point() falls back to the twin's position.
      const std::size_t count = std::max<std::size_t>(t.bones.size(), 1);
      const glm::vec3 at = t.point(static_cast<std::size_t>(std::floor(u() * static_cast<float>(count))) % count);
      Sprite s = twin_sprite("Effect/Fire01.OZJ", 24, at);
      s.sheet = Sheet{4, 1, 23, 6};
      s.velocity = {0.8f * u() - 0.4f, 0.8f * u() - 0.4f, 0.5f + 0.7f * u()};
      s.rise_accel = 0.04f;
      s.size = (0.7f + 0.4f * u()) * kSeven;
      s.grow = -0.04f;
      s.angle = 360.0f * u();
      s.spin = 5.0f;
      s.colour = {1.0f, 0.32f, 0.12f};
      push_sprite(scene, s);
    }
    for (const std::uint64_t hand : {tw.first_hand, tw.second_hand}) {
      push_sprite(scene, on_bone(t, hand, "Effect/flareRed.OZJ", 0.7714286f, glm::vec3(1.0f)));
    }
  }
  if (tw.cls == kSecondTwin && t.bulwark) {
    const float a = 0.45f + 0.1f * std::sin(0.7f * tick);
    Sprite ring = on_bone(t, tw.body, "Effect/ring_of_gradation.OZJ", (1.7f + 0.08f * std::sin(0.5f * tick)) * kSeven, a * tw.colour);
    ring.angle = 1.5f * tick;
    push_sprite(scene, ring);
    push_sprite(scene, on_bone(t, tw.body, "Effect/flare01.OZJ", 1.7142857f, 0.12f * tw.colour));
    // Two violet sparkles somewhere on the shell around the body.
    for (int i = 0; i < 2; ++i) {
      // The height part runs from -0.8 to 1.0, so the sparkles lean slightly towards the upper
      // half of the shell.
      const float dx = 2.0f * u() - 1.0f, dy = 2.0f * u() - 1.0f, dz = 1.8f * u() - 0.8f;
      const glm::vec3 d{dx, dy, dz};
      const float length = glm::length(d);
      Sprite sparkle = on_bone(t, tw.body, "Effect/Shiny01.OZJ", 0.3f + 0.2f * u(), {0.72f, 0.36f, 1.0f});
      // Scaling the direction to a fixed length puts the sparkle on a sphere of radius 120 times
      // six sevenths. A zero direction cannot be normalised, so it goes straight up instead.
      sparkle.anchor.offset = length > 0.0f ? 102.85714f * d / length : glm::vec3(0.0f, 0.0f, 102.85714f);
      // Replaces the life of 1 from on_bone, so the sparkle stays attached to the body while it
      // fades.
      sparkle.life = 10;
      sparkle.angle = 360.0f * u();
      sparkle.fade_out = 6.0f;
      push_sprite(scene, sparkle);
    }
  }
}

// Must be called once per tick, since each call ages the rings by one. Rings that have reached
// their life are drawn a last time and then removed from the caller's list.
void draw_ground_rings(std::vector<GroundRing>& rings, Scene& scene) {
  for (GroundRing& r : rings) {
    r.age += 1;
    // g falls from 1 to 0 over the life; the inner maximum guards a life of 0. The size grows fast
    // and then slows: from 100 to 500 with life 20, age 10 gives g = 0.5 and a size of 100 + 0.75
    // * 400 = 400, at half the colour.
    const float g = 1.0f - static_cast<float>(r.age) / static_cast<float>(std::max<std::uint32_t>(r.life, 1));
    const float size = std::max(r.start + (1.0f - g * g) * (r.end - r.start), 1.0f);
    decal(scene, "Effect/ring_of_gradation.OZJ", r.at, size, r.colour * g, 0.0f);
  }
  std::erase_if(rings, [](const GroundRing& r) { return r.age >= r.life; });
}

void summon_twin(Scene& scene, const Twin& twin, glm::vec3 at) {
  const float h = at.z;
  for (int k = 0; k < 16; ++k) {
    // Sixteen puffs stand 22.5 degrees apart on a circle of radius 220, and their velocity points
    // back along the same angle, so the ring closes in on the summoning point.
    const float a = kTau * static_cast<float>(k) / 16.0f;
    Sprite s = twin_sprite("Effect/clud64.OZJ", 50, {at.x + 220.0f * std::cos(a), at.y + 220.0f * std::sin(a), h + 20.0f});
    s.velocity = {-4.0f * std::cos(a), -4.0f * std::sin(a), 0.0f};
    s.damping = 0.97f;
    s.rise = 0.8f;
    s.size = 1.2f + 0.5f * u();
    s.angle = 360.0f * u();
    s.spin = 3.0f;
    s.colour = glm::vec3(0.55f);
    s.fade_out = 25.0f;
    s.size_mul = 0.985f;
    s.fade_in = 8;
    s.blend = 1;
    push_sprite(scene, s);
  }
  static constexpr std::array<std::string_view, 3> kLines{"Effect/smokelines01.OZJ", "Effect/smokelines02.OZJ",
                                                          "Effect/smokelines03.OZJ"};
  // Heights of 60, 110 and 160 times six sevenths. The sizes shrink as the heights grow, so the
  // three turning layers taper upwards.
  static constexpr std::array<float, 3> kHeights{51.428574f, 94.28571f, 137.14285f};
  static constexpr std::array<float, 3> kSizes{1.8857143f, 1.6285715f, 1.3714286f};
  for (std::size_t i = 0; i < 3; ++i) {
    Sprite s = twin_sprite(kLines[i], 40, {at.x, at.y, h + kHeights[i]});
    s.size = kSizes[i];
    s.angle = 120.0f * static_cast<float>(i);
    s.spin = 14.0f;
    s.colour = twin.colour;
    s.fade_out = 20.0f;
    s.size_mul = 0.97f;
    s.fade_in = 8;
    push_sprite(scene, s);
  }
  Sprite ring = twin_sprite("Effect/ring_of_gradation.OZJ", 30, {at.x, at.y, h + 10.0f});
  ring.size = 5.0f;
  ring.colour = twin.colour;
  ring.fade_out = 15.0f;
  // Below 1, so this ring shrinks towards the centre, unlike the growing wave of smoke_burst.
  ring.size_mul = 0.92f;
  push_sprite(scene, ring);
  scene.ground_lights.push_back({at.x, at.y, scene.current_tick, twin.colour, 3.0f});
}

void smoke_burst(Scene& scene, glm::vec3 c, const Twin& twin, bool large) {
  const int n = large ? 26 : 14;
  const std::int32_t life = large ? 90 : 50;
  for (int k = 0; k < n; ++k) {
    // Even spacing with a jitter of up to 0.2 radians either way. The 14 puffs of a small burst
    // are about 0.45 apart and keep their order, while the 26 of a large one, about 0.24 apart,
    // may cross.
    const float a = kTau * static_cast<float>(k) / static_cast<float>(n) + 0.4f * u() - 0.2f;
    // Drawn once and shared, so the cloud and its coloured smoke leave from the same height, about
    // 17 to 154 units above the centre.
    const float z = c.z + (20.0f + 160.0f * u()) * kSeven;
    const glm::vec3 out{std::cos(a), std::sin(a), 0.0f};
    Sprite cloud = twin_sprite("Effect/clud64.OZJ", life, {c.x + 30.0f * out.x, c.y + 30.0f * out.y, z});
    cloud.velocity = out * (2.5f + 3.5f * u());
    cloud.damping = 0.95f;
    cloud.rise = 0.7f * u() - 0.4f;
    cloud.size = 1.2f + 0.8f * u();
    cloud.grow = 0.02f;
    cloud.angle = 360.0f * u();
    cloud.spin = 4.0f * u() - 2.0f;
    cloud.colour = glm::vec3(0.65f);
    cloud.fade_out = 30.0f;
    cloud.blend = 1;
    push_sprite(scene, cloud);
    Sprite smoke = twin_sprite("Effect/smoke01.OZJ", 40, {c.x + 20.0f * out.x, c.y + 20.0f * out.y, z});
    smoke.velocity = out * (1.5f + 2.5f * u());
    smoke.rise = 0.5f + u();
    smoke.size = 0.6f + 0.4f * u();
    smoke.grow = 0.02f;
    smoke.angle = 360.0f * u();
    smoke.colour = 0.7f * twin.colour;
    smoke.fade_out = 20.0f;
    push_sprite(scene, smoke);
  }
  for (int i = 0, ribbons = large ? 6 : 3; i < ribbons; ++i) {
    Joint j;
    j.kind = JointKind::Straight;
    j.texture = "Effect/JointSpirit01.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 8;
    j.width = 45.0f;
    j.life = 30;
    j.head_mode = 0;
    j.head_colour = twin.colour;
    j.head_size = 2.0f;
    j.marker_tag = 1;
    j.head = {c.x, c.y, c.z + 85.71429f};
    // The upward part is at least 0.6, so the ribbons fly upwards and the vector can never be zero
    // when normalised. The draws are named first because the arguments of a constructor call in
    // parentheses may be evaluated in any order.
    const float dx = 2.0f * u() - 1.0f, dy = 2.0f * u() - 1.0f, dz = 0.6f + u();
    j.direction = glm::normalize(glm::vec3(dx, dy, dz));
    j.speed = 25.0f;
    push_joint(scene, std::move(j));
  }
  Sprite ghost = twin_sprite(u() < 0.5f ? "Effect/ghosteffect01.OZJ" : "Effect/Ghosteffect02.OZJ", 45, {c.x, c.y, c.z + 120.0f});
  ghost.rise = 2.0f;
  ghost.size = large ? 2.0571428f : 1.3714286f;
  ghost.grow = 0.03f;
  ghost.colour = twin.colour;
  ghost.fade_out = 25.0f;
  ghost.fade_in = 5;
  push_sprite(scene, ghost);
  Sprite wave = twin_sprite("Effect/Shockwave.OZJ", 20, {c.x, c.y, c.z + 51.428574f});
  wave.size = kSeven;
  wave.grow = 0.25f;
  wave.colour = 0.8f * twin.colour;
  wave.fade_out = 15.0f;
  push_sprite(scene, wave);
  scene.ground_lights.push_back({c.x, c.y, scene.current_tick, 1.2f * twin.colour, 4.0f});
  // A small burst ends here. A large one leaves ten slow clouds near the ground, spread over a
  // square of 240 units, whose life of 110 outlasts the 90 of the burst's own clouds.
  if (!large) return;
  for (int i = 0; i < 10; ++i) {
    Sprite s = twin_sprite("Effect/clud64.OZJ", 110, {c.x + 240.0f * u() - 120.0f, c.y + 240.0f * u() - 120.0f, c.z + 15.0f});
    s.velocity = {0.8f * u() - 0.4f, 0.8f * u() - 0.4f, 0.0f};
    s.size = 1.6f + 0.8f * u();
    s.grow = 0.006f;
    s.angle = 360.0f * u();
    s.colour = glm::vec3(0.5f);
    s.fade_out = 60.0f;
    s.fade_in = 15;
    s.blend = 1;
    push_sprite(scene, s);
  }
}

}  // namespace orv::effects::twins
