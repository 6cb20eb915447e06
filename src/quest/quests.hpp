#pragma once
// The client's mirror of the hero's quests: the states and kill counts the server sends, and the
// state of the quest NPC window and the quest window. It lives for the whole program; the server's
// packets overwrite what they carry.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orv::quest {

// Quest states: 0 undefined, 1 active, 2 complete, 3 inactive.
inline constexpr std::uint8_t kActive = 1;
inline constexpr std::uint8_t kComplete = 2;

struct Quests {
  std::optional<std::uint8_t> pending_answer;  // 1-based, from a digit key
  std::vector<std::uint8_t> states;            // per quest number
  std::vector<std::pair<std::uint32_t, std::uint32_t>> kills;  // (monster class, kills)
  std::optional<std::int16_t> dialog;  // the quest NPC window's page; none: not chosen yet
  bool npc_window_open = false;        // the pane "quest npc" is up for the open NPC talk
  std::uint8_t npc_quest = 0;          // the quest the NPC window shows
  bool quest_window_shown = false;     // the quest window was open at the last look
  bool refused = false;                // the NPC said it has no quest for the hero
  std::uint8_t tab = 0;                // the quest window's tab
  std::uint8_t highest_quest = 0;      // the highest quest a window or result packet named
  friend bool operator==(const Quests&, const Quests&) = default;
};

}  // namespace orv::quest
