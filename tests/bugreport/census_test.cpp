// The census line: its fields in order, the numbers rounded, the step statistics when known.
#include "bugreport/census.hpp"
#include "player_core/step_ring.hpp"
#include "shell/build_identity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

TEST(Census, LineFieldsAndStepStatistics) {
  using namespace orv::bugreport;
  CensusFacts f;
  f.width = 1280;
  f.height = 720;
  // 1.25 lies exactly between two one-decimal values and is printed as 1.2, while 59.5 becomes 60.
  f.scale = 1.25f;
  f.fps = 59.5f;
  std::string line = census_line(f);
  EXPECT_EQ(line.rfind("install=", 0), 0u);
  EXPECT_NE(line.find("\tos=\tmaker=\tmodel=\tarch=x86_64\tbuild=build 1897 (1.3.59) " +
                      std::string(orv::shell::build_commit().substr(0, 7)) + "\t"),
            std::string::npos);
  EXPECT_NE(line.find("\tscale=1.2\tfps=60\t"), std::string::npos) << line;
  // Sixteen tabs separate seventeen fields. Unknown facts such as os stay in the line with an
  // empty value, but the step statistics are left out until they exist.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 16);
  // The step ring of echoes 10..19 ms, in any order: median 15, p95 19.
  {
    // The ring is shared by the whole process, so echoes from elsewhere are cleared first. The
    // lock is held only in this block and is free again when report_step_ring runs.
    std::lock_guard lock(orv::player::step_ring_lock());
    orv::player::StepRing& ring = orv::player::step_ring();
    ring.rtt.clear();
  }
  EXPECT_FALSE(report_step_ring()) << "no echo yet";
  {
    std::lock_guard lock(orv::player::step_ring_lock());
    orv::player::StepRing& ring = orv::player::step_ring();
    for (float ms : {19.0f, 12.0f, 10.4f, 17.0f, 13.0f, 15.0f, 11.0f, 18.0f, 14.0f, 16.0f}) ring.rtt.push_back(ms);
    ring.stalls = 2;
  }
  f.steps = report_step_ring();
  ASSERT_TRUE(f.steps);
  line = census_line(f);
  EXPECT_NE(line.find("\trtt=15\trtt95=19\tstalls=2"), std::string::npos) << line;
  // Leaves an empty ring behind for later tests.
  std::lock_guard lock(orv::player::step_ring_lock());
  orv::player::step_ring() = {};
}

}  // namespace
