// The wake lock against a stand-in "systemd-inhibit" on PATH that records its arguments and its
// pid, then runs the command it was given (the tail that follows this process).
#include "awake/awake.hpp"

#include "menu/game_options.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using orv::menu::GameOptions;

struct WakeLock : ::testing::Test {
  orv::test::TempDir dir;
  orv::test::ScopedEnv env;
  engine::App app;

  void SetUp() override {
    dir.mkdir("bin");
    env.set("PATH", (dir / "bin").string());  // only the stand-in, never the real inhibitor
    env.set("AWAKE_LOG", (dir / "calls.txt").string());
    app.insert_resource(GameOptions{});
    app.add_plugins(orv::awake::AwakePlugin{});
  }

  void install_inhibitor() {
    auto script = dir.write("bin/systemd-inhibit",
                            "#!/bin/sh\n"
                            "echo \"$$ $*\" >> \"$AWAKE_LOG\"\n"
                            "shift 4\n"
                            "PATH=/usr/bin:/bin exec \"$@\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  void keep_awake(bool on) {
    app.world().resource_mut<GameOptions>().keep_awake = on;
    app.update();
  }

  // The recorded calls, each "pid args...", once the started children have written them.
  std::vector<std::string> calls(std::size_t expected) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
      lines.clear();
      std::istringstream in(orv::test::read_text(dir / "calls.txt"));
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
};

bool running(int pid) { return ::kill(pid, 0) == 0; }

TEST(KeepAwake, CommandHoldsTheIdleLockWhileThisProcessLives) {
  EXPECT_EQ(orv::awake::inhibitor_command(4242),
            (std::vector<std::string>{"systemd-inhibit", "--what=idle", "--who=Tarnvale",
                                      "--why=Keep computer awake (Options)", "tail", "--pid=4242", "-f", "/dev/null"}));
}

TEST_F(WakeLock, OnStartsOneInhibitorAndOffKillsIt) {
  install_inhibitor();
  keep_awake(true);
  keep_awake(true);  // unchanged: no second inhibitor
  auto lines = calls(1);
  ASSERT_EQ(lines.size(), 1u);
  const int pid = std::stoi(lines[0]);
  EXPECT_NE(lines[0].find("--pid=" + std::to_string(::getpid()) + " -f /dev/null"), std::string::npos) << lines[0];
  EXPECT_TRUE(running(pid));

  keep_awake(false);
  EXPECT_FALSE(running(pid));  // killed and reaped
  keep_awake(true);
  EXPECT_EQ(calls(2).size(), 2u);
  keep_awake(false);
}

TEST_F(WakeLock, AFailedStartIsNotRetriedUntilSwitchedOffAndOn) {
  keep_awake(true);  // no inhibitor on PATH: a warning, the game goes on
  install_inhibitor();
  keep_awake(true);
  EXPECT_TRUE(calls(0).empty());
  keep_awake(false);
  keep_awake(true);
  EXPECT_EQ(calls(1).size(), 1u);
  keep_awake(false);
}

TEST_F(WakeLock, WithoutOptionsNothingStarts) {
  install_inhibitor();
  app.world().remove_resource<GameOptions>();
  app.update();
  EXPECT_TRUE(calls(0).empty());
}

}  // namespace
