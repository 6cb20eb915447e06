/*
 * Turns a shooter's gear into an arrow entity. arrow_model_for picks a row from the weapon tables,
 * make_arrow copies its values into an Arrow, and arrow_start_point places it beside or at the
 * shooter. spawn_arrow joins these steps, turns the model towards its flight and queues the
 * entity. The tables are constant and shared, so changes for one shot are made on a copy of the
 * row.
 */
#include "combat/arrows.hpp"

#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <initializer_list>

namespace orv::combat {
namespace {

// An initializer_list does not own its elements. That works here because the rows are constants at
// namespace scope, whose lists live as long as they do.
struct Row {
  std::initializer_list<std::uint16_t> indices;
  ArrowModel model;
};

// Crossbow-type indices: looked at in the right hand, then the left, before any other index.
const Row kFirstRows[] = {
    {{8, 9}, {"Skill/ArrowSteel01.bmd", 70, 30, false, ArrowStart::Front, {0, 0, 0}}},
    {{10}, {"Skill/ArrowSaw01.bmd", 70, 30, false, ArrowStart::Front, {0, 0, 0}}},
    {{11}, {"Skill/ArrowLaser01.bmd", 70, 30, false, ArrowStart::Front, {1, 0, 0}}},
    {{12}, {"Skill/ArrowThunder01.bmd", 70, 30, false, ArrowStart::Front, {1, 0, 0}}},
    {{13}, {"Skill/ArrowWing01.bmd", 50, 30, false, ArrowStart::Front, {1, 0, 0}}},
    {{14}, {kBombArrow, 30, 40, true, ArrowStart::Front, {1, 0, 0}}},
    {{16}, {"Skill/ArrowDouble01.bmd", 70, 30, false, ArrowStart::Shooter, {1, 254, 0}}},
    {{18}, {"Skill/kcross.bmd", 70, 30, false, ArrowStart::Shooter, {1, 254, 0}}},
    {{19}, {kCarowArrow, 70, 30, false, ArrowStart::Shooter, {1, 254, 0}}},
};
const Row kOtherRows[] = {
    {{2}, {"Skill/ArrowV01.bmd", 70, 30, false, ArrowStart::Front, {1, 0, 0}}},
    {{6}, {"Skill/ArrowNature01.bmd", 70, 30, false, ArrowStart::Front, {1, 254, 0}}},
    {{17}, {kHolyArrow, 60, 30, false, ArrowStart::FarFront, {0, 0, 0}}},
    {{20}, {"Skill/LaceArrow.bmd", 70, 30, false, ArrowStart::Front, {1, 1, 0}}},
    {{21}, {"Skill/Arrow_Spark.bmd", 70, 30, false, ArrowStart::Front, {0, 1, 0}}},
    {{22}, {"Skill/CW_Bow_Skill.bmd", 70, 30, false, ArrowStart::Front, {1, 0, 0}}},
};
const ArrowModel kPlainArrow{"Skill/Arrow01.bmd", 70, 30, false, ArrowStart::Front, {1, 1, 1}};

// Indices count only within item group 4; the same index in another group is a different item.
bool holds(const ShotSlot& slot, const Row& row) {
  if (!slot.present() || slot.group != 4) return false;
  for (const std::uint16_t i : row.indices)
    if (slot.index == i) return true;
  return false;
}

const ArrowModel* first_match(std::span<const Row> rows, const ShotSlot& right, const ShotSlot& left) {
  // The hand is the outer loop, so the right hand wins whatever the row order: 18 in the right and
  // 8 in the left gives the row of 18.
  for (const ShotSlot* hand : {&right, &left})
    for (const Row& row : rows)
      if (holds(*hand, row)) return &row.model;
  return nullptr;
}

glm::vec2 unit_or_down(glm::vec2 d) {
  const float length = glm::length(d);
  // Callers need a unit vector, so a zero, NaN or infinite direction is replaced instead of
  // divided.
  if (!(length > 1e-6f) || !std::isfinite(length)) return {0.0f, -1.0f};
  return d / length;
}

}  // namespace

ArrowModel arrow_model_for(const ShotGear& gear) {
  const ShotSlot& right = gear[0];
  const ShotSlot& left = gear[1];
  // Both hands are searched in the first table before the second is tried, so 6 in the right hand
  // and 8 in the left gives the row of 8.
  const ArrowModel* found = first_match(kFirstRows, right, left);
  if (found == nullptr) found = first_match(kOtherRows, right, left);
  ArrowModel out = found != nullptr ? *found : kPlainArrow;
  // For these three models the first byte tells whether the right hand holds a group 4 item,
  // replacing the row's bytes: index 8 gives {1, 0, 0} in the right hand and {0, 0, 0} in the left
  // alone.
  if (out.model == "Skill/ArrowSteel01.bmd" || out.model == "Skill/ArrowSaw01.bmd" || out.model == kHolyArrow) {
    out.bytes = {0, static_cast<std::uint8_t>(right.present() && right.group == 4 ? 1 : 0), 0};
  }
  return out;
}

glm::vec3 arrow_start_point(glm::vec3 at, glm::vec2 d, ArrowStart start, const ShotGear& gear) {
  // r is d turned by a quarter, for the sideways offset. A shooter at (1000, 1000, 0) with d = (0,
  // -1) has r = (-1, 0), so Front starts at (990, 940, 135).
  const glm::vec2 r{d.y, -d.x};
  const glm::vec2 p{at.x, at.y};
  const float mount = gear[8].is(13, 37) ? 30.0f : 0.0f;
  switch (start) {
    case ArrowStart::Front: return {p + 60.0f * d + 10.0f * r, at.z + 135.0f + mount};
    case ArrowStart::FarFront: return {p + 100.0f * d + 10.0f * r, at.z + 145.0f + mount};
    case ArrowStart::Shooter: break;
  }
  return {p, at.z + 130.0f + mount};
}

// loose_nocked_arrows uses this list to tell a cut-off shot from a change between shooting
// actions; an attack left out of it would drop its nock.
bool is_shooting_action(std::uint64_t action) {
  switch (action) {
    case 50: case 51: case 52: case 53: case 58: case 59: case 98: case 101: return true;
    default: return false;
  }
}

Arrow make_arrow(const ArrowShot& shot) {
  const ArrowModel row = arrow_model_for(shot.gear);
  Arrow a;
  a.kind = shot.kind;
  a.kind_target = shot.kind_target;
  a.falls = row.falls;
  // Copied into a string, so the Arrow does not depend on the table's text.
  a.model = std::string(row.model);
  a.shooter = shot.shooter;
  a.target = shot.target;
  a.direction = unit_or_down(shot.direction);
  a.speed = row.speed;
  a.life = row.life;
  a.shot_time = shot.shot_time;
  a.model_bytes = row.bytes;
  return a;
}

engine::Entity spawn_arrow(engine::Commands& commands, const ArrowShot& shot) {
  Arrow arrow = make_arrow(shot);
  // Looked up again because Arrow does not keep the start position type.
  const ArrowModel row = arrow_model_for(shot.gear);
  // Uses the normalised arrow.direction, since the start offsets are multiplied by it.
  const glm::vec3 start = arrow_start_point(shot.shooter_at, arrow.direction, row.start, shot.gear);
  if (shot.map != nullptr) {
    const glm::vec3 light = world::terrain_light_at(*shot.map, start.x, start.y);
    ORV_LOG(info, "orv_client::combat", "effects: arrow {} spawns at {:.0f}, {:.0f}, {:.0f} (ground {:.0f}, light {:.2f} {:.2f} {:.2f})",
            arrow.model, start.x, start.y, start.z, terrain::terrain_height_at(shot.map->terrain, start.x, start.y),
            light.r, light.g, light.b);
  }
  engine::Transform transform = engine::Transform::from_translation(start);
  // Turns the model's forward axis onto the flight direction. glm::rotation expects unit vectors,
  // which make_arrow ensures.
  transform.rotation = glm::rotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(arrow.direction, 0.0f));
  // The arrow is moved away here, so anything that reads it, such as the log above, must come
  // before.
  auto entity = commands.spawn(std::move(transform), engine::Visibility::Visible, std::move(arrow));
  // Without a map or a map root the arrow is spawned with no parent.
  if (shot.map != nullptr && shot.map->root != engine::Entity::null()) entity.insert(engine::ChildOf{shot.map->root});
  return entity.id();
}

}  // namespace orv::combat
