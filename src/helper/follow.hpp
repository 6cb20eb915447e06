#pragma once
// Following the party leader: the state after one tick, from where the leader was seen or is
// known by the party list. The tick glue (sight, list requests, notices, the walk) is in tick.cpp.
#include "helper_core/helper.hpp"

#include <cstdint>
#include <optional>

namespace orv::helper {

// Why following ended this tick (None: it did not end).
enum class FollowEnd : std::uint8_t { None, Teleported, Died, Gone, NotWanted };

struct FollowInput {
  bool wanted = false;          // `follow` on and a leader exists
  std::optional<Tile> seen;     // the leader's actor in sight and alive
  bool seen_dead = false;       // the leader's actor in sight, dead
  std::optional<Tile> known;    // the tile to follow: seen, last known or from the party list
  Tile hero{0, 0};
  Tile home{0, 0};
  std::int32_t reach = 0;       // the hunting radius + 1
};

struct FollowUpdate {
  FollowState state;
  bool must_walk = false;
  bool started = false;
  FollowEnd ended = FollowEnd::None;
};

FollowUpdate update_follow(const FollowInput& in, const FollowState& old);

}  // namespace orv::helper
