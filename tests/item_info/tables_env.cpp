// Installs the process-wide tables before any test looks one up.
#include "item_info/game_text.hpp"
#include "item_info/set_options.hpp"
#include "item_info/skill_names.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

namespace {

class TablesEnv : public testing::Environment {
 public:
  // Each install must be accepted: skill_names_test.cpp shows that later provide calls for the
  // skill lists return false.
  void SetUp() override {
    using namespace orv::item_info;
    ASSERT_TRUE(provide_game_text_table(test::fixture_texts()));
    ASSERT_TRUE(provide_skill_names({" Poison ", "", "Meteorite"}));
    ASSERT_TRUE(provide_skill_name_table({"Poison", "", "Meteorite"}));
    ASSERT_TRUE(provide_harmony_option_table({}));
  }
};

// GoogleTest owns the environment and deletes it; the variable exists so that registration happens
// during static initialisation.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new TablesEnv);

}  // namespace
