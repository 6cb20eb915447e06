// The game texts every test of this binary sees (the real ones are game data).
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

namespace {

class HudTextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(orv::item_info::provide_game_text_table({
        {224, "Pelk"}, {918, "looted"}, {486, "You gained %d experience."}, {760, "Fenrir Pup"}, {761, "Ember Sprite"},
    }));
  }
};

const auto* const kHudTextsEnv = testing::AddGlobalTestEnvironment(new HudTextsEnv);

}  // namespace
