/*
 * Checks how the safe-area insets, keyboard height, split column and portrait layout are parsed,
 * stored and combined into the insets the interface uses. The setters write process-wide state, so
 * the fixture resets it before and after each test, and a test sets just the values it needs. Text
 * from the environment passes through the parsers into that same state. Log lines are gathered by
 * a temporary layer on the logger.
 */
#include "safe/safe_area.hpp"

#include "engine/log/log.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orv::safe::Insets;

// Puts the process-wide state back after each test.
class SafeArea : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    orv::safe::set_insets({});
    orv::safe::set_keyboard_height(0);
    orv::safe::set_split_column_width(0);
    orv::safe::set_portrait_layout(false);
  }
  // Collects the messages of one log target while the action runs. The layer writes to a local
  // vector by reference, so it has to be removed before the function returns.
  std::vector<std::string> logged_while(const auto& action) {
    std::vector<std::string> lines;
    int id = engine::log::add_layer([&](const engine::log::Record& r) {
      if (r.target == "orv_client::safe") lines.emplace_back(r.message);
    });
    action();
    engine::log::remove_layer(id);
    return lines;
  }
  orv::test::ScopedEnv env;
};

TEST_F(SafeArea, ParsesFourNumbersSkippingWords) {
  EXPECT_EQ(orv::safe::parse_safe_insets("0, 44, 0, 34"), (Insets{0, 44, 0, 34}));
  // Words are dropped before the numbers are counted: this text leaves exactly four, while "1,2,3"
  // leaves three and gives nothing.
  EXPECT_EQ(orv::safe::parse_safe_insets("10,x,20,30,40"), (Insets{10, 20, 30, 40}));
  EXPECT_EQ(orv::safe::parse_safe_insets("1,2,3"), std::nullopt);
  EXPECT_EQ(orv::safe::parse_safe_insets("a,b,c,d"), std::nullopt);
  EXPECT_EQ(orv::safe::parse_keyboard_height(" 260 "), 260.f);
  EXPECT_EQ(orv::safe::parse_keyboard_height("tall"), std::nullopt);
}

TEST_F(SafeArea, EnvironmentSetsInsetsAndKeyboardAndLogsTheInsets) {
  env.set("ORV_SAFE", "0, 44, 0, 34").set("ORV_KEYBOARD", " 260 ");
  auto lines = logged_while([] { orv::safe::apply_safe_env(); });
  // The whole list is compared, so this also shows that setting the keyboard height logs nothing
  // under this target.
  EXPECT_EQ(lines, std::vector<std::string>{"safe: [0.0, 44.0, 0.0, 34.0] from ORV_SAFE"});
  EXPECT_EQ(orv::safe::safe_insets(), (Insets{0, 44, 0, 34}));
  EXPECT_EQ(orv::safe::keyboard_height(), 260.f);

  // Clears the insets and the 260 set above, so the zeros expected below cannot be confused with
  // them.
  reset();
  env.set("ORV_SAFE", "1,2,3").set("ORV_KEYBOARD", "tall");
  EXPECT_TRUE(logged_while([] { orv::safe::apply_safe_env(); }).empty());
  EXPECT_EQ(orv::safe::raw_insets(), Insets{});
  EXPECT_EQ(orv::safe::keyboard_height(), 0.f);
}

TEST_F(SafeArea, BothSidesTakeTheLargerInsetAndTheRightTheSplitColumn) {
  orv::safe::set_insets({12, 5, 4, 7});
  EXPECT_EQ(orv::safe::safe_insets(), (Insets{12, 5, 12, 7}));
  orv::safe::set_split_column_width(300);
  // The column is added after the sides are evened out: max(12, 4) + 300 = 312 on the right, while
  // the left stays 12.
  EXPECT_EQ(orv::safe::safe_insets(), (Insets{12, 5, 312, 7}));
  orv::safe::set_portrait_layout(true);
  // Portrait gives zero on every side even though the insets and the column are still set.
  EXPECT_EQ(orv::safe::safe_insets(), Insets{});
  // A comparison with NaN is false, so a plain maximum depends on the order of its arguments. Both
  // orders are tried, and the real number has to win each time.
  EXPECT_EQ(orv::safe::safe_insets_of({NAN, 0, 3, 0}, 0, false).left, 3.f);
  EXPECT_EQ(orv::safe::safe_insets_of({3, 0, NAN, 0}, 0, false).right, 3.f);
}

TEST_F(SafeArea, SplitColumnIgnoresChangesOfHalfAUnitOrLess) {
  orv::safe::set_split_column_width(300);
  // 300.4 is 0.4 away from 300, so it is neither stored nor logged; 301 is a whole unit away and
  // is both.
  EXPECT_TRUE(logged_while([] { orv::safe::set_split_column_width(300.4f); }).empty());
  EXPECT_EQ(orv::safe::split_column_width(), 300.f);
  EXPECT_EQ(logged_while([] { orv::safe::set_split_column_width(301); }),
            std::vector<std::string>{"safe: split column 301 wide"});
  EXPECT_EQ(orv::safe::split_column_width(), 301.f);
}

}  // namespace
