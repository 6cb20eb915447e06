#pragma once
// The gather wave: with an area skill as the basic skill the helper walks out to the loosest
// group in the hunting circle, brings the monsters that turn to it home, holds there while the
// stack grows and casts the area skill on it. It names the monster to fight or asks for a walk;
// the tick carries the walk out.
#include "helper/tick_view.hpp"
#include "helper_core/helper.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace orv::helper {

inline constexpr std::int32_t kGatherIdle = 0, kGatherPull = 1, kGatherBack = 2, kGatherHold = 3;

// What the wave's next state depends on this tick.
struct GatherFacts {
  bool danger = false;    // life below 40 %
  bool special = false;   // a golden of ours, or a boss or event monster near or on us
  bool low_life = false;  // at or below the potion line + 20 %
  bool turned = false;    // a monster came closer lately, or one in the circle hits us
  bool at_home = false;
  bool walk_out_empty = true;
  bool near_pull = false;  // less than 4 tiles from the pull target
  std::size_t stack = 0, loose = 0, target = 2;
};

// Actions: 0 the fight chooses, 1 walk out, 2 walk home, 3 fight a stacked or near one, 4 cast on
// the stack.
struct GatherNext {
  std::int32_t state = kGatherIdle;
  float since = 0.0f;
  std::uint8_t action = 0;
  friend bool operator==(const GatherNext&, const GatherNext&) = default;
};
GatherNext next_gather_state(std::int32_t state, float since, float now, const GatherFacts& facts);

// The stack the wave waits for: the smaller of what stands and is loose and the setting, at least 2.
std::size_t gather_stack_target(std::size_t stack, std::size_t loose, std::uint8_t setting);

struct GatherOutcome {
  std::uint8_t action = 0;
  std::optional<std::size_t> named;  // an index into the view's actors (actions 3 and 4)
  std::deque<player::Tile> walk;     // action 1: the walk out
  bool fresh = false;                // the state changed this tick
};

// One tick of the wave over the hunting circle's list (`circle`, nearest first). Updates the
// wave's state, its turn scan and its snapshot in `helper`.
GatherOutcome gather_wave(Helper& helper, const Setup& setup, const TickView& view, const std::vector<std::size_t>& circle,
                          bool hero_has_path);

}  // namespace orv::helper
