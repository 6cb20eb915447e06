// The small rules the actor system decides by: directions, fading classes, content tiers, name
// boxes, gestures, walk pace, and the raw packets it reads itself.
#include "actors/messages/actor_messages.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orv::actors {

namespace {

// Neighbouring entries are 45 degrees apart; the direction byte is the index.
constexpr std::array<Tile, 8> kSteps{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr float kHalfPi = 1.5707963f;

// Reads two bytes without a bounds check, so callers must have tested the length first.
std::uint16_t be16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

}  // namespace

Tile direction_step(std::uint8_t direction) {
  if (direction >= kSteps.size()) return {0, 0};
  return kSteps[direction];
}

// Heading 0 faces -y and a quarter turn faces +x: for 1,0 atan2 is 0, which leaves kHalfPi.
float heading_toward(float dx, float dy) { return std::atan2(dy, dx) + kHalfPi; }

// A direction above 7 has the step 0,0 and so comes out as kHalfPi, the same as direction 3.
float heading_of_direction(std::uint8_t direction) {
  const Tile step = direction_step(direction);
  return heading_toward(static_cast<float>(step.first), static_cast<float>(step.second));
}

std::int32_t chebyshev(Tile a, Tile b) {
  return std::max(std::abs(a.first - b.first), std::abs(a.second - b.second));
}

bool starts_with_action_one(std::uint16_t c) { return c == 21 || c == 44 || c == 53 || c == 54 || c == 703; }

bool class_fades(bool monster, std::uint16_t c) {
  if (!monster) return true;
  if (starts_with_action_one(c)) return false;
  switch (c) {
    case 85: case 91: case 97: case 114: case 120: case 126: case 139:
      return false;
    default:
      return true;
  }
}

std::optional<std::uint8_t> monster_content_tier(std::uint16_t c) {
  if (c == 256) return 2;
  if (c >= 406 && c <= 412) return 6;
  if (c >= 434 && c <= 440) return 7;
  if (c == 426 || c == 427) return 8;
  if (c >= 428 && c <= 433) return 9;
  return std::nullopt;
}

bool plain_monster(std::uint16_t c, bool siege_war_on, std::string_view model_file) {
  if (c >= 100 && c <= 110) return false;
  if (c >= 152 && c <= 158) return false;
  // Class 216 must be tested before the range 201 to 259 that contains it, which would answer
  // false even during the siege war.
  if (c == 216) return siege_war_on;
  if (c >= 201 && c <= 259) return false;
  if (c >= 260 && model_file.rfind("Monster/", 0) != 0) return false;
  return true;
}

bool takes_npc_stand_in(std::uint16_t c) {
  if ((c >= 100 && c <= 110) || c == 204) return false;
  if (c >= 216 && c <= 219) return false;
  return c != 367 && c != 368;
}

std::optional<Gesture> gesture_for(std::uint8_t action_byte, std::int32_t body) {
  // Per action byte 128..148: the action for body code 3, then for every other body.
  static constexpr std::array<std::array<std::uint16_t, 2>, 21> kTable{{
      {235, 233}, {240, 239}, {238, 237}, {188, 187}, {190, 189}, {192, 191}, {198, 197},
      {196, 195}, {200, 199}, {202, 201}, {194, 193}, {204, 203}, {206, 205}, {208, 207},
      {210, 209}, {212, 211}, {214, 213}, {216, 215}, {217, 217}, {218, 218}, {228, 228},
  }};
  // Bytes outside the table give nothing. Byte 129 selects row 1: 240 for body 3 and 239 for the
  // rest, both looping at speed 10, as actions from 233 up loop.
  if (action_byte < 128 || action_byte > 148) return std::nullopt;
  const std::uint16_t action = kTable[action_byte - 128][body == 3 ? 0 : 1];
  Gesture g;
  g.action = action;
  if (action >= 233) {
    g.loops = true;
    g.speed = (action == 237 || action == 238) ? 5.0f : 10.0f;
  } else {
    g.speed = (action == 205 || action == 206) ? 7.0f : 8.0f;
  }
  return g;
}

// At 100 units a tile these are 0.6 s a step for plain monsters, 0.4 s for most summons and about
// 0.27 s for a summoned class 11. Summons 700 and 701 keep the plain speed.
float walk_speed_of(const PaceInputs& in) {
  if (!in.summon || in.class_number == 700 || in.class_number == 701) return 166.66666f;
  return in.class_number == 11 ? 375.0f : 250.0f;
}

float walk_pace(const PaceInputs& in) {
  const float speed = walk_speed_of(in);
  // Spreads the remaining way over the server's steps at k seconds each. Class 761 with 300 units
  // and 3 steps needs 300 / 1.35 = 222 units a second, a pace of 0.89 against its 250.
  if (in.summon && (in.class_number == 760 || in.class_number == 761) && in.steps > 0) {
    const float k = in.class_number == 761 ? 0.45f : 0.25f;
    return std::clamp(in.remaining / (static_cast<float>(in.steps) * k) / speed, 0.5f, 3.0f);
  }
  // Adds half a unit of pace for each tile behind past the first: 3 tiles give 2.0, and the cap of
  // 2.5 is reached at 4.
  if (in.behind > 1.0f) return std::min(1.0f + (in.behind - 1.0f) * 0.5f, 2.5f);
  return 1.0f;
}

JustCreated just_created_flags(std::span<const std::uint8_t> raw) {
  JustCreated out;
  if (raw.size() < 7 || raw[0] != 0xC2) return out;
  const std::uint8_t code = raw[3];
  if (code == 0x13 || code == 0x1F) {
    const std::size_t count = raw[4];
    if (code == 0x1F && count == 0) return out;
    // C2 13 carries 10-byte records; C2 1F one record whose index sits at bytes 5 and 6.
    const std::size_t stride = code == 0x13 ? 10 : 0;
    const std::size_t records = code == 0x13 ? count : 1;
    for (std::size_t k = 0; k < records; ++k) {
      // A record cut short ends the loop, and the indices read before it are kept.
      const std::size_t at = 5 + stride * k;
      // C2 13 records are read whole; the summon's index is all that is read of C2 1F.
      if (at + (code == 0x13 ? 10 : 2) > raw.size()) break;
      const std::uint16_t wire = be16(raw, at);
      if (wire & 0x8000) out.indices.push_back(index_of_wire(wire));
    }
  } else if (code == 0x12 && raw.size() >= 28) {
    // This index has its low byte first, unlike the records above. The length of 28 makes byte 27
    // readable, and the appearance is returned whether or not the 0x8000 bit is set.
    const std::uint16_t wire = static_cast<std::uint16_t>(raw[4] | (raw[5] << 8));
    out.player_appearance = std::pair{index_of_wire(wire), raw[27]};
    if (wire & 0x8000) out.indices.push_back(index_of_wire(wire));
  }
  return out;
}

bool is_teleport_packet(std::span<const std::uint8_t> raw) {
  return raw.size() >= 7 && raw[0] == 0xC3 && raw[2] == 0x1C && raw[3] == 0x0F && raw[4] == 0x01;
}

std::optional<RawAction> raw_action(std::span<const std::uint8_t> raw) {
  if (raw.size() < 7 || raw[0] != 0xC1 || raw[2] != 0x18) return std::nullopt;
  RawAction a;
  a.index = index_of_wire(be16(raw, 3));
  a.direction = raw[5];
  a.action = raw[6];
  // The target needs bytes 7 and 8; a shorter packet leaves it at its default.
  if (raw.size() >= 9) a.target = index_of_wire(be16(raw, 7));
  return a;
}

// Works on its own copy of the look: slots 0, 1, 7 and 8 are replaced, and the rest is kept.
ActorLook castle_dress(ActorLook look, std::int32_t class_code) {
  auto holding = [](std::uint16_t index, std::uint8_t group) {
    LookSlot s;
    s.index = index;
    s.group = group;
    s.state = 0;
    return s;
  };
  const LookSlot empty{};
  if (class_code == 3) {
    look[0] = holding(19, 4);
    look[1] = empty;
  } else if (class_code == 1) {
    look[0] = holding(5, 5);
    look[1] = empty;
  } else {
    look[0] = holding(16, 0);
    look[1] = holding(16, 0);
  }
  look[7] = empty;
  look[8] = empty;
  return look;
}

}  // namespace orv::actors
