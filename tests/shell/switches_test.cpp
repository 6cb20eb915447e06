/*
 * Checks the switch helpers at two levels: presence and text are read from the real process
 * environment, changed through ScopedEnv, while the value parsers take their text directly and
 * need no environment. Some parsers refuse bad text with nullopt; others fall back to a default
 * value, so their caller cannot tell bad text from none.
 */
#include "shell/switches.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace orv::shell;

TEST(Switches, PresenceCountsEvenWhenEmptyAndTextMustBeUtf8) {
  orv::test::ScopedEnv env;
  env.set("ORV_TEST_SWITCH", "");
  EXPECT_TRUE(switch_present("ORV_TEST_SWITCH"));
  EXPECT_EQ(env_text("ORV_TEST_SWITCH"), "");
  // A lone E9 byte is Latin-1 for é; in UTF-8 it opens a longer sequence that never comes, so the
  // text is refused.
  env.set("ORV_TEST_SWITCH", "caf\xe9");
  EXPECT_EQ(env_text("ORV_TEST_SWITCH"), std::nullopt);
  env.unset("ORV_TEST_SWITCH");
  EXPECT_FALSE(switch_present("ORV_TEST_SWITCH"));
}

TEST(Switches, ValueParsers) {
  EXPECT_EQ(parse_mana_at("7"), 7);
  EXPECT_EQ(parse_mana_at("+12"), 10);
  EXPECT_EQ(parse_mana_at("255"), 10);
  // 255 is capped at 10 but 300 is refused: the cap does not rescue a number too large for a byte.
  for (std::string_view bad : {"300", "-1", "+", "", "5 "}) EXPECT_EQ(parse_mana_at(bad), std::nullopt) << bad;
  EXPECT_EQ(parse_mana_at(std::nullopt), std::nullopt);

  EXPECT_EQ(parse_windows_style("original"), 0);
  EXPECT_EQ(parse_windows_style("optimized"), 1);
  EXPECT_EQ(parse_windows_style("Original"), 2);
  EXPECT_EQ(parse_windows_style("Optimized"), 2);
  EXPECT_EQ(parse_windows_style(std::nullopt), 2);

  // The combat's stall window (from, until) and stuck-action hook, and the water clock read these.
  using Pair = std::pair<float, float>;
  EXPECT_EQ(parse_stall("12.5,-3"), (Pair{12.5f, -3.f}));
  EXPECT_EQ(parse_stall(" 12.5 ,  3 "), (Pair{12.5f, 3.f}));
  EXPECT_EQ(parse_stall(" 10 , 20 \n"), (Pair{10.f, 20.f}));
  EXPECT_EQ(parse_stall("0,inf"), (Pair{0.f, std::numeric_limits<float>::infinity()}));
  // In "1,2,3" the second side "2,3" is no number.
  for (std::string_view bad : {"12.5", "1,2,3", "x,1", "10,", ",", ""}) EXPECT_EQ(parse_stall(bad), std::nullopt) << bad;

  EXPECT_EQ(parse_stuck_fake("1.5"), 1.5f);
  EXPECT_EQ(parse_stuck_fake(" 1.5"), std::nullopt);  // read as it is, untrimmed
  EXPECT_EQ(parse_stuck_fake(""), std::nullopt);
  EXPECT_EQ(parse_water_at("abc"), 0.0);
  EXPECT_EQ(parse_water_at("-12.25"), -12.25);
  EXPECT_EQ(parse_water_at(std::nullopt), 0.0);
  // An empty stage counts as none given.
  EXPECT_EQ(parse_stage(""), std::nullopt);
  EXPECT_EQ(parse_stage("beta"), "beta");
}

}  // namespace
