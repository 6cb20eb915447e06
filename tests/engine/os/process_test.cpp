/*
 * Starts real system programs and checks what reaches them and what comes back. run_captured
 * covers the one-call case, with output, status, environment, stdin file and time limit, while
 * spawn returns a child object that the tests poll, kill, wait for, move and drop. Failures to
 * start or to finish in time arrive as error texts; a program that ran and failed is still an ok
 * result whose status tells the rest. The last tests cover facts about the test's own process and
 * replacing it with another program.
 */
#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(Process, ArgumentsReachTheProgramVerbatimWithoutAShell) {
  // Spaces, quotes, a glob and a variable would all change meaning through a shell.
  std::vector<std::string> args = {"printf", "[%s]", "two words", "it's \"quoted\"", "*", "$HOME", ""};
  auto r = engine::os::run_captured(args);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r->status.success());
  EXPECT_EQ(r->out, "[two words][it's \"quoted\"][*][$HOME][]");
  EXPECT_EQ(r->err, "");
}

TEST(Process, CapturesStatusStderrEnvironmentAndStdinFile) {
  auto failed = engine::os::run_captured({"ls", "/no/such/path/here"});
  // The result is ok because ls did run; its own failure is found in the exit code and in stderr.
  ASSERT_TRUE(failed.ok());
  EXPECT_EQ(failed->status.code, 2);
  EXPECT_FALSE(failed->status.success());
  EXPECT_NE(failed->err.find("/no/such/path/here"), std::string::npos);

  engine::os::CaptureOptions env_options;
  // The value holds a space and an equals sign: only the first "=" of an environment entry
  // separates name from value.
  env_options.extra_env = {{"ORV_TEST_MARK", "a b=c"}};
  auto env = engine::os::run_captured({"printenv", "ORV_TEST_MARK"}, env_options);
  ASSERT_TRUE(env.ok());
  EXPECT_EQ(env->out, "a b=c\n");
  // When a name is given twice, the later entry wins.
  env_options.extra_env = {{"ORV_TEST_MARK", "default"}, {"ORV_TEST_MARK", "override"}};
  env = engine::os::run_captured({"printenv", "ORV_TEST_MARK"}, env_options);
  ASSERT_TRUE(env.ok());
  EXPECT_EQ(env->out, "override\n");

  char path[] = "/tmp/orv-stdin-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "from a file", 11), 11);
  close(fd);
  engine::os::CaptureOptions in_options;
  in_options.stdin_path = path;
  // Without arguments cat copies its stdin to stdout. The call returns after cat has ended, so the
  // file can be unlinked right away.
  auto cat = engine::os::run_captured({"cat"}, in_options);
  unlink(path);
  ASSERT_TRUE(cat.ok());
  EXPECT_EQ(cat->out, "from a file");
}

