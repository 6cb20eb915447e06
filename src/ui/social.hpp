#pragma once
// A social action aimed at another player (an invitation, a duel challenge, a friend request).
// The toolkit registers the message; the command window, the player card and the chat send it,
// the party, guild, trade, store, friends and chat modules carry out their own actions.
#include <cstdint>
#include <string>

namespace orv::ui {

// The actions by their numbers on the message.
enum class SocialAction : std::uint8_t {
  Whisper = 0,      // name
  Trade = 1,        // index
  Party = 2,        // index
  Join = 3,         // name: the party leader's
  Guild = 4,        // index
  Alliance = 5,     // index
  Rival = 6,        // index
  RivalOff = 7,     // index
  Soccer = 8,       // name: the other player's guild
  Friend = 9,       // name
  Follow = 10,      // index
  Buy = 11,         // index and name
  OpenStore = 12,   // nothing
  StoreTitles = 13, // flag: shown
  DuelStart = 14,   // index and name
  DuelStop = 15,    // nothing
  Chat = 16,        // nothing
  Thread = 17,      // name
};

struct Social {
  std::uint8_t action = 0;  // a SocialAction
  std::string target;       // the other player's name (for Soccer a guild's)
  std::uint16_t index = 0;  // the other player's network index
  std::uint8_t flag = 0;

  SocialAction kind() const { return static_cast<SocialAction>(action); }
};

}  // namespace orv::ui
