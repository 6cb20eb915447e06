#pragma once
// Arrows in flight: the shot's model by weapon, where it starts, the flying arrow and its end on
// the server's hit. Nocks (combat_core/nock.hpp) become arrows in loose_nocked_arrows; fly_arrows
// moves them. The hit record Landed is filled by the combat messages.
#include "combat_core/nock.hpp"
#include "combat_core/pacing.hpp"  // Landed
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Commands;
class World;
struct Transform;
}  // namespace engine

namespace orv::world {
struct TerrainMap;
}

namespace orv::combat {

enum class ArrowStart : std::uint8_t { Front, FarFront, Shooter };

// One row of the model table: what a weapon shoots.
struct ArrowModel {
  std::string_view model;
  float speed = 70.0f;  // units per tick
  float life = 30.0f;   // ticks
  bool falls = false;
  ArrowStart start = ArrowStart::Front;
  std::array<std::uint8_t, 3> bytes{};  // per-model values the arrow effects read
};

inline constexpr std::string_view kHolyArrow = "Skill/ArrowHoly";
inline constexpr std::string_view kBombArrow = "Skill/ArrowBomb01.bmd";
inline constexpr std::string_view kCarowArrow = "Skill/Carow.bmd";

// The model row of a shooter's gear (right hand first for the crossbow indices, then the left,
// then the other indices right then left; the plain arrow otherwise).
ArrowModel arrow_model_for(const ShotGear& gear);

// The start point in the map frame (x, y, height) for a shooter at `at` flying along the unit
// ground direction `d`; 30 higher when the shooter rides item 13/37.
glm::vec3 arrow_start_point(glm::vec3 at, glm::vec2 d, ArrowStart start, const ShotGear& gear);

// Bow and crossbow attack actions.
bool is_shooting_action(std::uint64_t action);

enum class ArrowKind : std::uint64_t {
  Shot = 0,     // another character's shot at a target
  Ours = 1,     // the hero's shot
  Through = 2,  // another character's shot by direction, passing through everyone
};

struct Arrow {
  ArrowKind kind = ArrowKind::Shot;
  std::optional<engine::Entity> kind_target;  // none for a shot by direction or our Trine Shot
  std::vector<engine::Entity> passed;         // actors our arrow already flew past
  bool falls = false;
  float vertical_speed = -10.0f;  // units per tick
  std::string model;
  engine::Entity shooter = engine::Entity::null();
  std::optional<engine::Entity> target;
  std::optional<engine::Entity> waits_at;
  glm::vec2 direction{0.0f, -1.0f};
  float slope = 0.0f;  // height change per unit of speed
  float ticks = 0.0f;  // 25 per second
  float speed = 70.0f;
  float life = 30.0f;
  float shot_time = 0.0f;
  std::array<std::uint8_t, 3> model_bytes{};
  bool led = false;  // a Holy arrow that followed its Lead
};

// A lead point in the map frame: a "Skill/ArrowHoly" arrow follows it instead of flying.
struct Lead {
  glm::vec2 ground{0.0f};
  float height = 0.0f;
};

struct ArrowShot {
  const world::TerrainMap* map = nullptr;
  ShotGear gear{};
  glm::vec3 shooter_at{0.0f};  // map frame
  engine::Entity shooter = engine::Entity::null();
  std::optional<engine::Entity> target;
  glm::vec2 direction{0.0f, -1.0f};
  float shot_time = 0.0f;
  ArrowKind kind = ArrowKind::Shot;
  std::optional<engine::Entity> kind_target;
};

// The arrow as spawn_arrow makes it (direction normalised, (0, -1) when degenerate).
Arrow make_arrow(const ArrowShot& shot);
// Queues one arrow entity under the map's root; returns it.
engine::Entity spawn_arrow(engine::Commands& commands, const ArrowShot& shot);

// Each frame, in this order.
void loose_nocked_arrows(engine::World& world);
void fly_arrows(engine::World& world);

}  // namespace orv::combat
