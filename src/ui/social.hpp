#pragma once
// A social action aimed at another player (an invitation, a duel challenge, a whisper). The
// toolkit registers the message; the chat, the command window and the player cards send it, and
// the party, guild, trade, store, friends and chat features carry it out.
#include <cstdint>
#include <string>

namespace orv::ui {

enum class SocialAction : std::uint8_t {
  Whisper,      // open the chat line addressed to `target`
  Chat,         // open the chat window's sheet
  Thread,       // open the whisper thread with `target`
  Trade,        // index
  Party,        // index
  Guild,        // index
  Alliance,     // index
  Rival,        // index
  RivalOff,     // index
  DuelStart,    // index and name
  DuelStop,
  Buy,          // index and name: the player's personal store
  OpenStore,    // the hero's own personal store
  StoreTitles,  // `on`: show the store titles over players
};

struct Social {
  SocialAction action = SocialAction::Whisper;
  std::string target;       // the other player's name, where the action names one
  std::uint16_t index = 0;  // the other player's network index, where the action needs one
  bool on = false;          // StoreTitles
};

}  // namespace orv::ui
