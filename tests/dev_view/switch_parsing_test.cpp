// How the viewer and screenshot switches read their values.
#include "dev_view/figure_viewer.hpp"
#include "dev_view/model_viewer.hpp"
#include "dev_view/shots.hpp"
#include "dev_view/switches.hpp"
#include "dev_view/upkeep.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace orv::dev {
namespace {

// The blank piece is gone before the entries are numbered, so two figures share the row. At a
// spacing of 220 they stand centred about 0, at -110 and 110.
TEST(MonsterEntries, BlanksDropBeforeCountingAndPlacesFollowTheEntry) {
  const auto entries = parse_monster_entries("7, ,12");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(figure_place(entries[0], 0, 2, false, 220.0f), glm::vec2(-110.0f, 0.0f));
  EXPECT_EQ(figure_place(entries[1], 1, 2, false, 220.0f), glm::vec2(110.0f, 0.0f));
  EXPECT_EQ(figure_place(entries[1], 1, 2, true, 220.0f), glm::vec2(8000.0f, 0.0f)) << "grid cells stand apart";

  struct Case {
    const char* text;
    std::optional<std::uint16_t> number;
    std::optional<glm::vec2> at;
  };
  // The number and the place are read independently, so a bad number still leaves an entry with
  // its place. A single coordinate is x, with y at 0.
  const Case cases[] = {
      {"5@100", 5, glm::vec2(100.0f, 0.0f)},
      {"5@a:7", 5, glm::vec2(7.0f, 0.0f)},  // the piece that is no number is skipped
      {"+730", 730, std::nullopt},
      {"x5@1:2", std::nullopt, glm::vec2(1.0f, 2.0f)},
      {"70000", std::nullopt, std::nullopt},  // beyond 16 bits
  };
  for (const Case& c : cases) {
    const auto e = parse_monster_entries(c.text);
    ASSERT_EQ(e.size(), 1u) << c.text;
    EXPECT_EQ(e[0].number, c.number) << c.text;
    EXPECT_EQ(e[0].at, c.at) << c.text;
  }
  EXPECT_TRUE(parse_monster_entries("").empty());
}

TEST(ViewSwitches, ChromaSeedAndGridCells) {
  const glm::vec3 magenta(1.0f, 0.0f, 1.0f);
  // Exactly three readable numbers are needed; anything else gives magenta as a whole, never a mix
  // of given and default channels.
  EXPECT_EQ(parse_chroma(" 0.5, 1 ,0"), glm::vec3(0.5f, 1.0f, 0.0f));
  EXPECT_EQ(parse_chroma("0,1"), magenta);
  EXPECT_EQ(parse_chroma("0,x,1"), magenta);
  EXPECT_EQ(parse_chroma(std::nullopt), magenta);

  // The seed is rounded, not cut, and held between 1 and the largest 32-bit value: 10.7 gives 11,
  // -3 gives 1, and 5e9 gives 4294967295.
  EXPECT_EQ(view_seed(std::nullopt), 1u);
  EXPECT_EQ(view_seed(10.7f), 11u);
  EXPECT_EQ(view_seed(-3.0f), 1u);
  EXPECT_EQ(view_seed(5e9f), 4294967295u);

  // Three figures in two columns need two rows; 321 / 2 drops the odd pixel and gives 160.
  const GridCell cell = grid_cell(3, 2, 321, 480);
  EXPECT_EQ(cell.rows, 2u);
  EXPECT_EQ(cell.width, 160u);
  EXPECT_EQ(cell.height, 240u);
  EXPECT_NEAR(cell.framing_angle, std::atan(160.0f / 240.0f * 0.27263132f), 1e-6f);
  // The width-to-height ratio of 40 counts as 1 here, so the angle is atan(0.27263132).
  EXPECT_NEAR(grid_cell(1, 1, 4000, 100).framing_angle, 0.26616272f, 1e-7f) << "a wide cell frames no wider";
  FramingRecord small{{}, glm::vec3(-1.0f), glm::vec3(1.0f)};
  // The box's half diagonal is about 1.73, below the floor of 10, so the distance is 10 /
  // sin(0.25) * 1.1, about 44.5.
  EXPECT_NEAR(framing_distance(small, 0.25f), 10.0f / std::sin(0.25f) * 1.1f, 1e-3f) << "tiny boxes frame as 10 units";
}

TEST(ModelViewSwitches, NumberListsSplitAtCommasAndColons) {
  EXPECT_EQ(view_floats("2:7.5"), (std::vector<float>{2.0f, 7.5f}));
  EXPECT_EQ(view_floats(" 0, 0 ,1"), (std::vector<float>{0.0f, 0.0f, 1.0f}));
  // Skipped pieces leave no gap: the 1 becomes the first number although it was written second.
  EXPECT_EQ(view_floats("a:1,,b"), (std::vector<float>{1.0f}));
  EXPECT_TRUE(view_floats("x").empty());
  EXPECT_EQ(cut_u32(view_floats("-3")[0]), 0u) << "a negative action is action 0";
}

TEST(ShotSwitches, NamesCountsOffsetsAndPoses) {
  // A single picture keeps the name as given; with several, each gets its number and the extension
  // becomes .png.
  EXPECT_EQ(timed_shot_path("out/a.jpg", 1, 1), "out/a.jpg");
  EXPECT_EQ(timed_shot_path("out/a.jpg", 3, 3), "out/a-3.png");
  EXPECT_EQ(flight_shot_path("out/a.jpg", 2, 1), "out/a-2-1.png");

  // Counts are cut, not rounded, and negative ones become 0, which means no picture. Text that is
  // no number means one picture.
  EXPECT_EQ(timed_shot_count("2.7"), 2u);
  EXPECT_EQ(timed_shot_count("0"), 0u);
  EXPECT_EQ(timed_shot_count("-4"), 0u);
  EXPECT_EQ(timed_shot_count("/tmp/shots"), 1u) << "a folder is no count";
  EXPECT_EQ(timed_shot_count(std::nullopt), 1u);

  EXPECT_EQ(flight_offsets(" 0.5, x,2 ,"), (std::vector<float>{0.5f, 2.0f}));

  EXPECT_EQ(parse_pose("3:0.5"), (std::pair<std::uint64_t, float>{3, 0.5f}));
  EXPECT_EQ(parse_pose("3"), std::nullopt);
  EXPECT_EQ(parse_pose("3:x"), std::nullopt);
  EXPECT_EQ(parse_pose(" 3:1"), std::nullopt) << "numbers are read untrimmed";
}

// Every switch reads its floats by the one rule of the developer switches: decimal or exponent
// notation only, so "inf", "nan" and values beyond a 32-bit float are no numbers.
TEST(ViewSwitches, FloatsAreFiniteDecimalsOnly) {
  // 1e39 is well formed but exceeds the largest 32-bit float, about 3.4e38.
  for (const char* bad : {"inf", "-Infinity", "nan", "1e39"}) {
    const std::string b = bad;
    // The bad number sits among good ones to show what each reader does with it: lists skip it and
    // keep the rest, while the colour, the count and the pose fall back or refuse as a whole.
    EXPECT_EQ(view_floats("1," + b + ":2"), (std::vector<float>{1.0f, 2.0f})) << bad;
    EXPECT_EQ(parse_chroma(b + ",0,1"), glm::vec3(1.0f, 0.0f, 1.0f)) << bad;
    EXPECT_EQ(flight_offsets(b + ", 1"), (std::vector<float>{1.0f})) << bad;
    EXPECT_EQ(timed_shot_count(b), 1u) << bad;
    EXPECT_EQ(parse_pose("3:" + b), std::nullopt) << bad;
    EXPECT_EQ(parse_monster_entries("5@" + b + ":7")[0].at, glm::vec2(7.0f, 0.0f)) << bad;
    ::setenv("ORV_VIEW_ZOOM", bad, 1);
    EXPECT_EQ(float_of("ORV_VIEW_ZOOM"), std::nullopt) << bad;
  }
  ::unsetenv("ORV_VIEW_ZOOM");
  // Exponent notation is accepted for counts, and a large count is not capped.
  EXPECT_EQ(timed_shot_count("1e9"), 1000000000u);
}

}  // namespace
}  // namespace orv::dev
