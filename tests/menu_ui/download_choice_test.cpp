// The download question's answer: the three sound volumes and the note in "download.txt".
#include "menu_ui/download_choice.hpp"
#include "menu_world.hpp"
#include "ui/asks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace orv::menu_ui {
namespace {

// A file that cannot be opened gives an empty string instead of an exception, so a note that was
// never written shows up as a failed comparison.
std::string text_of(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DownloadChoice, TheAnswerSetsTheSoundsAndNotesIt) {
  // The process id in the name keeps two test processes running at once from writing to, or
  // removing, the same directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orv-download-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::World world;
  menu_ui_test::insert_options(world);
  // 70 is a value neither answer writes (they write 50 or 0), so a stray write to the master would
  // show.
  world.resource_mut<audio::Volumes>().master = 70;
  answer_download(world, true, dir / "download.txt");
  EXPECT_EQ(world.resource<audio::Volumes>(), (audio::Volumes{70, 50, 50, 50})) << "master untouched";
  EXPECT_EQ(text_of(dir / "download.txt"), "sound\n");
  // The second answer goes to the same file, so it must replace the first note: appending would
  // leave "sound" in front of "none".
  answer_download(world, false, dir / "download.txt");
  EXPECT_EQ(world.resource<audio::Volumes>(), (audio::Volumes{70, 0, 0, 0}));
  EXPECT_EQ(text_of(dir / "download.txt"), "none\n");
  EXPECT_EQ(std::filesystem::status(dir / "download.txt").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "the player's file is the owner's alone";
  // The directory "missing" does not exist. Music stands at 0 from the answer before, so 50
  // afterwards shows that the volumes are set even when the note fails.
  answer_download(world, true, dir / "missing" / "download.txt");
  EXPECT_EQ(world.resource<audio::Volumes>().music, 50) << "a note that cannot be written changes nothing else";
  std::filesystem::remove_all(dir);
}

TEST(DownloadChoice, AskedOnceARunUnderTheSwitch) {
  engine::World world;
  menu_ui_test::insert_options(world);
  world.insert_resource(ui::Asks{});
  world.add_message<ui::Answer>();
  world.run_system(download_choice);
  EXPECT_TRUE(world.resource<ui::Asks>().queue.empty()) << "not asked without ORV_ASK_AUDIO";
  ::setenv("ORV_ASK_AUDIO", "1", 1);
  // Nothing answers the question between these two runs, so the second must know by itself that it
  // was already asked.
  world.run_system(download_choice);
  world.run_system(download_choice);
  ::unsetenv("ORV_ASK_AUDIO");
  // An ASSERT, because front() below needs a non-empty queue. The variable is unset before it, so
  // a failure here does not leave the switch on for later tests.
  ASSERT_EQ(world.resource<ui::Asks>().queue.size(), 1u) << "asked once";
  EXPECT_EQ(world.resource<ui::Asks>().queue.front().id, "download");
  EXPECT_EQ(world.resource<ui::Asks>().queue.front().ok_label, std::optional<std::string_view>("With sound"));
}

}  // namespace
}  // namespace orv::menu_ui
