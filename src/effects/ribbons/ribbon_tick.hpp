#pragma once
// What the ribbon kinds share inside one tick of the ribbon update: the tick's inputs, the lists
// it collects (sprites, ground lights, new ribbons) and the frame's sounds and scan requests, the
// sprite templates ribbons emit, and the turning steps of the lightning and homing kinds.
#include "audio_core/sfx.hpp"
#include "effects/machinery/scene.hpp"
#include "siege_war/spirit_scan.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

struct Buffs;

// What one frame of the ribbon update hands out after its last tick.
struct RibbonFrameOut {
  std::vector<audio::SfxAt> sounds;
  std::vector<siege_war::SpiritScan> scans;
};

struct RibbonTick {
  engine::World* world = nullptr;      // entity positions; without it every entity counts as gone
  const Buffs* buffs = nullptr;        // without it no actor holds a buff
  std::span<const float> heights;      // the map's height grid (may be empty)
  std::uint32_t tick = 0;
  Scene* scene = nullptr;
  RibbonFrameOut* frame = nullptr;
  std::vector<Sprite> sprites;
  std::vector<GroundLightRec> lights;
  std::vector<Joint> joints;

  // The entity's position while it exists and has a transform.
  std::optional<glm::vec3> position_of(std::optional<engine::Entity> entity) const;
  float ground(float x, float y) const;
  void light(float x, float y, glm::vec3 colour, float range);
  void sound(std::string_view path, glm::vec3 at);
};

// v / |v| when 1/|v| is a finite positive number, else the fallback.
glm::vec3 ribbon_unit_or(glm::vec3 v, glm::vec3 fallback);
// D turned toward V by at most `degrees` (D stays when V has no direction).
glm::vec3 ribbon_turn_toward(glm::vec3 d, glm::vec3 v, float degrees);
// D turned by two draws in [-a, a) degrees: about +Z, then about the side axis; normalised.
glm::vec3 ribbon_jitter(glm::vec3 d, float degrees);
// v turned by `degrees` about a unit axis.
glm::vec3 ribbon_rotate(glm::vec3 v, glm::vec3 axis, float degrees);

// The sprites ribbons emit (the draws each takes are in its comment).
Sprite ribbon_sparkle(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size, glm::vec3 colour);  // angle
Sprite ribbon_fire(const Anchor& anchor, glm::vec3 point);          // size, angle
Sprite ribbon_thunder_flash(const Anchor& anchor, glm::vec3 point);  // size, angle
Sprite ribbon_smoke(const Anchor& anchor, glm::vec3 point);          // size
Sprite ribbon_explosion(const Anchor& anchor, glm::vec3 point);

inline constexpr std::string_view kRibbonFlare = "Effect/flare01.OZJ";
inline constexpr std::string_view kRibbonStar = "Effect/Shiny02.OZJ";
inline constexpr std::string_view kRibbonThunder = "Effect/JointThunder01.OZJ";

// Each kind's rule for one tick; `life` is the ribbon's life after this tick's decrement. The
// result is the point the common tail pushes, if any.
using RibbonKindRule = std::optional<TailPoint> (*)(Joint&, std::int32_t life, RibbonTick&);

std::optional<TailPoint> ribbon_homing(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_straight(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_driven(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_homing_point(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_dive(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_column(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_beam(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_circling(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_weave(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_line(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_firefly(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_crawler(Joint& j, std::int32_t life, RibbonTick& t);

std::optional<TailPoint> ribbon_bolt(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_ring(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_flicker(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_seek_flicker(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_burst(Joint& j, std::int32_t life, RibbonTick& t);

std::optional<TailPoint> ribbon_spirit(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_buff_orbit(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_helix(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_swirl(Joint& j, std::int32_t life, RibbonTick& t);
std::optional<TailPoint> ribbon_wisp(Joint& j, std::int32_t life, RibbonTick& t);

// The seeded orbit offset of the orbiting kinds for seed k, radius r at tick t; `lift` receives
// the vertical part before the radius (sin a cos b), for kinds that shape it themselves.
glm::vec3 seeded_orbit(std::int32_t seed, float radius, std::uint32_t tick, double* lift = nullptr);

}  // namespace orv::effects
