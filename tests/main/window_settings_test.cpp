// The primary window's settings from the switches.
#include "main/window_settings.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

using orv::startup::WindowSize;

TEST(WindowSize, ParsesWidthXHeightAndFallsBackOnAnythingElse) {
  struct Case {
    std::optional<std::string_view> text;
    WindowSize size;
  };
  // One leading plus is allowed on each number, and 4294967295 is the largest 32-bit value; one
  // more overflows and is refused. A fault in one half discards both: "1280x" gives 1024 x 768,
  // not 1280 x 768.
  const Case cases[] = {
      {"1280x720", {1280, 720}},
      {"+800x+600", {800, 600}},
      {"4294967295x1", {4294967295u, 1}},
      {std::nullopt, {1024, 768}},
      {"1280X720", {1024, 768}},
      {"1280x", {1024, 768}},
      {"x720", {1024, 768}},
      {"800x600x2", {1024, 768}},
      {"-1x600", {1024, 768}},
      {" 800x600", {1024, 768}},
      {"4294967296x600", {1024, 768}},
      {"++800x600", {1024, 768}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(orv::startup::parse_window_size(c.text), c.size) << (c.text ? *c.text : "(unset)");
}

TEST(WindowSize, ApplicationNameOnlyUnderTestSwitchesEvenWhenEmpty) {
  orv::test::ScopedEnv env;
  env.unset("ORV_USER").unset("ORV_OFFSCREEN");
  EXPECT_EQ(orv::startup::application_name(), std::nullopt);
  // Being set is what counts, not the value, so an empty ORV_USER gives the test name too.
  // ORV_OFFSCREEN below does it alone.
  env.set("ORV_USER", "");
  EXPECT_EQ(orv::startup::application_name(), "tarn-test");
  env.unset("ORV_USER").set("ORV_OFFSCREEN", "1");
  EXPECT_EQ(orv::startup::application_name(), "tarn-test");
}

}  // namespace
