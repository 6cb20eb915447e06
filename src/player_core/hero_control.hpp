#pragma once
// The hero's state component and the control state as the rest of the client reads it (the
// player module copies the hero's walk and targets into HeroControl each frame).
#include "player_core/seat_intent.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orv::player {

using Tile = std::pair<std::int32_t, std::int32_t>;  // map grid x, y

// One worn slot as the hero's rules read it: item index and group, level, the spare byte (a pet's
// option bits) and the state byte (2: empty).
struct WornSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t spare = 0;
  std::uint8_t state = 2;
  bool empty() const { return state == 2; }
  bool present() const { return state != 2; }
  bool holds(std::uint8_t g, std::uint16_t i) const { return !empty() && group == g && index == i; }
  friend bool operator==(const WornSlot&, const WornSlot&) = default;
};
// 0 right hand, 1 left hand, 2 helm, 3 armour, 4 pants, 5 gloves, 6 boots, 7 wings, 8 pet or mount.
using GearSlots = std::array<WornSlot, 9>;

// A seat or lean spot on the map the hero may use.
struct OperateSpot {
  SeatKind kind = SeatKind::Sit;
  Tile tile{0, 0};
  std::string name;
  std::optional<float> angle;        // the facing the spot gives, degrees about the vertical
  std::optional<glm::vec3> position;  // where the hero is placed on it (map frame)
  friend bool operator==(const OperateSpot&, const OperateSpot&) = default;
};

// A ground item to pick up on arrival: its 16-bit index and tile.
struct GroundPick {
  std::uint16_t index = 0;
  Tile tile{0, 0};
  friend bool operator==(const GroundPick&, const GroundPick&) = default;
};

// The local hero's state on its entity (its Animated is the hero's model): the walk, the targets,
// the server's pushes and echoes, the stance inputs.
struct Player {
  std::deque<Tile> path;  // the front is the next tile to step onto
  Tile tile{138, 124};
  std::optional<Tile> goal;
  std::optional<OperateSpot> operate;
  std::optional<std::uint16_t> attack_target;  // network index
  std::optional<std::uint16_t> talk_target;
  std::optional<GroundPick> pick;
  float push_hold = 0.0f;  // seconds a server push still holds the hero
  float glide = 0.0f;      // seconds left of a push slide
  GearSlots worn{};
  bool dead = false;
  std::uint8_t unechoed = 0;  // step packets sent and not yet echoed

  std::deque<std::uint16_t> awaited_moves;  // 512: our teleport's landing; else an actor's index
  float steps_wait = 0.0f;
  std::set<Tile> avoided;  // tiles the server refused lately
  float avoid_left = 0.0f;
  float stall_time = 0.0f;
  bool stepped = false;  // a step went out since the last position message
  std::pair<Tile, Tile> last_step{};  // (tile left, tile entered)
  float moving_for = 0.0f;
  std::optional<std::uint16_t> pose;
  std::uint8_t class_code = 0;
  std::uint8_t class_step = 1;
  // Set while the hero stands off its mount with the mount still worn: it may gesture then.
  bool mount_off = false;
  bool in_safe_zone = false;
  std::optional<std::pair<float, float>> turn_to;  // a one-shot turn request (map x, y)
  float cast_hold = 0.0f;
  // The attack pacing the combat module keeps on the hero.
  std::uint32_t swing_counter = 0;  // picks the next attack action
  float swing_countdown = 0.0f;     // seconds before the next swing may go
  // The hero keeps swinging at its target after the click; the menu keeps it equal to the
  // automatic attack option.
  bool keep_swinging = false;
  // The automatic helper drives the hero (it runs and is not paused): the walks into reach keep
  // out of town and of the gate areas.
  bool keep_out = false;
};

// The hero's input systems' set (the click handling); features that consume clicks or keys first
// order before it.
struct HeroInput {};

// The steps of the hero's frame that other modules order against, in this order: the click
// handling turns clicks into intents, the intents are carried out (the combat module's attack
// and talk), then the hero walks the path they left.
enum class HeroStep : std::uint8_t { Click, Intents, Walk };

using HeroGearSlot = WornSlot;

// What the rest of the client reads of the hero's control: the interface flags, and a copy of the
// hero's walk and targets (Player) the player module refreshes every frame. Features that act on
// the hero write its Player component (hero_state), never this copy.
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
  std::optional<std::uint16_t> talk_target;    // network index of the NPC to talk to
  struct PickTarget {
    std::uint16_t index = 0;
    std::uint32_t x = 0, y = 0;
  };
  std::optional<PickTarget> pick_target;  // the ground item to pick up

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
