#pragma once
// The effect entity: every animated effect carries an Fx that the animator advances once a tick
// and hands to the step of its kind. Kinds name their parameters by byte place in the 48-byte
// kind part (byte 0 the kind, byte 1 the sub flag, parameters from byte 4); the accessors below
// read and write those places.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace orv::effects {

enum class FxKind : std::uint8_t {
  ThunderOrb = 0, FireOrb = 1, Particle = 2, SmokeScorch = 3, SmokingDebris = 4, StormSweep = 5,
  FadingModel = 6, QuakeField = 7, FlareScorch = 8, EnergyGather = 9, FlamePatch = 10,
  GlowModel = 11, SmokeBolt = 12, SlantMeteor = 13, FallingRock = 14, LightningField = 15,
  PulsingModel = 16, SkyFireball = 17, Shockwave = 18, Crater = 19, SparkColumn = 20,
  MagicCircle = 21, MarkerModel = 22, MarkerRing = 23, MarkerPin = 24, MarkerImpact = 25,
  TwistingSlash = 26, RageBlow = 27, QuakeCrack = 28, FireScream = 29, ScreamStrike = 30,
  GlowCircle = 31, LightLine = 32, FallingSnowball = 33, MonsterAttack = 34, FallingStaff = 35,
  PiercingShot = 36, BouncingFireRock = 37, MeteorBlast = 38, PoisonBlast = 39, FrostBlast = 40,
  FrostMist = 41, SpiritRing = 42, WaveEmitter = 43, WaveRing = 44, FireBurstTrail = 45,
  CreepingFlame = 46, FlashModel = 47, LightningMark = 48, FireworkLauncher = 49,
  FireworkRocket = 50, FireworkBurst = 51, FirecrackerFlash = 52, SideGrowModel = 53,
  HandThunder = 54, FollowFadeModel = 55, SwellingGlowModel = 56, FireBolt = 57, PuffModel = 58,
  ExplosionBarrage = 59, PoseTableModel = 60, SteadyGrowModel = 61, DriftGrowModel = 62,
  DropModel = 63, LanceVolley = 64, LanceFlight = 65, SmokeShell = 66, BuffAura = 67,
  SparkSphere = 68, PierceBolt = 69, HandBoneEffect = 70, GlowSmoke = 71, ShockwaveRing = 72,
  FadeOutModel = 73, FadeInOutModel = 74, Firefly = 75, ThunderStorm = 76, SkyBolt = 77,
  WaterJet = 78, RisingSpinModel = 79, SwellFadeModel = 80, FlameRing = 81, SpinningFall = 82,
  FireJet = 83, HomingFlame = 84, Xelvorn = 85,
};
inline constexpr std::size_t kFxKindCount = 86;

// The 48-byte kind part: byte 0 the kind, byte 1 the sub flag, bytes 2..3 unused, parameters
// from byte 4 in native (little-endian) byte order. An entity takes 8 bytes (its id bits).
struct KindPart {
  std::array<std::uint8_t, 48> bytes{};

  static KindPart of(FxKind kind, std::uint8_t sub = 0) {
    KindPart p;
    p.bytes[0] = static_cast<std::uint8_t>(kind);
    p.bytes[1] = sub;
    return p;
  }
  FxKind kind() const { return static_cast<FxKind>(bytes[0]); }
  std::uint8_t tag() const { return bytes[0]; }
  std::uint8_t sub() const { return bytes[1]; }
  void set_kind(FxKind kind) { bytes[0] = static_cast<std::uint8_t>(kind); }
  void set_sub(std::uint8_t sub) { bytes[1] = sub; }

  template <class T>
  T get(std::size_t at) const {
    T v{};
    if (at + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
  }
  template <class T>
  KindPart& set(std::size_t at, T v) {
    if (at + sizeof(T) <= bytes.size()) std::memcpy(bytes.data() + at, &v, sizeof(T));
    return *this;
  }
  float f32(std::size_t at) const { return get<float>(at); }
  std::int32_t i32(std::size_t at) const { return get<std::int32_t>(at); }
  std::uint32_t u32(std::size_t at) const { return get<std::uint32_t>(at); }
  std::uint8_t u8(std::size_t at) const { return at < bytes.size() ? bytes[at] : 0; }
  glm::vec3 vec3(std::size_t at) const { return {f32(at), f32(at + 4), f32(at + 8)}; }
  KindPart& set_f32(std::size_t at, float v) { return set(at, v); }
  KindPart& set_i32(std::size_t at, std::int32_t v) { return set(at, v); }
  KindPart& set_u32(std::size_t at, std::uint32_t v) { return set(at, v); }
  KindPart& set_u8(std::size_t at, std::uint8_t v) {
    if (at < bytes.size()) bytes[at] = v;
    return *this;
  }
  KindPart& set_vec3(std::size_t at, glm::vec3 v) { return set_f32(at, v.x).set_f32(at + 4, v.y).set_f32(at + 8, v.z); }
  // An entity kept in 8 bytes, stored so that zero bytes (a part never written) read back as
  // nothing rather than as the entity in slot 0.
  std::optional<engine::Entity> entity(std::size_t at) const {
    const std::uint64_t bits = get<std::uint64_t>(at) ^ engine::Entity::null().bits();
    engine::Entity e{static_cast<std::uint32_t>(bits & 0xffffffffu), static_cast<std::uint32_t>(bits >> 32)};
    if (e.is_null()) return std::nullopt;
    return e;
  }
  KindPart& set_entity(std::size_t at, std::optional<engine::Entity> e) {
    return set<std::uint64_t>(at, (e ? e->bits() : engine::Entity::null().bits()) ^ engine::Entity::null().bits());
  }
};

// One animated effect. Lives and ages count effect ticks.
struct Fx {
  KindPart part;
  std::optional<engine::Entity> owner;   // the entity followed or flown at (caster or target)
  std::optional<engine::Entity> second;  // the visual (model or sprite entity), placed at pos, despawned with the effect
  std::int32_t life = 0;                 // ticks left; one is taken before every step
  std::int32_t age = 0;                  // ticks lived
  glm::vec3 pos{0.0f};                   // the effect's position (its start point at spawn)
  glm::vec3 dir{0.0f};                   // a direction, step or target point, by kind
  glm::vec3 vel{0.0f};                   // velocity of the particle and falling kinds
  float vz = 0.0f;                       // extra vertical speed (particles), or a speed factor

  FxKind kind() const { return part.kind(); }
};

// Carried by every effect of kind 0 or 1 (always 0).
struct Flight {
  std::uint8_t value = 0;
};

// A per-tick vector of the falling and flying kinds (a velocity or a base point, by kind).
struct Fall {
  glm::vec3 v{0.0f};
};

// The id of the joint whose head follows the effect.
struct Trail {
  std::uint32_t joint = 0;
};

// Marker on the root entity of every effect model.
struct FxModel {};

// An actor fading out together with a Fade (removed by the clear-out), with the effect ticks it
// has been vanishing: the arrival effects bring it back after 100 at the latest.
struct Vanish {
  std::uint32_t ticks = 0;
};

}  // namespace orv::effects
