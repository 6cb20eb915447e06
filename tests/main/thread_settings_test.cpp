// The task pool's thread count from ORV_THREADS.
#include "main/thread_settings.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TaskThreads, CountFromTheSwitchAndTheDefaultForAnythingElse) {
  orv::test::ScopedEnv env;
  // Cleared first, so a value set in the shell that runs the tests does not decide this case.
  env.unset("ORV_THREADS");
  EXPECT_EQ(orv::startup::task_threads_from_env(), 0u) << "unset: one per hardware thread";
  env.set("ORV_THREADS", "1");
  EXPECT_EQ(orv::startup::task_threads_from_env(), 1u);
  env.set("ORV_THREADS", "6");
  EXPECT_EQ(orv::startup::task_threads_from_env(), 6u);
  // Each of these gives the same 0 as no setting. "1000" is a well-formed number, so the accepted
  // range ends somewhere below it.
  for (const char* bad : {"", "many", "-1", "1000"}) {
    env.set("ORV_THREADS", bad);
    EXPECT_EQ(orv::startup::task_threads_from_env(), 0u) << '"' << bad << '"';
  }
}

}  // namespace
