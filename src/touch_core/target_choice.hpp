#pragma once
// Which actor a touch attack goes for.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace orv::touch {

// An actor as the target choice sees it. `monster` is the client's one plain-monster rule
// (actors::is_plain_monster): NPCs are monster-kind actors too, and never targets.
struct TargetCandidate {
  std::uint16_t id = 0;
  glm::vec3 world{0.0f};
  bool player = false;        // a player: has a character class
  bool monster = false;       // a plain monster, one to fight
  std::uint16_t number = 0;   // the monster's number
  bool dead = false;
  bool summoned = false;      // has an owner
  bool trap = false;          // a trap the pointer and a flick never pick (actors::is_trap_class)
  bool on_screen = false;
};

// The target rules of the frame: players mode (the Target button's PvP), and the one player a
// duel makes the only eligible player.
struct TargetRules {
  bool players_mode = false;
  std::optional<std::uint16_t> opponent;
};

// Never the dead. A player only when he is the named opponent, when one is named; else players
// mode takes players only; else plain monsters that belong to no one (summons but for the numbers
// 700 and 701). Traps stay eligible: Attack and the quick slots may strike one; only a finger on
// the world and a flick pass them over.
bool target_eligible(const TargetCandidate& c, const TargetRules& rules);

// The touch controls' target choice: a given target as it is (the caller's lock, which keep_lock
// has already checked this frame); else, with the hero's position known, the named opponent on
// screen, else the eligible on-screen candidate nearest to the hero (the first found keeps a tie).
std::optional<std::uint16_t> pick_target(std::span<const TargetCandidate> candidates, std::optional<glm::vec3> hero,
                                         const TargetRules& rules, std::optional<std::uint16_t> given);

// The eligible candidate a flick from the hero's screen point toward `flick` points at: within 60
// degrees, the smallest distance × (1 + 4 × (1 − cos)) on screen, never a trap. `screen` holds each
// candidate's screen point.
std::optional<std::uint16_t> flick_target(std::span<const TargetCandidate> candidates, std::span<const glm::vec2> screen,
                                          glm::vec2 hero_screen, glm::vec2 flick, const TargetRules& rules);

// Whether the touch controls may show (follow with the pointer) the actor: a player only while he
// is the locked one, or without a lock the duel's opponent; else the frame's target rules.
TargetRules screen_rules(const TargetRules& rules, std::optional<std::uint16_t> lock);

}  // namespace orv::touch
