// Screenshots: the file names, the bounded search for a free one, and the notice that comes only
// once the picture is written (or tells why it was not).
#include "buffs/buff_rig.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "hud/screenshots.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace orv::hud {
namespace {

// Covers a screenshot from the key press to the notice in the chat log. The name tests check the
// format and the search for a free counter on disk. The system tests run the two systems by hand:
// one answers the key with a screenshot request entity, the other takes the captured picture for
// that request, writes it and reports the result. No renderer takes part; the fixture writes the
// captured message itself, so a test decides when a picture arrives and whether it is empty.
const LocalDateTime kMinute{2026, 3, 7, 9, 5};

// The temporary stream closes at the end of the statement, so the file is on disk when this
// returns. Its folder has to exist already.
void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

TEST(ScreenshotNames, MonthDayHourMinuteAndCounter) {
  // Each part of the time is padded to two digits and the counter to four. The year is left out,
  // and pictures from the same minute differ by the counter alone.
  EXPECT_EQ(screenshot_name(kMinute, 0), "Screen(03_07-09_05)-0000.jpg");
  EXPECT_EQ(screenshot_name({2026, 12, 31, 23, 59}, 9999), "Screen(12_31-23_59)-9999.jpg");
}

TEST(ScreenshotNames, TheSearchSkipsTakenNamesWrapsAndEnds) {
  buff_rig::UserFolder folder;
  const std::filesystem::path dir = folder.root();
  for (std::uint32_t i = 0; i < 5; ++i) touch(dir / screenshot_name(kMinute, i));
  EXPECT_EQ(free_screenshot_counter(dir, kMinute, 0), 5u);
  // Counter 9999 is now taken by a folder and 0 to 4 by files, so a search starting at 9999 goes
  // round to 0 and ends at 5.
  std::filesystem::create_directory(dir / screenshot_name(kMinute, 9999));
  EXPECT_EQ(free_screenshot_counter(dir, kMinute, 9999), 5u) << "a folder of that name counts; 9999 wraps to 0";
  for (std::uint32_t i = 5; i < 9999; ++i) touch(dir / screenshot_name(kMinute, i));
  // With 5 to 9998 filled as well, all 10000 names are gone. Starting at 17 the search has to wrap
  // to see them all, and must stop after one round.
  EXPECT_EQ(free_screenshot_counter(dir, kMinute, 17), std::nullopt) << "every name taken: the search ends";
}

class ScreenshotSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_message<engine::ScreenshotCaptured>();
    world.init_resource<chat::ChatLog>();
    world.init_resource<engine::ButtonInput<engine::KeyCode>>();
  }
  // Plays one whole key press: the system runs while the press is new, then the release and the
  // clear leave the key ready to count as new again.
  void press(engine::KeyCode key) {
    auto& keys = world.resource_mut<engine::ButtonInput<engine::KeyCode>>();
    keys.press(key);
    world.run_system(take_screenshots);
    keys.release(key);
    keys.clear();
  }
  // Returns a copy of the ids, so a caller can capture or despawn while looping over them.
  std::vector<engine::Entity> requests() {
    std::vector<engine::Entity> out;
    for (auto [e, shot] : world.query<const engine::Screenshot>()) out.push_back(e);
    return out;
  }
  // Plays the renderer's part. A width of 4 gives a 4x2 picture of 32 bytes; a width of 0 gives a
  // picture with no size and no bytes, which stands for a failed capture.
  void capture(engine::Entity request, std::uint32_t width) {
    engine::ImageData image{width, width ? 2u : 0u, engine::ImageFormat::rgba8, std::vector<std::uint8_t>(width * 2 * 4, 200)};
    world.write(engine::ScreenshotCaptured{request, std::move(image)});
    world.run_system(save_screenshots);
  }
  const std::deque<chat::NoticeLine>& notices() { return world.resource<chat::ChatLog>().notice_ring; }

  // Declared before the world, so the folder is there first and is removed only after the world is
  // gone.
  buff_rig::UserFolder folder;
  engine::World world;
};

TEST_F(ScreenshotSystemTest, TheNoticeComesAfterThePictureIsWrittenOwnerOnly) {
  orv::test::LogCapture log;
  press(engine::KeyCode::PrintScreen);
  const auto asked = requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(notices().empty()) << "nothing is said before the file exists";
  EXPECT_EQ(log.count("hud: screenshot"), 0) << "nor logged";
  const std::filesystem::path dir = folder.user() / "screenshots";
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  // The folder exists as soon as the key is handled, before any picture, and gives group and
  // others no rights.
  EXPECT_EQ(st.st_mode & 0077, 0u);

  capture(asked[0], 4);
  ASSERT_EQ(notices().size(), 1u);
  const std::string text = notices().back().text;
  ASSERT_EQ(text.rfind("Screenshot saved: Screen(", 0), 0u) << text;
  // The name holds the current minute, which the test can't know beforehand, so it is cut out of
  // the notice and used to find the file.
  const std::string name = text.substr(std::string("Screenshot saved: ").size());
  EXPECT_TRUE(name.ends_with(")-0000.jpg")) << name;
  ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(notices().back().colour, engine::Color::srgba(1.0f, 0.8f, 0.4f, 1.0f));
  EXPECT_EQ(log.count("hud: screenshot saved " + (dir / name).string()), 1);
}

TEST_F(ScreenshotSystemTest, TwoPressesGiveTwoCountersAndHeldKeysDoNotRepeat) {
  auto& keys = world.resource_mut<engine::ButtonInput<engine::KeyCode>>();
  keys.press(engine::KeyCode::F13);
  world.run_system(take_screenshots);
  // Clears only the newness of the press; the key stays down because it was not released.
  keys.clear();
  keys.press(engine::KeyCode::F13);  // held on into the next frame: no new press
  world.run_system(take_screenshots);
  keys.release(engine::KeyCode::F13);
  keys.clear();
  press(engine::KeyCode::PrintScreen);
  ASSERT_EQ(requests().size(), 2u);
  // Both requests are open before either picture arrives, so the second must not be given the
  // first one's counter.
  for (engine::Entity e : requests()) capture(e, 2);
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_TRUE(notices()[0].text.ends_with("-0000.jpg"));
  EXPECT_TRUE(notices()[1].text.ends_with("-0001.jpg"));
}

TEST_F(ScreenshotSystemTest, AFailedCaptureOrFolderIsReportedNotAnnouncedAsSaved) {
  press(engine::KeyCode::PrintScreen);
  capture(requests()[0], 0);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices().back().text.rfind("Screenshot not saved: ", 0), 0u) << notices().back().text;
  EXPECT_TRUE(std::filesystem::is_empty(folder.user() / "screenshots"));

  // The earlier request is taken away so that the count below shows only what the second press
  // asks for.
  for (engine::Entity e : requests()) world.despawn(e);
  std::filesystem::remove_all(folder.user());
  // A plain file in the folder's place makes creating anything under it fail, so the error comes
  // at the key press and not at the saving.
  touch(folder.user());  // a file where the per-user folder should be
  press(engine::KeyCode::PrintScreen);
  EXPECT_TRUE(requests().empty()) << "no capture without a folder";
  ASSERT_EQ(notices().size(), 2u);
  EXPECT_EQ(notices().back().text.rfind("Screenshot not saved: ", 0), 0u);
}

}  // namespace
}  // namespace orv::hud
