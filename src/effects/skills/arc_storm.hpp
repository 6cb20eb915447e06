#pragma once
// The arc storm's lightning on release: a storm point above and ahead of the caster sends bolts
// to the point the cast aims at and to the crowd of actors around it, coloured by the variant of
// the caster's pet-or-mount slot; three of the four colours also throw six spiralling horn bolts.
// Only records in Scene; the skill's own effect is spawned afterwards by the cast release.
#include "effects/machinery/scene.hpp"

#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class World;
}

namespace orv::skills {
struct Skills;
}

namespace orv::effects {

inline constexpr std::size_t kMostStormTargets = 10;

// One storm bolt from `end` (its head) toward `start` raised by 80, in colour `c` (0..7), and its
// ground lights every 50 units from `end` toward that point.
void spawn_storm_bolt(glm::vec3 end, glm::vec3 start, std::uint8_t c, glm::vec3 direction, float width, Scene& scene);

// Horn variant 0 gives colour 1, 1 gives 0, 2 gives 2, any higher variant 3.
std::uint8_t storm_colour_of(std::uint8_t horn_variant);

// 600, or 100 x the range of skill 76 when the table has a filled entry for it.
float arc_storm_radius(const skills::Skills* skills);

// The positions of the first ten actors of the character query that are listed, alive, without a
// gear look and within `radius` of `centre` in the plane.
std::vector<glm::vec3> arc_storm_crowd(engine::World& world, glm::vec3 centre, float radius);

// The bolts and horn bolts of one storm, with the crowd already gathered.
void throw_arc_storm(Scene& scene, glm::vec3 caster_pos, glm::vec2 facing, std::uint8_t colour,
                     std::optional<glm::vec3> extra_point, std::span<const glm::vec3> crowd);

// The whole storm of a released arc storm cast: radius, crowd, horn colour, log line, bolts.
// `facing` is the caster's facing in the plane; `extra_point` the aim point of this tick, else the
// aim tile point, else none.
void release_arc_storm(engine::World& world, Scene& scene, engine::Entity caster, glm::vec2 facing,
                       std::optional<glm::vec3> extra_point);

}  // namespace orv::effects
