#pragma once
// Effects the server's packets order: blood on hits, the Zeva Diveroz capsule, the castle death
// burst, monster swings, traps, a few skills cast by others, fireworks, the medal fanfare, the
// summon circle, and one cast record per caster and skill that the cast release turns into the
// skill's effect at the caster's animation frame.
#include "actors/looks/gear_look.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {
class World;
}

namespace orv::effects {

// One cast seen, kept per (caster, skill). An echo arriving while the record waits is folded
// into it; one arriving once it has run more than two ticks marks it as having a next cast and
// gives it the new event's values. The record waits for its caster's animation all the same.
struct Pending {
  engine::Entity caster{};
  std::uint16_t skill = 0;
  std::uint32_t ticks = 0;                      // effect ticks the record has been through
  bool next_cast = false;                       // a later echo of the same skill came while this one waited
  std::optional<glm::vec3> aim_point;           // the cast's point (the target's position when cast)
  std::optional<engine::Entity> target;         // the event's first value: the object cast at
  std::optional<std::pair<std::int32_t, std::int32_t>> aim_tile;  // its second: the tile of an area skill
  std::optional<std::uint64_t> last_action;     // none (the record's byte 255) until a cast action is seen
  float last_frame = 0.0f;
  std::optional<actors::GearLook> look;         // the caster's gear when the cast was seen
  bool released = false;
};

// What the packet effects remember between frames (kept across effect clear-outs).
struct PacketMemory {
  std::unordered_map<engine::Entity, std::uint32_t> swing_throttle;  // monster -> tick of its last swing effect
  std::unordered_map<engine::Entity, std::pair<std::uint16_t, std::uint32_t>> last_skill;  // caster -> (skill, tick)
};

// A cast record's key: its caster and skill.
using CastKey = std::pair<engine::Entity, std::uint16_t>;
struct CastKeyHash {
  std::size_t operator()(const CastKey& k) const noexcept {
    return std::hash<engine::Entity>{}(k.first) * 31u + k.second;
  }
};
using CastKeys = std::unordered_set<CastKey, CastKeyHash>;

// Adds the (caster, skill) pair of every cast record there is, the packet effects' own and those
// the test caster made, to `keys`: an echo of a pair already waiting is folded into its record.
void collect_ids_to_entities(engine::World& world, CastKeys& keys);

// Main effect set, every frame in the world, after the network events are pumped.
void spawn_packet_effects(engine::World& world);

// A point as the effect log lines print it: [x, y, z].
std::string vec_text(glm::vec3 v);

// Monsters whose swings show an effect of their own.
bool monster_swing_has_effect(std::uint16_t monster);

}  // namespace orv::effects
