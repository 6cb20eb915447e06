/*
 * Works out how ground items look, lie, fall and get picked, from values passed in and without
 * touching the world. Packet readers check the length before they read a field and give an empty
 * result for packets they do not know. A Kind made from the item selects pose, scale and rest
 * height, which the caller stores in a Lying. During a fall step_fall advances the height and
 * speed, air_transform poses the model from them, and lying_transform gives the final pose.
 */
#include "drops/ground_rules.hpp"

#include "assets/items/ground_pose.hpp"
#include "items/item_wire.hpp"
#include "orv/models/bmd_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::drops {
namespace {

bool in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

// The fixed poses some kinds take instead of the pose table's (lift 0).
struct Override {
  // When false, scale is ignored and group_scale supplies the size.
  bool own_scale = false;
  float scale = 0.0f;
  std::array<float, 3> angles{};
};

// Level is part of most of these cases, so the same item at another level may fall through to the
// pose table.
std::optional<Override> pose_override(const Kind& k) {
  const std::uint8_t l = k.level;
  if (k.group == 14) {
    if (k.index == 9 && l == 1) return Override{false, 0.0f, {0, 0, 45}};
    if (k.index == 11) {
      if (l == 1 || l == 2 || l == 14 || l == 15) return Override{false, 0.0f, {90, 0, -45}};
      if (l == 5 || l == 6) return Override{false, 0.0f, {270, 0, 45}};
      if (l == 3 || l == 13) return Override{false, 0.0f, {0, 0, -45}};
      if (l >= 8 && l <= 12) return Override{true, 0.2f, {0, 0, -45}};
    }
    if (k.index == 21 && (l == 1 || l == 2)) return Override{true, 0.4f, {115, 75, 8}};
    if (k.index == 23 && l == 1) return Override{true, 0.38f, {160, -183, 198}};
    if (k.index == 24 && l == 1) return Override{true, 0.54f, {160, -183, 198}};
    if (in(k.index, 32, 34) && l == 1) return Override{true, 0.7f, {0, 0, 90}};
  }
  if (k.group == 13) {
    if (k.index == 11 && l == 1) return Override{false, 0.0f, {0, 0, -45}};
    if (k.index == 14 && l == 1) return Override{true, 0.5f, {0, 0, 45}};
    if (k.index == 20) return Override{false, 0.0f, {0, 0, -45}};
  }
  return std::nullopt;
}

float group_scale(const Kind& k) {
  switch (k.group) {
    case 3:
    case 4: return 0.7f;
    case 5: return k.index < 14 ? 0.7f : 0.8f;
    case 12: return k.index == 3 ? 0.5f : 0.8f;
    case 14: return k.index == 21 ? 0.5f : k.index == 1 ? 1.0f : 0.8f;
    case 15: return k.index == 0 ? 0.7f : 0.8f;
    default: return 0.8f;
  }
}

}  // namespace

std::vector<std::uint16_t> new_drop_indexes(std::span<const std::uint8_t> raw) {
  std::vector<std::uint16_t> out;
  const std::size_t L = raw.size();
  if (L >= 5 && raw[0] == 0xC2 && raw[3] == 0x20 && raw[4] != 0) {
    // Byte 4 holds the entry count. Each entry has four bytes, index first, and then an item
    // record whose length must be worked out to find the next entry.
    std::size_t at = 5;
    for (std::size_t k = 0; k < raw[4]; ++k) {
      if (at + 4 > L) break;
      const items::ItemRecordLen record = items::item_record_len(raw.subspan(at + 4));
      if (!record.complete) break;
      // The index has its high byte first and the top bit is only the mark: 0x81 0x05 gives 1 *
      // 256 + 5 = 261.
      if (raw[at] & 0x80) out.push_back(static_cast<std::uint16_t>((raw[at] & 0x7F) * 256 + raw[at + 1]));
      at += 4 + *record.length;
    }
  } else if (L >= 6 && raw[0] == 0xC1 && raw[2] == 0x2F && raw[3] != 0) {
    // Here the low byte comes first, so 261 arrives as 0x05 0x81. The mark bit is removed but not
    // tested.
    out.push_back(static_cast<std::uint16_t>(raw[4] + (raw[5] & 0x7F) * 256));
  }
  return out;
}

bool is_hero_teleport(std::span<const std::uint8_t> raw) {
  return raw.size() >= 7 && raw[0] == 0xC3 && raw[2] == 0x1C && raw[3] == 0x0F && raw[4] == 0x01;
}

std::optional<std::string> pick_answer_line(std::span<const std::uint8_t> raw) {
  if (raw.size() < 4 || raw[0] != 0xC3 || raw[2] != 0x22) return std::nullopt;
  switch (raw[3]) {
    case 0xFF: return std::string("drops: pick up refused");
    case 0xFE: {
      std::string pelk = "None";
      // The amount is big-endian: 00 00 01 F4 gives 500. A packet too short to hold it logs None.
      if (raw.size() >= 8)
        pelk = fmt::format("Some({})", (std::uint32_t{raw[4]} << 24) | (std::uint32_t{raw[5]} << 16) |
                                           (std::uint32_t{raw[6]} << 8) | raw[7]);
      return fmt::format("drops: pelk now {} (C3 22 FE: a pick-up or a purchase)", pelk);
    }
    case 0xFD: return std::string("drops: picked up onto a stack");
    default: return fmt::format("drops: picked up into slot {}", raw[3]);
  }
}

Kind kind_of(const std::optional<items::Item>& item) {
  if (!item) return Kind{};
  return Kind{item->group, item->index, item->level};
}

