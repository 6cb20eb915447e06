// Least form until the animation action rules are connected: the plain motion indices of a
// monster model (0 standing, 1 walking, 2 attack, 3 death) and the character actions a player
// model stands, walks and dies with.
#include "actors/actor_seams.hpp"
#include "monsters/monster_gear.hpp"

namespace orv::actors {

MotionSet motion_set_on_map(std::uint16_t, std::int32_t, const ActorLook&, bool, bool) {
  MotionSet m;
  m.idle = {1, 10.0f, 0};
  m.walk = {15, 10.0f, 0};
  m.run = {25, 10.0f, 0};
  m.attack = {38, 10.0f, 0};
  m.die = {231, 11.25f, 0};
  return m;
}

MotionSet monster_motion_set(std::uint16_t, std::string_view model_file) {
  const monsters::ActionSpeeds speeds = monsters::monster_action_speeds(model_file);
  MotionSet m;
  m.idle = {0, speeds[0] * 25.0f, 0};
  m.walk = {1, speeds[1] * 25.0f, 0};
  m.run = m.walk;
  m.attack = {2, speeds[2] * 25.0f, 0};
  m.die = {3, speeds[3] * 25.0f, 0};
  return m;
}

Motion next_attack_action(Actor& actor) {
  ++actor.attack_count;
  return actor.attack;
}

std::optional<ActorLook> monster_gear(std::uint16_t) { return std::nullopt; }

bool shoots_arrows(const ActorLook& look) {
  // Bows and crossbows are group 4 in either hand; arrows and bolts alone do not shoot.
  return (!look[0].empty() && look[0].group == 4) || (!look[1].empty() && look[1].group == 4 && look[1].index != 7 &&
                                                      look[1].index != 15);
}

Motion skill_cast_action(std::uint16_t, const Actor& actor, std::uint16_t) { return actor.attack; }

}  // namespace orv::actors
