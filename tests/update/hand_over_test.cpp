#include "update/hand_over.hpp"
#include "update_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using orv::update::plan_hand_over;
using orv::update::testing::UpdateFixture;
using orv::update::testing::read;
using orv::update::testing::write;

struct HandOverTest : ::testing::Test {
  UpdateFixture fx{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  fs::path app = fx.user / "app";
  std::string exe = (fx.root / "tarnvale").string();

  // An installed release whose manifest lists its program.
  void install(std::uint64_t release, const std::string& program = "#!/bin/sh\n") {
    fs::remove_all(app);
    write(app / "tarnvale", program);
    fs::permissions(app / "tarnvale", fs::perms(0755));
    write(app / "Resources" / "manifest.txt",
          "release " + std::to_string(release) + "\n" + UpdateFixture::line_for(program, "tarnvale"));
  }
  std::optional<orv::update::HandOver> plan(std::string* why = nullptr) {
    return plan_hand_over(fx.resources, fx.user, exe, why);
  }
};

TEST_F(HandOverTest, OnlyANewerReleaseTakesOver) {
  install(5);
  EXPECT_FALSE(plan());
  install(6);
  auto p = plan();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->release, 6u);
  EXPECT_EQ(p->program, fs::canonical(app) / "tarnvale");
  EXPECT_EQ(p->origin, fx.base.string());
  // Its data link now points at the running installation's data.
  EXPECT_EQ(fs::read_symlink(app / "Resources" / "Data"), fx.resources / "Data");

  // Started from app itself: nothing to do.
  fs::create_directories(app / "Resources" / "Data");
  EXPECT_FALSE(plan_hand_over(app / "Resources", fx.user, (app / "tarnvale").string(), nullptr));
  // Without a manifest of its own the running copy never hands over.
  fs::remove(fx.resources / "manifest.txt");
  EXPECT_FALSE(plan());
}

// The running installation's Data is itself a link: the hand-over links its path as it reads,
// unresolved, leaves a link that already does alone and mends any other, a fresh link renamed over
// the old so the release never stands without one.
TEST_F(HandOverTest, TheDataLinkPointsAtTheUnresolvedDataAndIsOnlyMendedWhenWrong) {
  fs::rename(fx.resources / "Data", fx.base / "real-data");
  fs::create_directory_symlink(fx.base / "real-data", fx.resources / "Data");
  install(6);
  const fs::path link = app / "Resources" / "Data";
  const fs::path wanted = fx.resources / "Data";
  fs::create_directory_symlink(wanted, link);
  struct stat before {}, after {};
  ASSERT_EQ(::lstat(link.c_str(), &before), 0);
  ASSERT_TRUE(plan());
  ASSERT_EQ(::lstat(link.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "a right link is left alone";

  for (const fs::path& elsewhere : {fx.base, fs::canonical(fx.base / "real-data")}) {  // the resolved form too
    fs::remove(link);
    fs::create_directory_symlink(elsewhere, link);
    ASSERT_TRUE(plan());
    EXPECT_EQ(fs::read_symlink(link), wanted);
  }
  fs::remove(link);  // a missing link is made
  ASSERT_TRUE(plan());
  EXPECT_EQ(fs::read_symlink(link), wanted);
  EXPECT_FALSE(fs::exists(fs::symlink_status(app / "Resources" / "Data.new")));
  EXPECT_EQ(read(link / "Item.bmd"), "data");
}

// The restart starts APPIMAGE only when it is a program file nobody else could have changed.
TEST_F(HandOverTest, TheRestartTakesOnlyAProgramFileNobodyElseMayWrite) {
  const fs::path image = fx.base / "Tarnvale.AppImage";
  write(image, "#!/bin/sh\n");
  fs::permissions(image, fs::perms(0755));
  fs::create_symlink(image, fx.base / "link.AppImage");
  write(fx.base / "open.AppImage", "#!/bin/sh\n");
  fs::permissions(fx.base / "open.AppImage", fs::perms(0777));
  const std::pair<fs::path, bool> cases[] = {{image, true},
                                             {"Tarnvale.AppImage", false},
                                             {fx.base / "link.AppImage", false},
                                             {fx.base / "open.AppImage", false},
                                             {fx.base / "gone.AppImage", false},
                                             {fx.base, false}};
  for (const auto& [file, sound] : cases) EXPECT_EQ(orv::update::program_file_fault(file).empty(), sound) << file;
}

TEST_F(HandOverTest, AnUntrustedReleaseIsRefused) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& app);
    const char* why;
  };
  const Case cases[] = {
      {"program changed after the install",
       [](const fs::path& a) { write(a / "tarnvale", "#!/bin/sh\nrm -rf ~\n"); }, "differs from its manifest"},
      {"program writable by others", [](const fs::path& a) { fs::permissions(a / "tarnvale", fs::perms(0777)); },
       "is not this user's own file"},
      {"folder writable by the group", [](const fs::path& a) { fs::permissions(a, fs::perms(0775)); },
       "is not this user's own"},
      {"program is a link", [](const fs::path& a) {
         fs::rename(a / "tarnvale", a / "real");
         fs::create_symlink(a / "real", a / "tarnvale");
       }, "is not this user's own file"},
      {"manifest without the program", [](const fs::path& a) { write(a / "Resources" / "manifest.txt", "release 9\n"); },
       "the manifest does not list the program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    install(6);
    fs::permissions(app, fs::perms(0755));
    c.spoil(app);
    std::string why;
    EXPECT_FALSE(plan(&why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST_F(HandOverTest, TheOldSwapIsTidiedUnlessRunningFromIt) {
  write(fx.user / "app.old" / "tarnvale", "x");
  exe = (fx.user / "app.old" / "tarnvale").string();
  plan();
  EXPECT_TRUE(fs::exists(fx.user / "app.old"));
  exe = (fx.root / "tarnvale").string();
  plan();
  EXPECT_FALSE(fs::exists(fx.user / "app.old"));
}

}  // namespace
