/*
 * Checks the parsers that turn switch text into numbers, tiles, timed spots and clock steps, and
 * the choice of the screenshot folder from the environment. Tables and lists feed in the inputs,
 * with an empty optional standing for refused text, and the input is streamed into the failure
 * message so that a failing row can be told apart. The parsers get their text as arguments; only
 * the folder test touches the process environment, and it clears both variables when it is done.
 */
#include "dev_core/switches.hpp"
#include "dev_core/tile_spec.hpp"
#include "dev_core/time_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

namespace {

using orv::dev::TileSpot;

TEST(DevSwitches, SignedNumbersAreStrictAndFitThirtyTwoBits) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  } cases[] = {{"12", 12},       {"+7", 7},          {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
               {"2147483648", {}}, {"-2147483649", {}}, {"", {}},                  {"-", {}},
               {"+-1", {}},      {" 1", {}},         {"1 ", {}},                 {"1.0", {}}};
  for (const Case& c : cases) EXPECT_EQ(orv::dev::parse_i32(c.text), c.value) << c.text;
}

TEST(DevSwitches, FloatsRefuseWhatIsNoFiniteNumber) {
  EXPECT_EQ(orv::dev::parse_f32("2.5"), 2.5f);
  EXPECT_EQ(orv::dev::parse_f32("1e2"), 100.0f);
  for (std::string_view bad : {"nan", "inf", "-inf", "1e400", " 1", "1,5", ""})
    EXPECT_FALSE(orv::dev::parse_f32(bad)) << bad;
}

// The current map is 3. A numeric prefix must match it, so 7: is refused, while a prefix that is
// empty or no number leaves the spot open to this map too.
TEST(DevSwitches, TileSpecsBelongToTheirMap) {
  struct Case {
    std::string_view text;
    std::optional<TileSpot> spot;
  } cases[] = {{"7:120,130", {}},           {"3:120,130", TileSpot{120, 130}}, {"x:120,130", TileSpot{120, 130}},
               {":5,6", TileSpot{5, 6}},    {"120,130", TileSpot{120, 130}},   {"120, 130", {}},
               {"-4,+9", TileSpot{-4, 9}},  {"120", {}},                       {"3:4:5,6", {}}};
  for (const Case& c : cases) EXPECT_EQ(orv::dev::parse_tile_spec(c.text, 3), c.spot) << c.text;
}

TEST(DevSwitches, TimedSpotsTakeTheLastEntryDue) {
  // The last entry has a word for its time. Were that read as 0, the query at 4.9 would return (2,
  // 2) instead of nothing.
  const std::string_view list = " 5 0:100,100 ;30 0:150,150;junk;9 1:1,1;x 0:2,2";
  EXPECT_EQ(orv::dev::timed_spot(list, 0, 4.9f), std::nullopt);
  EXPECT_EQ(orv::dev::timed_spot(list, 0, 5.0f), (TileSpot{100, 100}));
  EXPECT_EQ(orv::dev::timed_spot(list, 0, 29.0f), (TileSpot{100, 100})) << "the other map's entry is ignored";
  EXPECT_EQ(orv::dev::timed_spot(list, 0, 30.0f), (TileSpot{150, 150}));
}

// A step of 0 stops the clocks (nothing timed happens); one that is no usable number, or outside
// 0..60000 ms, leaves them on real time.
TEST(DevSwitches, TimeStepIsMillisecondsOrNothing) {
  EXPECT_EQ(orv::dev::parse_time_step("50"), 0.05);
  // The result is rounded to whole nanoseconds: 16.6666666666 ms becomes 0.016666667 s, and the
  // 0.0000001 ms below, a tenth of a nanosecond, becomes 0.
  EXPECT_DOUBLE_EQ(*orv::dev::parse_time_step("16.6666666666"), 0.016666667);
  EXPECT_EQ(orv::dev::parse_time_step("0.000001"), 1e-9) << "one nanosecond still moves";
  for (std::string_view still : {"0", "-0", "0.0000001"}) {
    const auto step = orv::dev::parse_time_step(still);
    ASSERT_TRUE(step) << still;
    EXPECT_EQ(*step, 0.0) << still;
    // -0.0 compares equal to 0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(*step)) << still;
  }
  for (std::string_view bad : {"nan", "NaN", "inf", "1e400", "-5", "-0.0000001", "60001", "50ms", " 50", ""})
    EXPECT_FALSE(orv::dev::parse_time_step(bad)) << bad;
}

TEST(DevSwitches, ShotsNameTheLoginsFolderOnlyWithoutTimedShots) {
  struct Case {
    const char* shot;
    const char* shots;
    std::optional<std::string> folder;
  } cases[] = {{nullptr, "out/pics", "out/pics"}, {nullptr, "", {}}, {nullptr, nullptr, {}}, {"a.png", "out/pics", {}}};
  for (const Case& c : cases) {
    // A null pointer unsets the variable, which keeps "unset" and "set but empty" apart as two
    // cases.
    for (auto [name, value] : {std::pair{"ORV_SHOT", c.shot}, std::pair{"ORV_SHOTS", c.shots}})
      value ? ::setenv(name, value, 1) : ::unsetenv(name);
    EXPECT_EQ(orv::dev::shots_folder(), c.folder) << (c.shot ? c.shot : "-") << " " << (c.shots ? c.shots : "-");
  }
  ::unsetenv("ORV_SHOT");
  ::unsetenv("ORV_SHOTS");
}

}  // namespace
