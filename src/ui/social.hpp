#pragma once
// A social action aimed at another player (an invitation, a duel challenge, a friend request, a
// whisper). The toolkit registers the message; the command window, the fan, the slash commands,
// the player card and the chat send it, and the party, guild, trade, store, friends and chat
// features carry out their own actions.
#include <cstdint>
#include <string>

namespace orv::ui {

// The actions by their numbers on the message; the comment says what each one carries.
enum class SocialAction : std::uint8_t {
  Whisper = 0,       // name: opens the chat line addressed to it
  Trade = 1,         // index
  Party = 2,         // index
  Join = 3,          // name: the party leader's
  Guild = 4,         // index
  Alliance = 5,      // index
  Rival = 6,         // index
  RivalOff = 7,      // index
  Soccer = 8,        // name: the other player's guild
  Friend = 9,        // name
  Follow = 10,       // index
  Buy = 11,          // index and name: the player's personal store
  OpenStore = 12,    // nothing: the hero's own personal store
  StoreTitles = 13,  // flag: the store titles over players shown
  DuelStart = 14,    // index and name
  DuelStop = 15,     // nothing
  Chat = 16,         // nothing: opens the chat window's sheet
  Thread = 17,       // name: opens the whisper thread with that player
};

struct Social {
  SocialAction action = SocialAction::Whisper;
  std::string target;       // the other player's name (for Soccer a guild's)
  std::uint16_t index = 0;  // the other player's network index
  bool flag = false;        // StoreTitles: shown
};

}  // namespace orv::ui
