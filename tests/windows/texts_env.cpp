// The game texts every test of this binary sees.
#include "item_info/game_text.hpp"

#include <gtest/gtest.h>

namespace {

// Fills the game text table once, before the first test runs, so that the tests can compare
// against fixed labels and notices such as "Not that much" or "Level %d". A test that expects
// another text needs its number added here.
class WindowTextsEnv : public testing::Environment {
 public:
  // A fatal failure here keeps googletest from running the tests at all, so none runs on a missing
  // table.
  void SetUp() override {
    ASSERT_TRUE(orv::item_info::provide_game_text_table({
        {159, "Options"},
        {86, "Triple Shot skill (Mana: %d)"},
        {238, "Repair cost: %d pelk"},
        {1089, "Set"},
        {593, "Take the items out of the machine first"},
        {954, "Strength +%d"},
        {955, "Agility +%d"},
        // The item clicks' notices and questions.
        {269, "Too valuable to drop"},
        {536, "Sell it?"},
        {537, "It is worth a lot."},
        {538, "Really?"},
        {668, "Shops do not buy this"},
        {749, "Fruits from level 10"},
        {1865, "Repair the wolf?"},
        {1905, "A fruit for class 5"},
        {2211, "No harmony sales"},
        {2217, "Harmony items stay"},
        {3148, "Too much pelk"},
        // The panels' labels.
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

// Registered while statics are initialised, before the tests start; googletest owns the object and
// deletes it.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new WindowTextsEnv);

}  // namespace
