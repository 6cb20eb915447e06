#pragma once
// What an actor is: one entity per player, monster or NPC the server shows (never the hero), its
// record, its components and the registry that finds it by network index.
#include "assets/models/model_inputs.hpp"
#include "engine/core/entity.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace orv::actors {

// The hero's network index: never an actor, never in the registry.
inline constexpr std::uint16_t kHeroIndex = 512;

// The server's index without the wire form's top bit (the "new" flag).
constexpr std::uint16_t index_of_wire(std::uint16_t wire) { return static_cast<std::uint16_t>(wire & 0x7FFF); }

// Actors the client stages on its own (a cut-scene's monsters) carry this bit in their index. The
// packet reader never gives it (it reads 15-bit indexes), so a staged actor's spawn or removal
// never meets a real one that the server gave the same low bits.
inline constexpr std::uint16_t kClientIndexBit = 0x8000;
constexpr std::uint16_t client_index(std::uint16_t index) { return static_cast<std::uint16_t>(index | kClientIndexBit); }

using Tile = std::pair<std::int32_t, std::int32_t>;  // map grid x, y

// An action of a motion set with its playback speed.
struct Motion {
  std::uint64_t action = 0;
  float speed = 0.0f;
  std::uint32_t extra = 0;
  friend bool operator==(const Motion&, const Motion&) = default;
};

// Where on its tile an actor stands and how it is turned.
struct Placement {
  float offset_x = 0.0f;  // from the tile centre, world units
  float offset_y = 0.0f;
  float angle = 0.0f;     // turn in degrees
  std::int32_t mode = 2;  // 0 and 1 for classes 367 and 368, 2 for every other
  float height = -60.0f;
  friend bool operator==(const Placement&, const Placement&) = default;
};

enum class ActorKind : std::uint16_t { Player = 0, Monster = 1 };

// One worn piece of an actor drawn as a player.
struct LookSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t grade = 0;  // option grade 0..3
  std::uint8_t state = 2;  // 2: empty slot
  bool empty() const { return state == 2; }
  friend bool operator==(const LookSlot&, const LookSlot&) = default;
};

// 0 right hand, 1 left hand, 2 helm, 3 armour, 4 pants, 5 gloves, 6 boots, 7 wings, 8 pet.
using ActorLook = std::array<LookSlot, 9>;

// All ones in slot 0's state byte: the actor has no look and is drawn as a monster.
inline constexpr std::uint8_t kNoLook = 0xFF;

inline bool look_present(const ActorLook& look) { return look[0].state != kNoLook; }

struct Actor {
  std::uint64_t acting = 0;   // 1 while a held action plays
  std::uint64_t gesture = 0;  // the held action (while acting is 1)
  std::string name;
  std::deque<Tile> path;             // tiles still to walk; the last is the goal
  std::optional<std::string> owner;  // a summon's owner
  Tile tile{0, 0};
  Motion idle, walk, run, attack, die;
  std::uint64_t variant_action = 0;
  Placement placement;
  ActorKind kind = ActorKind::Monster;
  std::uint16_t class_number = 0;  // monster or NPC class; meaningful for kind Monster
  std::uint16_t ring_flag = 0;
  std::uint16_t ring_class = 0;
  std::int32_t body = 0;  // character class code of a player look
  ActorLook look{};
  float dead_time = 0.0f;
  float walk_time = 0.0f;
  std::uint32_t tiles_walked = 0;
  std::uint16_t attack_speed = 0;
  std::uint16_t magic_speed = 0;
  std::uint32_t attack_count = 0;
  float flight_height = 0.0f;
  float glide = 0.0f;
  float pace = 1.0f;
  std::uint16_t index = 0;
  bool plain_monster = false;  // shown without a name box
  bool dying = false;
  bool on_safe_tile = false;
  bool weapons_on_back = false;
  bool player_look = false;  // drawn as a player (see the look flag rules)
  bool quiet = false;
  std::uint8_t stage = 1;
  bool rival = false;  // an enemy of our guild's war (set and cleared by the guild)

  bool is_monster() const { return kind == ActorKind::Monster; }
  bool held() const { return acting == 1; }
};

// The client's one rule for what an actor is. NPCs come as monster-kind actors too: a plain
// monster is a monster-kind actor drawn without a name box; an NPC is one with a name box.
inline bool is_plain_monster(const Actor& actor) { return actor.is_monster() && actor.plain_monster; }
inline bool is_npc(const Actor& actor) { return actor.is_monster() && !actor.plain_monster; }

// Trap-class actors never walk, never glide and never turn to cast. Class 216 counts only while
// the siege war's switch is off.
bool is_trap_class(const Actor& actor, bool siege_war_on);

// The weapon-hiding state (every actor has one).
struct WeaponHide {
  std::uint32_t countdown = 0;  // effect ticks
  bool armed = false;
  bool hidden = false;  // the last state applied
};

// The height of the name box above the actor's feet.
struct LabelHeight {
  float height = 0.0f;
};

// The head-turn bone and angles are the posing's own record.
using HeadTurn = assets::HeadTurn;

// A wing bone of a flyer and its resting angle about the model's x axis (degrees).
struct WingBone {
  std::size_t bone = 0;
  float base_angle = 0.0f;
};

// The wing item a flyer wears on a bone.
struct WingsItem {
  std::size_t bone = 19;
  std::uint8_t group = 12;
  std::uint16_t index = 0;
  std::array<float, 3> offset{0.0f, 26.0f, -24.0f};
  float angle = 22.0f;
  float scale = 1.3f;
};

// A flying monster hovering over its ground position (classes 700 and 701 on map 10). The
// defaults are those classes' wings; the maker sets the height, the spawn point as the previous
// ground position and the network index as the time offset.
struct Flying {
  std::array<WingBone, 4> wings{{{3, -35.0f}, {10, -35.0f}, {4, 75.0f}, {11, 75.0f}}};
  WingsItem wings_item;
  float flight_height = 0.0f;
  float base_lift = 110.0f;  // model units
  float previous_x = 0.0f;   // ground position last frame
  float previous_y = 0.0f;
  float moving = 0.0f;  // 0..1, eased
  float phase = 0.0f;
  float time_offset = 0.0f;  // seconds
};

// The kickable ball: the actor messages place it and push it; it bounces and rolls here.
struct Ball {
  float vx = 0.0f;  // ground velocity, units per tick
  float vy = 0.0f;
  float a1 = 0.0f;  // spin, degrees
  float a2 = 0.0f;
  float a3 = 0.0f;  // spin, radians
  float height = 0.0f;  // bounce height
  float vz = 0.0f;      // units per tick
  float ticks = 0.0f;   // accumulator
};

// The monster skin of a player drawn as a ring monster: follows its owner.
struct SkinOf {
  engine::Entity owner = engine::Entity::null();
  std::string model_path;
  std::uint64_t last_action = 0;
  float last_frame = 0.0f;
  std::uint16_t monster_class = 0;
};

// The root of an actor's name box.
struct NameTag {
  engine::Entity actor = engine::Entity::null();
};

// The registry: network index to the actor's entity. Only the actor messages insert and remove;
// removing an actor removes its entry first, then despawns the entity recursively.
struct Actors {
  std::unordered_map<std::uint16_t, engine::Entity> by_index;

  std::optional<engine::Entity> find(std::uint16_t index) const {
    const auto it = by_index.find(index);
    if (it == by_index.end()) return std::nullopt;
    return it->second;
  }
};

// Message: an actor's death took effect.
struct Fell {
  std::uint16_t index = 0;
};

}  // namespace orv::actors
