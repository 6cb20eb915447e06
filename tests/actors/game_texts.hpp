#pragma once
// The guild words the tests expect, given as the process's game-text table (first caller wins).
#include "item_info/game_text.hpp"

namespace orv::actors::testing_texts {

inline void provide() {
  item_info::provide_game_text_table({{1295, "Ally"},
                                      {1296, "Alliance Master"},
                                      {1297, "Rival"},
                                      {1298, "Rival Master"},
                                      {1300, "Master"},
                                      {1301, "Assistant"},
                                      {1302, "Battle Master"},
                                      {1330, "Member"}});
}

// Provided as the program starts: the table can be set only before its first read, and other
// suites of this program read game texts (an NPC's speech), which would leave the built-in table
// to the suites run after them in the same process.
inline const bool kProvided = (provide(), true);

}  // namespace orv::actors::testing_texts