GroundPose ground_pose(const Kind& given) {
  Kind k = given;
  if (k.group == 13 && k.index == 19) {
    // This kind lies like another one, chosen by its level.
    const Kind like = k.level == 0 ? Kind{5, 10, 0} : k.level == 1 ? Kind{0, 19, 0} : k.level == 2 ? Kind{4, 18, 0}
                                                                                                : Kind{5, 18, 0};
    // The level is kept while group and index change, so level 2 becomes (4, 18, 2) and
    // group_scale sees group 4.
    k = Kind{like.group, like.index, k.level};
  }
  GroundPose pose;
  if (const std::optional<Override> o = pose_override(k)) {
    pose.angles = o->angles;
    pose.lift = 0.0f;
    pose.scale = o->own_scale ? o->scale : group_scale(k);
    return pose;
  }
  const assets::ItemPose table = assets::item_ground_pose(k.group, k.index);
  pose.angles = table.angles;
  pose.lift = table.offset;
  pose.scale = table.scale ? *table.scale : group_scale(k);
  return pose;
}

float rest_lift(const Kind& kind) { return kind.group < 6 ? 70.0f : 30.0f; }

bool is_special(const items::Item& item, const items::ItemSets* sets) {
  if (sets && items::ancient_set_of(item, *sets) != nullptr) return true;
  const std::uint16_t i = item.index;
  switch (item.group) {
    case 12: return i == 15 || i == 30 || i == 31 || in(i, 136, 143);
    case 13: return i == 14;
    case 14: return i == 13 || i == 14 || i == 22 || i == 31 || in(i, 16, 19) || in(i, 41, 44);
    default: return false;
  }
}

bool is_medal(const Kind& kind) {
  return kind.group == 14 && kind.index == 11 && (kind.level == 5 || kind.level == 6);
}

std::uint32_t pile_size(std::optional<std::uint32_t> pelk) {
  if (!pelk) return 1;
  // Half the whole root, rounded down: 100 gives 5, 63 gives 3, and 10000 gives 50, which is
  // capped at 12.
  std::uint32_t n = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(*pelk))) / 2;
  if (n < 4) n = 3;
  return std::min<std::uint32_t>(n, 12);
}

// The same seed and count always give the same layout. The unsigned arithmetic wraps by
// definition, and the distance stays below n + 20, so 12 coins lie at most 31 units out; a single
// one stays at the centre.
std::vector<glm::vec2> pile_offsets(std::uint32_t seed, std::uint32_t n) {
  std::vector<glm::vec2> out;
  std::uint32_t a = 0x538453D7u - seed * 0x61C8864Fu;
  std::uint32_t b = seed * 0x5C5581D4u;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float theta = static_cast<float>(((b >> 13) % 1000) % 360) * std::numbers::pi_v<float> / 180.0f;
    const float d = n == 1 ? 0.0f : static_cast<float>(((a >> 13) % 1000) % (n + 20));
    out.emplace_back(d * std::cos(theta), d * std::sin(theta));
    a += 0x9E3779B1u;
    b += 0x9E3779B1u;
  }
  return out;
}

glm::quat pose_rotation(float x, float y, float z) {
  return bmd::euler_to_quat(glm::vec3(x, y, z) * (std::numbers::pi_v<float> / 180.0f));
}

namespace {
Placed placed_at(const Lying& l, float height, glm::quat rotation) {
  Placed p;
  p.rotation = rotation;
  p.scale = l.scale;
  // The lift runs along the item's own z axis after rotation, not straight up, and shrinks with
  // the scale.
  p.translation = glm::vec3(l.world_x, l.world_y, height) + rotation * glm::vec3(0.0f, 0.0f, l.lift * l.scale);
  return p;
}
}  // namespace

Placed lying_transform(const Lying& l, float height) {
  return placed_at(l, height, pose_rotation(l.angle_x, l.angle_y, l.angle_z));
}

Placed air_transform(const Lying& l, float height, float speed) {
  // In degrees, and it replaces one lying angle instead of adding to it: a speed of 20 gives -200.
  // Shields turn about y, other items about x.
  const float tilt = -10.0f * speed;
  return placed_at(l, height, l.shield ? pose_rotation(l.angle_x, tilt, l.angle_z) : pose_rotation(tilt, l.angle_y, l.angle_z));
}

// Moves in whole frames and keeps the remainder, so the path does not depend on the frame rate:
// 0.1 seconds is 2.5 frames, two steps now and 0.5 kept. From 180 up at speed 20, a weapon resting
// at 70 rises to 224 and lands on step 11.
bool step_fall(Fall& fall, float rest_height, float seconds) {
  // The speed must be downward, or a hop that starts below the rest height would count as landed
  // at once.
  const auto landed = [&] { return fall.height <= rest_height && fall.speed < 0.0f; };
  fall.frames += seconds * 25.0f;
  while (fall.frames >= 1.0f && !landed()) {
    fall.frames -= 1.0f;
    fall.height += fall.speed;
    fall.speed -= 6.0f;
  }
  return landed();
}

std::optional<std::uint16_t> space_pick(glm::vec2 hero, std::span<const Lay> drops) {
  std::optional<std::uint16_t> best;
  for (const Lay& d : drops) {
    const float dx = d.x - hero.x, dy = d.y - hero.y;
    // Squares are compared to spare the root; a distance of exactly 300 is already too far.
    if (dx * dx + dy * dy >= 300.0f * 300.0f) continue;
    if (!best || d.index < *best) best = d.index;
  }
  return best;
}

std::string tile_text(std::int64_t x, std::int64_t y) { return fmt::format("[{}, {}]", x, y); }

}  // namespace orv::drops
