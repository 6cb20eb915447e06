#pragma once
// The game-master sign: a model floating over the head of every player who carries the
// game-master state (buff effect 28), the hero included; it follows the head each frame, hides
// while its wearer is faded out and goes as soon as the state or the wearer does.
#include "engine/core/entity.hpp"

#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

inline constexpr std::uint8_t kGameMasterBuff = 28;

// On the sign entity (a child of its wearer): the player who wears it.
struct GmMark {
  engine::Entity owner{};
};

// System, every frame: moves, hides, removes and adds the signs.
void show_gm_marks(engine::World& world);

void add_gm_mark_systems(engine::App& app);

}  // namespace orv::effects
