#pragma once
// A social action aimed at another player (an invitation, a duel challenge, a friend request).
// The toolkit registers the message; the party, guild and player-card modules send and read it.
#include <cstdint>
#include <string>

namespace orv::ui {

struct Social {
  std::uint8_t action = 0;  // which action; the owning modules number them
  std::string target;       // the other player's name
};

}  // namespace orv::ui
