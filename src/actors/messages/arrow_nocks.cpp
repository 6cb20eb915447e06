/*
 * Turns a shooter's gear and aim into pending shots, one new entity for each arrow, queued through
 * the world's commands. A shot either names a target entity or is marked as aimed and carries a
 * ground direction.
 */
#include "actors/messages/arrow_nocks.hpp"

#include "actors/looks/character_rebuild.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace orv::actors {

combat::ShotGear shot_gear(const GearLook& gear) {
  combat::ShotGear out{};
  // The loop runs over the shot's slots, so the gear must have at least as many.
  for (std::size_t k = 0; k < out.size(); ++k) {
    const GearSlot& s = gear[k];
    out[k] = combat::ShotSlot{s.index, s.group, s.level, s.spare, s.state};
  }
  return out;
}

void shoot_arrow(engine::World& world, engine::Entity shooter, engine::Entity target, const GearLook& gear,
                 std::uint16_t skill) {
  combat::Nock nock;
  nock.target = target;
  nock.shooter = shooter;
  nock.gear = shot_gear(gear);
  nock.skill = skill;
  world.commands().spawn(std::move(nock));
}

void loose_arrows(engine::World& world, engine::Entity shooter, const GearLook& gear, std::span<const float> headings,
                  std::uint16_t skill) {
  engine::Commands commands = world.commands();
  for (const float heading : headings) {
    // A heading h faces the ground vector (sin h, -cos h).
    combat::Nock nock;
    nock.aimed = true;
    // Heading 0 gives (0, -1) and a quarter turn gives (1, 0).
    nock.direction = {std::sin(heading), -std::cos(heading)};
    nock.shooter = shooter;
    nock.gear = shot_gear(gear);
    nock.skill = skill;
    commands.spawn(std::move(nock));
  }
}

void spawn_arrow_volley(engine::World& world, engine::Entity shooter, const GearLook& gear, glm::vec3 from,
                        glm::vec3 toward) {
  engine::Commands commands = world.commands();
  // The gear decides how many arrows fly; no directions means no shots. The skill is fixed, as
  // only skill 24 looses this volley.
  for (const glm::vec2 d : volley_directions(gear, from, toward)) {
    combat::Nock nock;
    nock.aimed = true;
    nock.direction = d;
    nock.shooter = shooter;
    nock.gear = shot_gear(gear);
    nock.skill = 24;
    commands.spawn(std::move(nock));
  }
}

}  // namespace orv::actors
