// The fortress statue's barrier, coloured by the statue's shield, and the monsters' skill actions
// (C1 69): the monster turns to its target and plays the action of the skill's place in its list.
#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "brennisk/brennisk.hpp"
#include "brennisk/log_target.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "orv/tables/data_statics.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/brennisk.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace orv::brennisk {
namespace {

constexpr std::uint16_t kStatueClass = 204;

// The barrier state last logged, so that the log gets a line on a change and not on every update.
struct BarrierMemory {
  bool up = false;
};

// Empty while no terrain is loaded. An empty optional compares unequal to any map number, so the
// barrier is then down.
std::optional<std::uint16_t> map_number(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return map != nullptr ? std::optional<std::uint16_t>(map->record.map) : std::nullopt;
}

}  // namespace

// The clamp decides most of the look. At shield 100 the red term is 0.3 * sin(4 * now), so red
// moves between 0 and 0.3 while green and blue are held at 1. At shield 10 red is held at 1 and
// both others come out at 0.
glm::vec3 barrier_colour(std::int32_t shield, float now) {
  const float s = static_cast<float>(shield);
  const float k = shield < 11 ? 1.0f : 0.1f;
  return glm::clamp(glm::vec3(5.0f + 3.0f * k * std::sin(4.0f * now) - s / 20.0f, s / 25.0f - 1.0f, s / 20.0f - 0.5f),
                    glm::vec3(0.0f), glm::vec3(1.0f));
}

// Places 0 to 3 give actions 3, 4, 8 and 9; a skill at place 4 or later gets action 11.
std::size_t skill_action(std::size_t position) {
  static constexpr std::size_t kActions[] = {3, 4, 8, 9};
  return position < std::size(kActions) ? kActions[position] : 11;
}

// The skill is big-endian, the two actor indices little-endian. The target's top bit is masked
// off, so bytes 05 81 name target 0x0105 (261). Ten bytes are the least because p[9] is the last
// one read.
std::optional<MonsterSkillUse> parse_monster_skill(std::span<const std::uint8_t> p) {
  if (p.size() < 10 || p[0] != 0xC1 || p[2] != 0x69) return std::nullopt;
  return MonsterSkillUse{static_cast<std::uint16_t>(p[3] << 8 | p[4]), static_cast<std::uint16_t>(p[6] | p[7] << 8),
                         static_cast<std::uint16_t>(p[8] | (p[9] & 0x7F) << 8)};
}

void show_statue_barrier(engine::World& world) {
  const Brennisk& b = world.resource<Brennisk>();
  const bool up = map_number(world) == kFortressMap && b.occupation == 2;
  const glm::vec3 colour = barrier_colour(b.shield, world.resource<engine::Time>().elapsed_secs);
  bool met = false;
  for (auto [e, actor, model] : world.query<const actors::Actor, assets::Animated>()) {
    if (!actor.is_monster() || actor.class_number != kStatueClass) continue;
    met = true;
    for (assets::ModelPart& part : model.parts) {
      // The glow stays switched on even when the barrier is down; strength 0 is what removes it.
      part.glow.on = true;
      part.glow.strength = up ? 1.0f : 0.0f;
      part.glow.colour = colour;
    }
  }
  BarrierMemory& memory = world.local<BarrierMemory>();
  // Nothing is logged until a statue has been met, so a change that comes before the statue exists
  // is reported once it appears.
  if (met && up != memory.up) {
    ORV_LOG(info, kLog, "brennisk: statue barrier {} (shield {} %)", up ? "up" : "down", b.shield);
    memory.up = up;
  }
}

void play_monster_skills(engine::World& world) {
  // The uses are copied out of the messages first, so the table insert and the actor changes below
  // happen after the reading is done.
  std::vector<MonsterSkillUse> uses;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e))
      if (const auto use = parse_monster_skill(raw->bytes)) uses.push_back(*use);
  if (uses.empty()) return;
  if (!world.get_resource<MonsterSkills>()) world.insert_resource(MonsterSkills{tables::monster_skill_table()});
  const auto* list = world.get_resource<actors::Actors>();
  if (list == nullptr) return;
  for (const MonsterSkillUse& use : uses) {
    const std::optional<engine::Entity> monster = list->find(use.monster);
    if (!monster || !world.alive(*monster)) continue;
    const actors::Actor* actor = world.get<actors::Actor>(*monster);
    if (actor == nullptr || !actor->is_monster()) continue;
    const auto& table = world.resource<MonsterSkills>().table;
    const auto entry = table.find(static_cast<std::int16_t>(actor->class_number));
    const auto at = entry == table.end() ? std::vector<std::int32_t>::const_iterator{}
                                         : std::ranges::find(entry->second, static_cast<std::int32_t>(use.skill));
    // The test on entry must come first: without a list for the class, at is a default iterator
    // that must not be compared with one from a vector.
    if (entry == table.end() || at == entry->second.end()) {
      ORV_LOG(info, kLog, "brennisk: monster {} skill {}: no action for it", use.monster, use.skill);
      continue;
    }
    // The offset in the class's list is the place. With a list of 30, 41, 52, skill 52 is at place
    // 2 and plays action 8.
    const std::size_t action = skill_action(static_cast<std::size_t>(at - entry->second.begin()));
    ORV_LOG(info, kLog, "brennisk: monster {} (Some({})) uses skill {} on {}: action {}", use.monster,
            actor->class_number, use.skill, use.target, action);

    // Stays empty when the target is unknown, no longer alive or has no transform; the monster
    // then turns to the hero instead.
    std::optional<glm::vec3> target;
    if (const auto t = list->find(use.target); t && world.alive(*t))
      if (const auto* place = world.get<engine::Transform>(*t)) target = place->translation;
    if (!target)
      for (auto [e, hero, place] : world.query<const player::Player, const engine::Transform>()) target = place.translation;

    // An attack speed of 0 or less would stall the action, so the model's present speed is kept in
    // that case.
    const float speed = actor->attack.speed;
    if (auto* model = world.get_mut<assets::Animated>(*monster))
      actors::restart_action(*model, action, speed > 0.0f ? speed : model->speed, false);
    if (target)
      if (auto* place = world.get_mut<engine::Transform>(*monster)) {
        // The added quarter turn fits models whose front points along -y at yaw 0: a target
        // straight along +x gives atan2 0, and the 90 degrees swing that front onto +x.
        const float yaw = std::atan2(target->y - place->translation.y, target->x - place->translation.x) +
                          glm::half_pi<float>();
        place->rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 0.0f, 1.0f));
      }
  }
}

}  // namespace orv::brennisk
