// The game texts every test of this binary sees: "N:" and three placeholders for each number,
// so a row shows which text it is and what was filled in; a few keep a wording the rules read.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

class DescTextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    orv::item_info::GameTextTable table;
    for (std::uint32_t n = 1; n < 4000; ++n) table[n] = std::to_string(n) + ":%s,%s,%s";
    table[620] = "Excellent";
    table[627] = "627: 30% of 30%";
    ASSERT_TRUE(orv::item_info::provide_game_text_table(std::move(table)));
    ASSERT_TRUE(orv::item_info::provide_harmony_option_table({}));
  }
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new DescTextsEnv);

}  // namespace
