/*
 * Checks how the client's folders are chosen from environment variables and from what exists on
 * disk. The fixture clears the variables and points HOME at a temporary folder, so each test
 * starts from the defaults and adds only the settings it needs. Folder lookups are repeated within
 * a test after a change, which works only because the environment and the disk are consulted
 * afresh on each call.
 */
#include "paths/folders.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using orv::paths::bundle_dir;

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Values inherited from the developer's shell would otherwise override the defaults under
    // test.
    for (const char* name : {"XDG_DATA_HOME", "ORV_DATA", "ORV_BUNDLE_DATA", "ORV_OVERLAY"}) env.unset(name);
    env.set("HOME", tmp.path().string());
  }
  orv::test::TempDir tmp;
  orv::test::ScopedEnv env;
};

TEST_F(Folders, UserDirFollowsAnAbsoluteXdgDataHomeOnly) {
  EXPECT_EQ(orv::paths::user_dir(), tmp.path() / ".local/share/orv-client");
  env.set("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(orv::paths::user_dir(), fs::path("/xdg/data/orv-client"));
  // A relative value is ignored as if unset, so the folder falls back to the one under HOME.
  env.set("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(orv::paths::user_dir(), tmp.path() / ".local/share/orv-client");
  // With no HOME either, the result is relative to the working directory.
  env.unset("XDG_DATA_HOME").unset("HOME");
  EXPECT_EQ(orv::paths::user_dir(), fs::path(".local/share/orv-client"));
}

TEST_F(Folders, BundleNeedsItsDataFolderAndThenHoldsDataOverlayAndHd) {
  fs::path bundle = tmp.mkdir("bundle");
  env.set("ORV_BUNDLE_DATA", bundle.string());
  EXPECT_EQ(bundle_dir(), std::nullopt);  // no Data inside, and no Resources beside the test
  tmp.mkdir("bundle/Data");
  ASSERT_EQ(bundle_dir(), bundle);
  EXPECT_EQ(orv::paths::data_dir(), bundle / "Data");
  EXPECT_EQ(orv::paths::overlay_dir(), bundle / "Overlay");
  EXPECT_EQ(orv::paths::hd_dir(), bundle / "hd");

  // The bundle is still set and valid here, so this also shows that the explicit variables come
  // before it.
  env.set("ORV_DATA", "/game/data").set("ORV_OVERLAY", "/game/overlay");
  EXPECT_EQ(orv::paths::data_dir(), fs::path("/game/data"));  // taken unchecked
  EXPECT_EQ(orv::paths::overlay_dir(), fs::path("/game/overlay"));
}

TEST_F(Folders, DefaultsWithoutBundleOrSwitches) {
  EXPECT_EQ(orv::paths::data_dir(), tmp.path() / "Library/Application Support/app.emberfold.game/Data");
  EXPECT_EQ(orv::paths::overlay_dir(), tmp.path() / "Library/Application Support/orv-client/data");
  fs::path user_hd = tmp.path() / ".local/share/orv-client/hd";
  EXPECT_EQ(orv::paths::hd_dir(), user_hd);  // the fallback, missing
  tmp.mkdir("Library/Application Support/orv-client/hd");
  EXPECT_EQ(orv::paths::hd_dir(), tmp.path() / "Library/Application Support/orv-client/hd");
  tmp.mkdir(".local/share/orv-client/hd");
  EXPECT_EQ(orv::paths::hd_dir(), user_hd);  // an existing one in the user folder wins
}

TEST_F(Folders, CreateUserDirMakesParentsPrivateAndFailsQuietlyOnAFile) {
  // Neither a nor b exists yet, so the call has to create the whole chain.
  env.set("XDG_DATA_HOME", (tmp.path() / "a/b").string());
  ASSERT_TRUE(orv::paths::create_user_dir());
  auto perms = fs::status(tmp.path() / "a/b/orv-client").permissions();
  // Masking with the group and other bits leaves the owner's bits out of the comparison.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  // A regular file already holds the folder's name, and the call reports that by returning false
  // instead of throwing.
  tmp.write("c/orv-client", "a file in the way");
  env.set("XDG_DATA_HOME", (tmp.path() / "c").string());
  EXPECT_FALSE(orv::paths::create_user_dir());
}

}  // namespace
