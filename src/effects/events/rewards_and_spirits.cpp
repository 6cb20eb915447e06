/*
 * Turns two kinds of messages into one-off effects in the Scene. Both systems first gather what
 * they need from the messages into a vector and leave early when it is empty or there is no Scene.
 * Only then do they look up each entity, and one that is dead or lacks a needed component is
 * skipped without stopping the rest. The reward path goes from raw packet to parsed notice to
 * entity to pillar, sound and pose; the spirit path goes from monster to position to ribbons.
 */
#include "effects/events/rewards_and_spirits.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <variant>
#include <vector>

namespace orv::effects {
namespace {

constexpr std::uint16_t kRewardHeroObject = 512;
constexpr std::size_t kRewardPose = 218;

// The hero's number is tested before the Actors resource is touched, so a reward for the hero
// works even when that resource is absent.
std::optional<engine::Entity> reward_target(engine::World& world, std::uint16_t object) {
  if (object == kRewardHeroObject) {
    for (auto [e, hero] : world.query<const player::Player>()) return e;
    return std::nullopt;
  }
  const auto* actors = world.get_resource<actors::Actors>();
  if (actors == nullptr) return std::nullopt;
  return actors->find(object);
}

// The reward pose, blending from the pose the model had.
void start_reward_pose(assets::Animated& model) {
  // The blend must take the old action and frame before the lines below overwrite them, or the
  // model would blend from the reward pose into itself.
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.looping = false;
  model.hold_frame = 0.0f;
  model.action = kRewardPose;
  model.frame = 0.0f;
  model.speed = 7.5f;
  model.held_still.reset();
}

// One spirit ribbon of the Persona's attack, from H along D, steered toward the monster.
Joint persona_spirit(engine::Entity monster, glm::vec3 at, glm::vec3 head, float yaw, glm::vec3 heading, float width) {
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Spirit;
  // Slots 1 to 3 repeat the head, slot 5 holds the yaw in degrees and slots 8 to 10 the point the
  // monster stood at.
  j.params = {0.0f, head.x, head.y, head.z, 0.0f, yaw, 0.0f, 0.0f, at.x, at.y, at.z};
  j.target = monster;
  j.texture = "Effect/JointSpirit01.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 6;
  j.head_mode = 2;
  j.width = width;
  j.colour = glm::vec3(1.0f);
  j.life = 49;
  j.head = head;
  j.direction = heading;
  j.speed = 70.0f;
  j.colour_mode = 1;
  return j;
}

}  // namespace

std::optional<QuestReward> quest_reward_of(std::span<const std::uint8_t> packet) {
  // The size test comes first because it guards the indexing after it.
  if (packet.size() < 7 || packet[0] != 0xC1 || packet[2] != 0xA3) return std::nullopt;
  const std::uint8_t kind = packet[5];
  if (kind < 200 || kind > 204) return std::nullopt;
  // The top bit of the high byte is dropped, so 0x82 0x00 gives 2 * 256 + 0 = 512, the hero.
  const auto object = static_cast<std::uint16_t>((packet[3] & 0x7F) * 256 + packet[4]);
  return QuestReward{object, kind};
}

void push_persona_spirits(Scene& scene, engine::Entity monster, glm::vec3 at) {
  const glm::vec3 head = at + glm::vec3(0.0f, 0.0f, 100.0f);
  for (int pass = 0; pass < 2; ++pass) {
    // Truncation gives a quarter turn from 0 to 3; the remainder folds a product of exactly 4 back
    // to 0.
    const auto quarter = static_cast<std::int32_t>(std::trunc(4.0f * fx_rand_unit())) % 4;
    const float yaw = 90.0f * static_cast<float>(quarter);
    // Yaw 0 heads along -y, 90 along +x, 180 along +y and 270 along -x.
    const glm::vec3 heading{std::sin(glm::radians(yaw)), -std::cos(glm::radians(yaw)), 0.0f};
    push_joint(scene, persona_spirit(monster, at, head, yaw, heading, 80.0f));
    push_joint(scene, persona_spirit(monster, at, head, yaw, heading, 20.0f));
  }
}

void show_quest_rewards(engine::World& world) {
  std::vector<QuestReward> rewards;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    if (const auto* raw = std::get_if<net::Raw>(&e)) {
      if (const auto reward = quest_reward_of(raw->bytes)) rewards.push_back(*reward);
    }
  }
  if (rewards.empty() || !world.has_resource<Scene>()) return;
  FxContext ctx = fx_context(world, nullptr);
  for (const QuestReward& reward : rewards) {
    const std::optional<engine::Entity> target = reward_target(world, reward.object);
    if (!target || !world.alive(*target)) continue;
    const auto* place = world.get<engine::Transform>(*target);
    auto* model = world.get_mut<assets::Animated>(*target);
    if (place == nullptr || model == nullptr) continue;
    const glm::vec3 at = place->translation;
    // Kind 200 passes 0 here and leaves the pose alone; kinds 201 to 204 pass 1 and also start the
    // pose.
    spawn_flare_pillar(ctx, at, reward.kind == 200 ? 0 : 1);
    world.write(audio::SfxAt{"Sound/nDovraSkillMaster.wav", at});
    if (reward.kind != 200) start_reward_pose(*model);
    ORV_LOG(info, kLog, "effects: quest reward {} on {}", reward.kind, reward.object);
  }
}

void release_persona_spirits(engine::World& world) {
  std::vector<engine::Entity> monsters;
  // Duplicates are kept, so a monster named by two messages in one frame gets eight ribbons.
  for (const PersonaSpirits& m : world.read<PersonaSpirits>()) monsters.push_back(m.monster);
  if (monsters.empty() || !world.has_resource<Scene>()) return;
  Scene& scene = world.resource_mut<Scene>();
  for (const engine::Entity monster : monsters) {
    if (!world.alive(monster)) continue;
    const auto* place = world.get<engine::Transform>(monster);
    if (place == nullptr) continue;
    push_persona_spirits(scene, monster, place->translation);
  }
}

void add_reward_and_spirit_systems(engine::App& app) {
  app.add_message<net::NetEvent>();
  app.add_message<audio::SfxAt>();
  app.add_systems(engine::Update, show_quest_rewards).in_set(EffectSystems::Main);
  // The screen condition belongs to this system alone; the reward system above runs without it.
  app.add_systems(engine::Update, release_persona_spirits)
      .run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::effects