TEST(Process, StartFailuresAndTimeOutsAreErrorTexts) {
  // A program that cannot be executed is reported by spawn itself, not through the exit status of
  // a child that started.
  auto missing = engine::os::spawn({"orv-no-such-program-here"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "No such file or directory");

  engine::os::CaptureOptions options;
  options.timeout = 100ms;
  auto start = std::chrono::steady_clock::now();
  auto slow = engine::os::run_captured({"sleep", "30"}, options);
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error, "timed out after 100 ms");
  // The bound is loose for slow machines, yet far below the 30 seconds of the sleep, so it proves
  // that the call did not wait for the program's natural end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(Process, KillWaitAndTryWait) {
  engine::os::SpawnOptions options;
  options.out = engine::os::Stdio::null;
  auto child = engine::os::spawn({"sleep", "30"}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  EXPECT_GT(child->pid(), 0);
  auto running = child->try_wait();
  ASSERT_TRUE(running.ok());
  // An ok result with no value means "still running", which is distinct from an error.
  EXPECT_FALSE(running->has_value());

  ASSERT_TRUE(child->kill().ok());
  auto status = child->wait();
  ASSERT_TRUE(status.ok()) << status.error;
  EXPECT_EQ(status->signal, SIGKILL);
  EXPECT_EQ(status->text(), "signal: 9");
  EXPECT_TRUE(child->kill().ok()) << "killing a reaped child is a no-op, never a stray signal";
  // The system hands out an exit status only once, so after wait() this answer must come from what
  // the child object kept.
  auto again = child->try_wait();
  ASSERT_TRUE(again.ok());
  ASSERT_TRUE(again->has_value());
  EXPECT_EQ((*again)->signal, SIGKILL);
}

TEST(Process, KillOnDropEndsAndReapsTheChildWhenDroppedOrAssignedOver) {
  engine::os::SpawnOptions options;
  options.out = engine::os::Stdio::null;
  options.kill_on_drop = true;
  int dropped_pid = 0;
  {
    auto child = engine::os::spawn({"sleep", "30"}, options);
    ASSERT_TRUE(child.ok()) << child.error;
    dropped_pid = child->pid();
  }
  // Reaped, so the pid names no process (not even a zombie) any more.
  EXPECT_NE(::kill(dropped_pid, 0), 0) << "the dropped child still runs";

  auto first = engine::os::spawn({"sleep", "30"}, options);
  ASSERT_TRUE(first.ok()) << first.error;
  // The pid is saved now because after the assignment first reports the pid of the child moved
  // into it.
  const int first_pid = first->pid();
  auto second = engine::os::spawn({"sleep", "30"}, options);
  ASSERT_TRUE(second.ok()) << second.error;
  *first = std::move(*second);
  EXPECT_NE(::kill(first_pid, 0), 0) << "the child assigned over still runs";
  EXPECT_EQ(::kill(first->pid(), 0), 0) << "the moved-in child must run on";
  ASSERT_TRUE(first->kill().ok());
  auto status = first->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(status->signal, SIGKILL);
}

TEST(Process, PipesBothWays) {
  engine::os::SpawnOptions options;
  options.in = engine::os::Stdio::pipe;
  options.out = engine::os::Stdio::pipe;
  auto child = engine::os::spawn({"cat"}, options);
  ASSERT_TRUE(child.ok()) << child.error;
  ASSERT_EQ(write(child->stdin_fd(), "ping", 4), 4);
  // cat ends only at the end of its input. Without this close, cat would go on waiting for more
  // and the read loop below would never see the end of its output.
  child->close_stdin();
  char buf[16] = {};
  std::string got;
  ssize_t n;
  while ((n = read(child->stdout_fd(), buf, sizeof buf)) > 0) got.append(buf, n);
  EXPECT_EQ(got, "ping");
  auto status = child->wait();
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status->success());

  // A child that never reads: once it is gone our write fails instead of killing us.
  engine::os::ignore_broken_pipe_signal();
  engine::os::SpawnOptions quiet;
  quiet.in = engine::os::Stdio::pipe;
  auto gone = engine::os::spawn({"true"}, quiet);
  ASSERT_TRUE(gone.ok());
  // Waiting first makes sure the read end of the pipe is gone; before that, the byte could still
  // fit in the pipe's buffer and the write would succeed. Our own end stays open after wait(),
  // otherwise the error would be EBADF rather than EPIPE.
  ASSERT_TRUE(gone->wait().ok());
  EXPECT_EQ(write(gone->stdin_fd(), "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
}

TEST(Process, OwnFacts) {
  EXPECT_EQ(engine::os::current_pid(), getpid());
  auto exe = engine::os::executable_path();
  ASSERT_TRUE(exe.ok()) << exe.error;
  EXPECT_NE(exe->find("test_engine_os"), std::string::npos) << *exe;
}

TEST(ProcessDeathTest, ExecReplaceHandsOverWithExtraEnvironmentOrReturnsTheError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only a failing call can run directly in the test process: a successful one replaces the
  // program and does not return, so the cases below run in a death test's child.
  EXPECT_EQ(engine::os::exec_replace({"/no/such/program"}), "No such file or directory");
  // printenv exits 0 only when the variable is set: proof the new program got it.
  EXPECT_EXIT(engine::os::exec_replace({"/usr/bin/printenv", "ORV_ORIGIN"}, {{"ORV_ORIGIN", "/opt/x"}}),
              testing::ExitedWithCode(0), "");
  // The counterpart of the case above: printenv exits with 1 for a variable that is not set.
  EXPECT_EXIT(engine::os::exec_replace({"/usr/bin/printenv", "ORV_NOT_GIVEN_HERE"}), testing::ExitedWithCode(1),
              "");
}

}  // namespace
