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

}  // namespace orv::actors::testing_texts
