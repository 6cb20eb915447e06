// The census line: its fields in order, the numbers rounded, the step statistics when known.
#include "bugreport/census.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Census, LineFieldsAndStepStatistics) {
  using namespace orv::bugreport;
  CensusFacts f;
  f.width = 1280;
  f.height = 720;
  f.scale = 1.25f;
  f.fps = 59.5f;
  std::string line = census_line(f);
  EXPECT_EQ(line.rfind("install=", 0), 0u);
  EXPECT_NE(line.find("\tos=\tmaker=\tmodel=\tarch=x86_64\tbuild=build 1897 (1.3.59) 07411d9\t"), std::string::npos);
  EXPECT_NE(line.find("\tscale=1.2\tfps=60\t"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 16);
  f.steps = StepStats{15, 19, 2};
  line = census_line(f);
  EXPECT_NE(line.find("\trtt=15\trtt95=19\tstalls=2"), std::string::npos);
}

}  // namespace
