// The game texts every test of this binary sees.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

namespace {

class WindowTextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(orv::item_info::provide_game_text_table({
        {159, "Options"},
        {86, "Triple Shot skill (Mana: %d)"},
        {238, "Repair cost: %d pelk"},
        {1089, "Set"},
        {593, "Take the items out of the machine first"},
        {954, "Strength +%d"},
        {955, "Agility +%d"},
    }));
  }
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new WindowTextsEnv);

}  // namespace
