/*
 * Runs whole updates against a release published into a test folder, then looks at what is left on
 * disk. A test publishes through the fixture, calls run(), and checks the outcome, the files under
 * the user folder and the events the sink gathered. A failed run has to leave the old program and
 * its manifest as they were, with no app folder beside them. The signature tests at the end do
 * without the fixture and call the manifest check directly, steering it through PATH, TMPDIR and a
 * time limit.
 */
#include "settings/trust_switches.hpp"
#include "update/install.hpp"
#include "update/tools.hpp"
#include "engine/os/process.hpp"
#include "shell/test_env.hpp"
#include "update_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;
using orv::update::testing::read;
using orv::update::testing::UpdateFixture;
using orv::update::testing::write;

struct Install : ::testing::Test {
  UpdateFixture fx{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::vector<orv::update::UpdateEvent> events;

  // The variable names the fixture's public key as the signer, so a manifest signed with the
  // fixture's own key passes and one signed with other_key fails.
  void SetUp() override {
    if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_UPDATE_SIGNER";
    ::setenv("ORV_UPDATE_SIGNER", fx.public_key().c_str(), 1);
  }
  // GoogleTest calls this after a skipped SetUp too; unsetting a variable that was not set does no
  // harm.
  void TearDown() override { ::unsetenv("ORV_UPDATE_SIGNER"); }

  // The context is filled from fx on each call, so a test can repoint fx.resources between runs.
  // Events are appended, so a test that reads them after a second run has to clear them first.
  engine::Outcome<bool> run() {
    orv::update::RunContext ctx;
    ctx.resources = fx.resources;
    ctx.source = fx.source_url();
    ctx.user = fx.user;
    ctx.sink = [this](orv::update::UpdateEvent e) { events.push_back(std::move(e)); };
    return orv::update::run_update(ctx);
  }
  // The running copy and any installed app are as before the failed run.
  void expect_untouched() {
    EXPECT_EQ(read(fx.root / "tarnvale"), "old program");
    EXPECT_FALSE(fs::exists(fx.user / "app"));
    // Ten characters are exactly "release 5" and its newline, so "release 50" would not pass.
    EXPECT_EQ(read(fx.resources / "manifest.txt").substr(0, 10), "release 5\n");
  }
};

TEST_F(Install, NewerReleaseIsBuiltBesideTheRunningCopy) {
  fx.publish();
  auto result = run();
  ASSERT_TRUE(result) << result.error;
  EXPECT_TRUE(*result);
  const fs::path app = fx.user / "app";
  EXPECT_EQ(read(app / "tarnvale"), "#!/bin/sh\necho new\n");
  EXPECT_EQ(read(app / "share" / "new.txt"), std::string(5000, 'n'));
  // Equal inode numbers show that both names are hard links to one file, which is also why the
  // modes must agree.
  struct stat a {}, b {};
  ASSERT_EQ(::stat((app / "lib" / "same.so").c_str(), &a), 0);
  ASSERT_EQ(::stat((fx.root / "lib" / "same.so").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino) << "an unchanged file is linked, not fetched";
  EXPECT_EQ(a.st_mode & 0777, b.st_mode & 0777);
  ASSERT_EQ(::stat((app / "tarnvale").c_str(), &a), 0);
  EXPECT_EQ(a.st_mode & 0777, 0755u);
  EXPECT_EQ(fs::read_symlink(app / "Resources" / "Data"), fs::canonical(fx.resources / "Data"));
  EXPECT_EQ(read(app / "Resources" / "manifest.txt"), read(fx.source / "linux-x86_64" / "manifest.txt"));
  EXPECT_FALSE(fs::exists(fx.user / "app.parts"));
  EXPECT_FALSE(fs::exists(fx.user / "app.next"));
  EXPECT_EQ(read(fx.root / "tarnvale"), "old program");

  // Fetching names the build, progress counts the two changed files, and ends at the total.
  ASSERT_FALSE(events.empty());
  // std::get throws if the variant holds another event, so a wrong first or last event fails the
  // test as well.
  EXPECT_EQ(std::get<orv::update::Fetching>(events.front()).build, 1898u);
  auto last = std::get<orv::update::Progress>(events.back());
  EXPECT_EQ(last.done, last.total);
  // The two are tarnvale and share/new.txt; same.so was linked and does not count.
  EXPECT_EQ(last.files, 2u);

  // The same release again is up to date once installed here (the installation is the judge,
  // so run it from app: nothing to do).
  fx.resources = app / "Resources";
  events.clear();
  result = run();
  ASSERT_TRUE(result) << result.error;
  EXPECT_FALSE(*result);
  EXPECT_TRUE(events.empty());
}

TEST_F(Install, ASecondInstallKeepsThePreviousAsOld) {
  fx.publish();
  ASSERT_TRUE(run());
  write(fx.user / "app" / "marker", "first");
  // fx.resources still points at the release 5 copy, so the same release counts as newer and is
  // installed again. The marker tells the two installs apart: it must move to app.old with the
  // first.
  ASSERT_TRUE(run());
  EXPECT_EQ(read(fx.user / "app.old" / "marker"), "first");
  EXPECT_FALSE(fs::exists(fx.user / "app" / "marker"));
}

TEST_F(Install, FaultsLeaveTheInstalledReleaseUntouched) {
  struct Case {
    const char* name;
    std::vector<std::string> publish;
    bool other_signer;
    std::string error;
    bool part_blocked = false;  // a folder where the part is to be created
  };
  const Case cases[] = {
      {"bad signature", {}, true, "the manifest's signature is wrong (Could not verify signature.)"},
      {"wrong hash", {"--wrong", "share/new.txt"}, false, "share/new.txt came damaged"},
      {"cut download", {"--cut", "share/new.txt"}, false, "share/new.txt: "},
      {"part not created", {}, false, engine::os::error_text(EISDIR), true},  // the system's words alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fx.source);
    fx.publish(c.publish, c.other_signer ? &fx.other_key : nullptr);
    events.clear();
    // A manifest line opens with the 64 hex digits of the content's SHA-256, and the part on disk
    // is named by them. The content here is that of share/new.txt.
    const std::string sha = UpdateFixture::line_for(std::string(5000, 'n'), "").substr(0, 64);
    // Opening a folder for writing fails with EISDIR, the error this case expects.
    if (c.part_blocked) fs::create_directories(fx.user / "app.parts" / sha);
    auto result = run();
    ASSERT_FALSE(result);
    // rfind from position 0 can match only at the start, so this tests a prefix; curl's own words
    // may follow "share/new.txt: ".
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    // The prefix test would let extra text pass, so this case compares the whole error.
    if (c.part_blocked) EXPECT_EQ(result.error, c.error);
    expect_untouched();
    // A damaged part never stays to be trusted later.
    EXPECT_FALSE(fs::exists(fx.user / "app.parts" / sha));
    EXPECT_FALSE(fs::exists(fx.user / "app.parts" / (sha + ".gz")));
  }
  // The next good run recovers, keeping the part that was already good.
  fs::remove_all(fx.source);
  fx.publish();
  auto result = run();
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(read(fx.user / "app" / "share" / "new.txt"), std::string(5000, 'n'));
}

TEST_F(Install, AMirrorSendingMoreThanTheManifestSaysIsCutOffAndNothingIsKept) {
  fx.publish({"--swollen", "share/new.txt"});
  auto result = run();
  ASSERT_FALSE(result);
  // The limit is on the packed download, not on the 5000 bytes it unpacks to, so the expected
  // number is taken from packed_ceiling.
  const std::string cap = std::to_string(orv::update::packed_ceiling(5000));
  EXPECT_NE(result.error.find(": more bytes than the manifest's size allows (" + cap + ")"), std::string::npos) << result.error;
  expect_untouched();
  const std::string sha = UpdateFixture::line_for(std::string(5000, 'n'), "").substr(0, 64);
  EXPECT_FALSE(fs::exists(fx.user / "app.parts" / (sha + ".gz"))) << "the refused download is gone";
  EXPECT_FALSE(fs::exists(fx.user / "app.parts" / sha));
}

TEST(UpdateSignature, MissingOrOldToolAsksForTheDownload) {
  // Without ssh-keygen on the path the check cannot run at all.
  const char* path = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer hold after setenv.
  std::string saved = path ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  auto result = orv::update::verify_manifest_signature("release 1\n", "sig", "ssh-ed25519 AAAA x");
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error, orv::update::kNoSignatureCheck);
}

TEST(UpdateSignature, TheCheckFolderNeverStaysBehind) {
  // A temporary folder of the test's own: others may check signatures in the system's meanwhile.
  orv::test::TempDir temp;
  orv::test::ScopedEnv env;
  env.set("TMPDIR", temp.path().string());
  // The error's prefix shows that the check itself ran and failed, so the empty folder afterwards
  // covers the clean-up on the failing path.
  auto result = orv::update::verify_manifest_signature("release 1\n", "not a signature", "ssh-ed25519 AAAA x");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error.rfind("the manifest's signature is wrong (", 0), 0u) << result.error;
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(UpdateSignature, ACheckThatNeverAnswersIsAFailureNotAMissingTool) {
  orv::test::TempDir tools;
  const fs::path fake = tools.path() / "ssh-keygen";
  // exec puts sleep in the shell's own process, so stopping that one process leaves no sleeping
  // child behind.
  std::ofstream(fake) << "#!/bin/sh\nexec sleep 30\n";
  fs::permissions(fake, fs::perms(0755));
  orv::test::ScopedEnv env;
  // The fake is found first; the old PATH stays behind it because the script needs sleep.
  env.set("PATH", tools.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
  auto result = orv::update::verify_manifest_signature("release 1\n", "sig", "ssh-ed25519 AAAA x", std::chrono::milliseconds(300));
  ASSERT_FALSE(result);
  EXPECT_NE(result.error, orv::update::kNoSignatureCheck);
  EXPECT_EQ(result.error, "the signature check timed out after 300 ms");
}

}  // namespace
