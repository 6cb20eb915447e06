// The game texts every test of this binary sees: "N:" and three placeholders for each number, so
// an item's option and luck rows read as themselves and never as an empty gap.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameTextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    orv::item_info::GameTextTable table;
    for (std::uint32_t n = 1; n < 4000; ++n) table[n] = std::to_string(n) + ":%s,%s,%s";
    ASSERT_TRUE(orv::item_info::provide_game_text_table(std::move(table)));
  }
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new GameTextsEnv);

}  // namespace
