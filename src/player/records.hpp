#pragma once
// The click handling's records: the one-slot queue of clicks made while an attack plays, the press
// bookkeeping and the walk-target marker.
#include "player_core/hero_control.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orv::player {

struct WalkTo {
  Tile tile;
  friend bool operator==(const WalkTo&, const WalkTo&) = default;
};
struct AttackActor {
  std::uint16_t index = 0;
  friend bool operator==(const AttackActor&, const AttackActor&) = default;
};
struct TalkTo {
  std::uint16_t index = 0;
  friend bool operator==(const TalkTo&, const TalkTo&) = default;
};
struct PickItem {
  std::uint16_t index = 0;
  Tile tile;
  friend bool operator==(const PickItem&, const PickItem&) = default;
};
using ClickIntent = std::variant<WalkTo, AttackActor, TalkTo, PickItem>;

// "Walk((140, 122))", "Attack(1234)", "Talk(7)", "Pick(3, (10, 11))".
std::string intent_text(const ClickIntent& intent);
std::string intent_text(const std::optional<ClickIntent>& intent);  // "None" when empty

struct ClickQueue {
  std::optional<ClickIntent> intent;
  float queued_at = 0.0f;  // clock seconds
};

struct Press {
  bool taken = false;       // the current left press did something other than walking
  bool ready = false;       // the left button was seen up since the world was entered
  bool elsewhere = false;   // raised outside this module: the world under the cursor is ignored
  bool needs_wings = false; // the last walk target lies where only wings go
};

struct MoveMarker {
  bool shown = false;
  Tile goal{0, 0};
  Tile last{0, 0};
};

}  // namespace orv::player
