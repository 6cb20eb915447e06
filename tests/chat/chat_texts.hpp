#pragma once
// The numbered game texts the chat's tests read, one table for the whole test program (the game's
// own table is not available; the wording here is the tests' own).
#include "item_info/game_text.hpp"

namespace chat_test {

inline void provide_chat_texts() {
  orv::item_info::provide_game_text_table({
      {224, "Party"},          {918, "(away)"},         {483, "[%s]"},
      {755, "Filter on"},      {756, "Filter off"},     {267, "Whispers off"},
      {268, "Whispers on"},    {1150, "Not here"},      {476, "%s is invited"},
      {477, "%s is asked"},    {478, "Trade at 6"},     {257, "Not the leader"},
      {255, "In a guild"},     {1355, "No guild"},      {2704, "Duel at %d"},
      {1123, "Store at %d"},   {1121, "A window is open"}, {261, "No mount there"},
      {263, "Fly there"},      {253, "Level %d needed"}, {423, "Not enough pelk"},
      {270, "hello"},          {1681, "Normal chat"},   {752, "Box opacity"},
  });
}

// Provided as the program starts: the table can be set only before its first read, so a suite that
// read a text first left the built-in table to the suites run after it in the same process.
inline const bool kChatTextsProvided = (provide_chat_texts(), true);

}  // namespace chat_test
