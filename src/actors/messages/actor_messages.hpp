#pragma once
// The actor system: the server's messages about others in view turned into actors that appear,
// are replaced, walk, act, cast and leave; and the forgetting of every actor on a map switch.
// The small rules it decides by are free functions here so they can be checked alone.
#include "actors/actor.hpp"
#include "net/events.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class World;
}

namespace orv::actors {

// Kept by actor_messages between frames (its own local state).
struct ActorMessageState {
  std::vector<net::NetEvent> held_messages;  // waited one frame for their actor
  std::unordered_set<std::uint16_t> new_indices;
  std::unordered_map<std::uint16_t, std::string> summon_owners;
  std::unordered_map<std::uint16_t, float> gone_at;  // seconds since start
};

void forget_actors_on_map_switch(engine::World& world);
void actor_messages(engine::World& world);
// ORV_ACTORS_DUMP test switch: rewrites the named file with the actors in view whenever they change.
void dump_actors(engine::World& world);
// The same lines as text: "index kind class C name N tile x,y path L goal x,y dying D".
std::string actors_text(const engine::World& world);

// ---- rules

// Steps of the eight directions, 0..7; anything else steps nowhere.
Tile direction_step(std::uint8_t direction);
// The heading (radians about the vertical axis) that faces a direction or a ground vector.
float heading_of_direction(std::uint8_t direction);
float heading_toward(float dx, float dy);

std::int32_t chebyshev(Tile a, Tile b);

// Whether an actor of this kind and class fades in when the server says it is new.
bool class_fades(bool monster, std::uint16_t class_number);
// The five classes that start with action 1 when they appear.
bool starts_with_action_one(std::uint16_t class_number);
// The content tier a monster class belongs to; none for the classes shown always.
std::optional<std::uint8_t> monster_content_tier(std::uint16_t class_number);
// Monsters shown without a name box.
bool plain_monster(std::uint16_t class_number, bool siege_war_on, std::string_view model_file);
// Whether a class whose model file is not supplied yet is drawn with the common robed NPC body,
// so that the service of the NPC it is can still be reached. Traps (100-110, 204), the siege
// war's pieces (216-219) and the two placed fixtures 367 and 368 are no such NPCs: without a
// model they are dropped like any other class.
bool takes_npc_stand_in(std::uint16_t class_number);

// The gesture an action byte 128..148 starts, by body code.
struct Gesture {
  std::uint64_t action = 0;
  float speed = 0.0f;
  bool loops = false;
};
std::optional<Gesture> gesture_for(std::uint8_t action_byte, std::int32_t body);

// The walk pace of a monster not drawn as a player.
struct PaceInputs {
  float remaining = 0.0f;     // units left to walk on the actor's own path
  std::size_t steps = 0;      // the server's steps from its from-tile to the target
  float behind = 0.0f;        // tiles between the server's from-tile and the drawn actor
  bool summon = false;
  std::uint16_t class_number = 0;
};
float walk_speed_of(const PaceInputs& in);
float walk_pace(const PaceInputs& in);

// Raw packets: the indices the server flags as just created (C2 13, C2 1F, C2 12), and whether a
// packet is the hero's teleport that clears the view.
struct JustCreated {
  std::vector<std::uint16_t> indices;
  std::optional<std::pair<std::uint16_t, std::uint8_t>> player_appearance;  // C2 12: index, byte 27
};
JustCreated just_created_flags(std::span<const std::uint8_t> raw);
bool is_teleport_packet(std::span<const std::uint8_t> raw);

// A raw C1 18 action, when the packet is one and long enough.
struct RawAction {
  std::uint16_t index = 0;
  std::uint8_t direction = 0;
  std::uint8_t action = 0;
  std::uint16_t target = 0;  // 0: none
};
std::optional<RawAction> raw_action(std::span<const std::uint8_t> raw);

// Players drawn on the castle maps wear a fixed dress in place of their weapons and wings.
ActorLook castle_dress(ActorLook look, std::int32_t class_code);

}  // namespace orv::actors
