/*
 * Checks which links may go to the system browser and how they are handed over. The launch finds
 * xdg-open through PATH, so the fixture puts a script of that name in a temporary folder at the
 * head of PATH. The script writes its arguments to a file, which the test waits for and compares.
 */
#include "shell/browser.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(Browser, OnlyHttpAndHttpsLinksQualify) {
  // A link with shell characters qualifies, so the launch has to pass it on as a plain argument,
  // which the fake xdg-open checks below.
  for (std::string_view ok : {"https://wiki.example/page?a=1&b=2", "http://x", "HTTPS://X/;$(rm -rf ~)"})
    EXPECT_TRUE(orv::shell::is_browser_url(ok)) << ok;
  for (std::string_view bad : {"file:///etc/passwd", "-new-window", "javascript:alert(1)", "https://", "ftp://x",
                               "steam://run/1", " https://x", "https://x\nfile:///y", "httpx://x", ""})
    EXPECT_FALSE(orv::shell::is_browser_url(bad)) << bad;
}

class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the script is written, because the path becomes part of the script's text.
    args = tmp / "args";
    // Writes each argument on its own line, so one argument with spaces stays one line.
    fs::path script = tmp.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                                    args.string() + ".tmp\"\nmv \"" + args.string() + ".tmp\" \"" +
                                                    args.string() + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    // The system folders stay on the path because the script itself needs mv.
    env.set("PATH", (tmp / "bin").string() + ":/usr/bin:/bin");
  }
  // Waits up to 500 * 10 ms, five seconds, since the script runs on its own. It moves its finished
  // output into place, so a file that exists is complete.
  std::string wait_for_args() {
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return orv::test::read_text(args);
  }
  orv::test::TempDir tmp;
  orv::test::ScopedEnv env;
  fs::path args;
};

TEST_F(FakeXdgOpen, TheLinkIsOneArgumentAndNothingElseStarts) {
  EXPECT_TRUE(orv::shell::open_in_browser("https://wiki.example/a b;$(touch x)"));
  EXPECT_EQ(wait_for_args(), "https://wiki.example/a b;$(touch x)\n");

  // Removes the first result, so that a file found later could come only from a second start.
  fs::remove(args);
  EXPECT_FALSE(orv::shell::open_in_browser("file:///etc/passwd"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(args));
}

TEST(Browser, MissingXdgOpenIsAFailure) {
  orv::test::TempDir empty;
  orv::test::ScopedEnv env;
  // With an empty folder as the whole path the search finds nothing, and the caller must learn of
  // it from the return value.
  env.set("PATH", empty.path().string());
  EXPECT_FALSE(orv::shell::open_in_browser("https://wiki.example/"));
}

}  // namespace
