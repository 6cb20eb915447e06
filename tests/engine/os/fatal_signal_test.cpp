#include "engine/os/fatal_signal.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>

namespace {

void write_hook(int sig) {
  char buf[24];
  std::size_t n = engine::os::signal_safe_format_decimal(sig, buf);
  engine::os::signal_safe_write_stderr("hook ");
  (void)!write(STDERR_FILENO, buf, n);
  engine::os::signal_safe_write_stderr(";");
}

void earlier_handler(int) {
  engine::os::signal_safe_write_stderr("earlier");
  _exit(42);
}

// The sanitizers install their own fatal handlers; start each case from the plain default.
void default_actions() {
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
}

TEST(FatalSignalDeathTest, HookRunsThenTheSignalEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        default_actions();
        engine::os::install_fatal_signal_handlers(&write_hook);
        raise(SIGABRT);
      },
      testing::KilledBySignal(SIGABRT), "hook 6;");
  // A real fault: the instruction faults again under the earlier (default) action.
  EXPECT_EXIT(
      {
        default_actions();
        engine::os::install_fatal_signal_handlers(&write_hook);
        *reinterpret_cast<volatile int*>(16) = 1;
      },
      testing::KilledBySignal(SIGSEGV), "hook 11;");
}

TEST(FatalSignalDeathTest, TheEarlierHandlerStillRunsAfterTheHook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        default_actions();
        signal(SIGFPE, &earlier_handler);
        engine::os::install_fatal_signal_handlers(&write_hook);
        raise(SIGFPE);
      },
      testing::ExitedWithCode(42), "hook 8;earlier");
}

TEST(FatalSignal, SignalSafeNumberWriting) {
  char buf[24];
  EXPECT_EQ(std::string(buf, engine::os::signal_safe_format_decimal(0, buf)), "0");
  EXPECT_EQ(std::string(buf, engine::os::signal_safe_format_decimal(-123, buf)), "-123");
  EXPECT_EQ(std::string(buf, engine::os::signal_safe_format_decimal(LLONG_MIN, buf)), "-9223372036854775808");

  char path[] = "/tmp/orv-sig-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "old longer content", 18), 18);
  close(fd);
  ASSERT_TRUE(engine::os::signal_safe_write_number_file(path, 11));
  char back[32] = {};
  fd = open(path, O_RDONLY);
  ssize_t n = read(fd, back, sizeof back);
  close(fd);
  unlink(path);
  EXPECT_EQ(std::string(back, n), "11") << "truncated, no newline";
}

}  // namespace
