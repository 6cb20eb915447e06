#pragma once
// The hero's control state as the rest of the client reads it, and the marker of the hero's
// entity. The player systems that keep these current come with the hero's click handling and
// walking; until then both hold their start values.
#include "engine/core/entity.hpp"
#include "player_core/seat_intent.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace orv::player {

using Tile = std::pair<std::int32_t, std::int32_t>;  // map grid x, y

// The local hero's entity; its Animated is the hero's model.
struct Player {};

// The hero's input systems' set; features that consume clicks or keys first order before it.
// Least form: the set's name until the hero's click handling joins it.
struct HeroInput {};

// The steps of the hero's frame that other modules order against, in this order: the click
// handling turns clicks into intents, the intents are carried out (the combat module's attack
// and talk), then the hero walks the path they left.
enum class HeroStep : std::uint8_t { Click, Intents, Walk };

// One worn slot of the hero: 0 right hand, 1 left hand, ... 7 wings, 8 pet or mount.
struct HeroGearSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t spare = 0;
  std::uint8_t state = 2;  // 2: empty
  bool present() const { return state != 2; }
};

struct HeroControl {
  bool window_focus = true;
  bool pointer_over_ui = false;
  bool typing = false;    // a text field or the chat line holds the keyboard
  bool npc_talk = false;  // an NPC's window is open
  bool menu_open = false;
  bool dead = false;

  std::deque<Tile> path;  // the front is the next tile to step onto
  std::optional<Tile> goal;
  std::optional<std::uint16_t> attack_target;  // network index
  std::optional<engine::Entity> hovered;       // the actor under the pointer
  std::optional<std::uint16_t> talk_target;    // network index of the NPC to talk to
  struct PickTarget {
    std::uint16_t index = 0;
    std::uint32_t x = 0, y = 0;
  };
  std::optional<PickTarget> pick_target;  // the ground item to pick up
  std::optional<SeatIntent> seat_intent;  // the seat being walked to

  // The hero as the attack, talk and combat messages read it.
  Tile tile{0, 0};
  std::int32_t class_code = 0;
  std::array<HeroGearSlot, 9> gear{};
  bool on_safe_tile = false;        // bit 0 of the walk grid under the hero
  std::uint32_t swing_counter = 0;  // picks the next attack action
  float swing_countdown = 0.0f;     // seconds before the next swing may go
  // A turn toward this ground vector (dx, dy) that the hero's movement takes.
  std::optional<std::pair<float, float>> facing;
  // Least form of the settings byte that keeps the hero swinging at its target.
  bool keep_swinging = false;

  // Steps and moves awaiting the server's echo.
  std::uint8_t unechoed = 0;       // step packets sent and not yet echoed
  float stall_time = 0.0f;         // seconds waited with two steps unanswered
  float push_hold = 0.0f;          // seconds a server push still holds the hero
  float glide = 0.0f;              // seconds left of a push slide
  std::deque<std::uint16_t> awaited_moves;  // server moves of the hero its steps wait for
  float steps_wait = 0.0f;         // seconds left to wait for them

  // Bumped whenever the hero's control state moves on; a click counts as answered when either
  // changes.
  std::array<std::uint32_t, 2> control_counters{};
};

}  // namespace orv::player
