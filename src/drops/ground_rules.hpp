#pragma once
// The ground items' pure rules: what raw packets say about new drops, teleports and pick-up
// answers, an item's pose, scale, rest height and look, the pile of a pelk drop, the fall, and
// which item a Space press takes.
#include "drops/drops.hpp"
#include "items/item.hpp"
#include "items/item_sets.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::drops {

// The indexes a raw packet marks as newly dropped: C2 20 entries whose index high byte has its
// top bit set (the scan stops at the first entry that does not fit), or a C1 2F pelk drop.
std::vector<std::uint16_t> new_drop_indexes(std::span<const std::uint8_t> raw);
// A raw C3 1C 0F 01 of at least 7 bytes: the hero was teleported.
bool is_hero_teleport(std::span<const std::uint8_t> raw);
// The log line of a raw C3 22 pick-up answer of at least 4 bytes; nothing for other packets.
std::optional<std::string> pick_answer_line(std::span<const std::uint8_t> raw);

// The kind a drop poses and scales as: pelk counts as (14, 15).
struct Kind {
  std::uint8_t group = 14;
  std::uint16_t index = 15;
  std::uint8_t level = 0;
};
Kind kind_of(const std::optional<items::Item>& item);

struct GroundPose {
  std::array<float, 3> angles{};  // degrees about x, y, z
  float lift = 0.0f;
  float scale = 0.8f;
};
// The pose and scale of a kind lying on the ground, the fixed overrides first.
GroundPose ground_pose(const Kind& kind);
// Height above the ground the item rests at: 70 for weapons (groups 0..5), else 30.
float rest_lift(const Kind& kind);
// Drawn with the bold font: ancient copies (by the set tables) and a few jewels and tokens.
bool is_special(const items::Item& item, const items::ItemSets* sets);
// A medal: group 14, index 11 at level 5 or 6.
bool is_medal(const Kind& kind);

// The number of coins in a pelk pile (3..12); 1 for an item.
std::uint32_t pile_size(std::optional<std::uint32_t> pelk);
// Each coin's offset on the model's ground plane, seeded by the model entity's number.
std::vector<glm::vec2> pile_offsets(std::uint32_t seed, std::uint32_t n);

// The lying rotation: about x, then y, then z about fixed axes.
glm::quat pose_rotation(float x, float y, float z);
// The model's transform at `height`: the lying pose, or while in the air the tilt that follows
// the vertical speed.
struct Placed {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
};
Placed lying_transform(const Lying& lying, float height);
Placed air_transform(const Lying& lying, float height, float speed);

// Steps a fall by `seconds` at 25 animation frames a second; true once it has landed.
bool step_fall(Fall& fall, float rest_height, float seconds);

// The item a Space press takes: the lowest index among those whose tile centre lies less than
// 300 units from the hero on the ground plane.
struct Lay {
  std::uint16_t index = 0;
  float x = 0.0f, y = 0.0f;
};
std::optional<std::uint16_t> space_pick(glm::vec2 hero, std::span<const Lay> drops);

// A tile as the log lines write it: "[x, y]".
std::string tile_text(std::int64_t x, std::int64_t y);

}  // namespace orv::drops
