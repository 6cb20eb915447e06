#pragma once
// Two message-driven effects: the quest reward notice raises a pillar of flares on the rewarded
// character (with a sound and, for most kinds, the reward pose), and the Persona monster's
// spirit attack lets four spirit ribbons loose around it.
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

struct QuestReward {
  std::uint16_t object = 0;  // 512: the hero
  std::uint8_t kind = 0;     // 200..204
};

// The quest reward notice in a received packet (C1 len A3 hi lo kind ...), or nothing for any
// other or short packet.
std::optional<QuestReward> quest_reward_of(std::span<const std::uint8_t> packet);

// The four spirit ribbons around a monster standing at `at`: two passes, each a wide and a narrow
// ribbon with one drawn heading.
void push_persona_spirits(Scene& scene, engine::Entity monster, glm::vec3 at);

// Systems: each acts once per message, in the frame it is read.
void show_quest_rewards(engine::World& world);
void release_persona_spirits(engine::World& world);

void add_reward_and_spirit_systems(engine::App& app);

}  // namespace orv::effects
