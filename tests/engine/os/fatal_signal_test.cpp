/*
 * Checks what happens between a fatal signal and the end of the process, and the number helpers
 * that a handler can use on the way. The crash cases are death tests: a child process resets the
 * signal actions, installs write_hook and then crashes, while the parent compares how the child
 * ended and what it wrote to stderr. The number cases run in the test process itself, against a
 * buffer and real files under /tmp.
 */
#include "engine/os/fatal_signal.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

// The formatter returns a length and write() takes exactly that many bytes, so no terminator is
// needed. 24 bytes are enough for a 64-bit value: the longest, LLONG_MIN, takes 20 characters with
// its sign.
void write_hook(int sig) {
  char buf[24];
  std::size_t n = engine::os::signal_safe_format_decimal(sig, buf);
  engine::os::signal_safe_write_stderr("hook ");
  (void)!write(STDERR_FILENO, buf, n);
  engine::os::signal_safe_write_stderr(";");
}

// Exit code 42 tells this ending apart from death by a signal. _exit skips the atexit handlers and
// stream flushing, which must not run inside a signal handler.
void earlier_handler(int) {
  engine::os::signal_safe_write_stderr("earlier");
  _exit(42);
}

// The sanitizers install their own fatal handlers; start each case from the plain default.
void default_actions() {
  // Call this before the install, because the action in place at that moment is the one that acts
  // after the hook.
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
}

TEST(FatalSignalDeathTest, HookRunsThenTheSignalEndsTheProcess) {
  // In this style the child runs the test program afresh up to the death statement, instead of
  // continuing from a bare fork.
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
  // SIGFPE gets its own handler before the install. The pattern is one string, so it also proves
  // the order: the hook writes "hook 8;" first, then "earlier" follows.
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
  // LLONG_MIN has no positive counterpart in long long, so a formatter that simply negates its
  // input would overflow here.
  EXPECT_EQ(std::string(buf, engine::os::signal_safe_format_decimal(LLONG_MIN, buf)), "-9223372036854775808");

  char path[] = "/tmp/orv-sig-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The old content is longer than the new on purpose: overwriting in place without truncating
  // would leave "11d longer content".
  ASSERT_EQ(write(fd, "old longer content", 18), 18);
  close(fd);
  ASSERT_TRUE(engine::os::signal_safe_write_number_file(path, 11));
  char back[32] = {};
  fd = open(path, O_RDONLY);
  ssize_t n = read(fd, back, sizeof back);
  close(fd);
  unlink(path);
  EXPECT_EQ(std::string(back, n), "11") << "replaced, no newline";

  // A link at the path is replaced by the file, not followed: what it names stays as it was, and
  // the new file is the owner's alone, with no temporary name left beside it.
  char folder[] = "/tmp/orv-sig-dir-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string victim = std::string(folder) + "/victim.txt", sig = std::string(folder) + "/crashsig.txt";
  fd = open(victim.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(fd, "the player keeps this", 21), 21);
  close(fd);
  // The link's target is relative, so it resolves inside the link's own folder, to the victim file
  // made above.
  ASSERT_EQ(symlink("victim.txt", sig.c_str()), 0);
  ASSERT_TRUE(engine::os::signal_safe_write_number_file(sig.c_str(), 6));
  struct stat st{};
  // lstat looks at the name itself. stat would follow a surviving link and report the victim,
  // which is a regular file too.
  ASSERT_EQ(lstat(sig.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is gone";
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fd = open(victim.c_str(), O_RDONLY);
  n = read(fd, back, sizeof back);
  close(fd);
  EXPECT_EQ(std::string(back, n), "the player keeps this");
  fd = open(sig.c_str(), O_RDONLY);
  n = read(fd, back, sizeof back);
  close(fd);
  EXPECT_EQ(std::string(back, n), "6");
  int entries = 0;
  if (DIR* d = opendir(folder)) {
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 2) << "victim.txt and crashsig.txt only";
  // rmdir removes only an empty folder, so both files have to go first.
  unlink(victim.c_str());
  unlink(sig.c_str());
  rmdir(folder);
}

}  // namespace
