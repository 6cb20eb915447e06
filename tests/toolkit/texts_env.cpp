// The game texts every test of this binary sees.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

namespace {

class TextsEnv : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(orv::item_info::provide_game_text_table({
        {159, "Options"},     {1089, "Set"},          {160, "Item help"},  {161, "Lv"},         {162, "Damage"},
        {163, "Wizardry"},    {164, "Defence"},       {165, "Rate"},       {166, "Str"},         {167, "Agi"},
        {168, "Ene"},         {169, "Vit"},           {1239, "Rise"},      {1738, "Cmd"},        {1931, " Level "},
        {120, "Keys"},        {140, "Chat commands"}, {1002, "Close map"}, {2694, "Duel over"},
        {2695, "%s won%n %x"}, {2696, "%d%s lost %"}, {61, "Can be equipped by %s"}, {20, "Kaelith"},
        {954, "Strength +%d"}, {955, "Agility +%d"}, {943, "Trade"},
    }));
  }
};

const auto* const kEnv = testing::AddGlobalTestEnvironment(new TextsEnv);

}  // namespace
