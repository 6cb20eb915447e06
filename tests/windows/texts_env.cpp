// The game texts every test of this binary sees.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

namespace {

class WindowTextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(orv::item_info::provide_game_text_table({
        {159, "Options"},
        {1089, "Set"},
        {593, "Take the items out of the machine first"},
        {954, "Strength +%d"},
        {955, "Agility +%d"},
        {166, " Strength "},
        {200, "Level %d"},
        {201, "Exp %u of %u"},
        {209, "Defense %d"},
        {217, "Points %d"},
        {230, "Shop"},
        {234, "Vault"},
        {240, "open"},
        {241, "locked"},
        {266, "Fee"},
        {423, "Not that much"},
        {989, "Set"},
        {1623, "Tax %d%%"},
    }));
  }
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new WindowTextsEnv);

}  // namespace
