#pragma once
// The combat module's systems and the rules they are made of: the PK tracking and the Arena
// report, the attack flow with its reach and ammunition, the combat messages with the hit
// reactions, the stuck-action watchdog and the talk at the walk's end.
#include "actors/actor.hpp"
#include "actors/looks/gear_look.hpp"
#include "assets/models/animated.hpp"
#include "combat_core/pacing.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/target_rule.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class World;
}
namespace orv::chat {
struct ChatLog;
}
namespace orv::inventory {
struct Inventory;
}
namespace orv::net {
struct Server;
}

namespace orv::combat {

// ---- systems
void track_pk_states(engine::World& world);
void report_arena_ground(engine::World& world);
void pursue_attack(engine::World& world);
void talk_at_walk_end(engine::World& world);
void combat_messages(engine::World& world);
void stuck_action_watchdog(engine::World& world);
bool map_terrain_present(engine::World& world);

// ---- rules
// The hero's worn slots as a character model's gear.
actors::GearLook hero_gear(const player::Player& control);
// What the target rule reads of an actor.
skills::TargetFacts target_facts(const actors::Actor& actor);
// Tiles the hero reaches from: 1.8 for melee, 6 with a bow or crossbow in either hand (8 with the
// long-reach content tier).
float attack_reach(const actors::GearLook& gear, bool long_reach);

// Whether the hero may shoot now: yes without a bow or crossbow, or with its ammunition in place;
// otherwise the bag's ammunition is moved into the hand (at most once a second) or the refusal
// shown (at most every 5 s). `server` and `chat` may be absent.
bool arrows_or_reload(inventory::Inventory& inventory, const net::Server* server, chat::ChatLog* chat, Quiver& quiver,
                      float now);

struct Reaction {
  std::uint64_t action = 0;
  float speed = 0.0f;
  friend bool operator==(const Reaction&, const Reaction&) = default;
};
// The flinch of a character drawn as a player (its gear, on a safe tile, its current action).
std::optional<Reaction> player_hit_reaction(const actors::GearLook& gear, bool safe, std::uint64_t current);
// The flinch of an actor drawn as a monster.
std::optional<Reaction> monster_hit_reaction(const actors::Actor& actor, std::uint64_t current);
// Starts the action unless the same one still plays; the hold flag is cleared.
void start_reaction(assets::Animated& model, Reaction reaction);

// The watchdog's memory between frames.
struct StuckTracker {
  std::uint64_t action = 0;
  float since = 0.0f;
  float last_frame = 0.0f;
  float last_advance = 0.0f;
};
struct Watchdog {
  std::optional<StuckTracker> tracker;
  bool frozen_once = false;
};
// What the watchdog reads and writes of the hero's model: the action, its frame and speed, the
// hold flag (a repeating pose) and the action's key count g (its last frame is g - 1).
struct ActionClock {
  std::uint64_t action = 0;
  float frame = 0.0f;
  float speed = 0.0f;
  bool hold = false;
  std::uint64_t keys = 1;
};
// One frame of the watchdog; `fake_at` is the freeze test's time. Jumps a stuck action to its
// last frame and logs why.
void watch_stuck_action(Watchdog& watchdog, ActionClock& model, float now, std::optional<float> fake_at,
                        const player::Player& control);

}  // namespace orv::combat
