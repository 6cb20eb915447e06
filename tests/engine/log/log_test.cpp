/*
 * Checks how values are rendered for log lines, how the logger filters by target and passes
 * records to layers, and how a time of day is printed. The logger's settings belong to the whole
 * process, so the test that changes them sets the defaults again at its end.
 */
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DebugForm, RendersValuesAsTheLogLinesShowThem) {
  EXPECT_EQ(engine::debug_form(std::optional<int>(3)), "Some(3)");
  EXPECT_EQ(engine::debug_form(std::optional<int>()), "None");
  EXPECT_EQ(engine::debug_form(std::string("a\"b\n")), "\"a\\\"b\\n\"");
  EXPECT_EQ(engine::debug_form(std::vector<int>{1, 2}), "[1, 2]");
  EXPECT_EQ(engine::debug_form(std::vector<int>{}), "[]");
  EXPECT_EQ(engine::debug_form(std::optional<std::string>("x")), "Some(\"x\")");
  // A whole float keeps its ".0", which tells it apart from an integer.
  EXPECT_EQ(engine::debug_form(1.0f), "1.0");
  EXPECT_EQ(engine::debug_form(0.1f), "0.1");
  EXPECT_EQ(engine::debug_form(std::pair<int, bool>(4, true)), "(4, true)");
}

TEST(Log, FilterByTargetPrefixAndLayersSeeRecords) {
  // The bare "warn" is the level for targets without an entry of their own; orv_client::net is
  // opened down to debug.
  engine::log::init({.filter = "warn,orv_client::net=debug", .to_stderr = false});
  EXPECT_TRUE(engine::log::enabled(engine::log::Level::debug, "orv_client::net"));
  EXPECT_FALSE(engine::log::enabled(engine::log::Level::info, "orv_client::hud"));
  EXPECT_TRUE(engine::log::enabled(engine::log::Level::warn, "orv_client::hud"));

  std::vector<std::string> seen;
  // The layer holds a reference to the local vector, so it must be removed before that vector goes
  // out of scope.
  int id = engine::log::add_layer([&](const engine::log::Record& r) {
    seen.push_back(std::string(r.target) + " " + std::string(r.message));
  });
  ORV_LOG(debug, "orv_client::net", "net: {} bytes", 12);
  ORV_LOG(info, "orv_client::hud", "hud: hidden");
  engine::log::remove_layer(id);
  // A warning passes the filter, so only the removed layer explains its absence.
  ORV_LOG(warn, "orv_client::hud", "hud: after removal");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "orv_client::net net: 12 bytes");
  engine::log::init({});
}

TEST(Log, UtcTimeOfDay) {
  EXPECT_EQ(engine::log::utc_time_of_day(0), "00:00:00.000");
  // The three whole days drop out. The rest, 3,723,004 ms, is 3,600,000 + 120,000 + 3,000 + 4: one
  // hour, two minutes, three seconds and 4 ms.
  EXPECT_EQ(engine::log::utc_time_of_day(86'400'000LL * 3 + 3'723'004), "01:02:03.004");
}

}  // namespace
