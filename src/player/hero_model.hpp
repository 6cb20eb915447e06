#pragma once
// The hero's entity and model: spawned once at start-up, rebuilt from the worn items whenever the
// snapshot, the safe zone, the transformation or the weapons' place changes, and, while the hero
// is transformed, its monster body following the hero's action.
#include "assets/models/animated.hpp"
#include "player_core/hero_look.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace engine {
class World;
}

namespace orv::player {

// The start point of the hero before the server places it: tile (138, 124).
inline constexpr float kHeroStartX = 13850.0f;
inline constexpr float kHeroStartY = 12450.0f;

// The monster body of a transformed hero, a child of the hero's entity.
struct HeroSkin {
  std::uint16_t monster = 0;
  std::string model_path;
  std::uint64_t last_action = 0;
  float last_frame = 0.0f;
  bool following = false;  // set once it first took the hero's action
};

// The lowest and highest height of a part hung on a bone of the carrier (the part's own model at
// action 0, frame 0, carried by the bone's matrix and the part's placement), times `scale`; none
// for a part without a bone or with a bone the carrier lacks.
struct PartHeights {
  std::size_t bone = 0;
  float lowest = 0.0f;
  float highest = 0.0f;
};
std::optional<PartHeights> part_height_range(std::span<const glm::mat4> carrier_bones, float scale,
                                             const assets::ModelPart& part);

// The worn snapshot the model is built from: nine slots of the equipment, the override, the
// map's mount rule (logged once per refusal) and the transformation. `refusal_logged` keeps the
// refusal line from repeating.
struct WornDecision {
  Worn worn{};
  std::optional<std::uint16_t> monster;
};
WornDecision decide_worn(Worn equipment, const std::optional<WornItem>& ring1, const std::optional<WornItem>& ring2,
                         std::optional<std::uint16_t> server_state, std::uint16_t map, bool& refusal_logged);

void spawn_hero(engine::World& world);
void own_model(engine::World& world);
void follow_hero_parts(engine::World& world);

}  // namespace orv::player
