/*
 * Checks two log-only meters of the UI: one counts how many components change in a frame, the
 * other reports which nodes are left outside the world screen. The tests spawn nodes between
 * frames and then count matching log lines. Step size and frame count decide which report a change
 * falls into.
 */
#include "dev_rig.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "support/log_capture.hpp"
#include "windows_core/components.hpp"

#include <gtest/gtest.h>

namespace {

using dev_test::DevRig;
using dev_test::Switches;

TEST(UiChurn, ReportsTheLargestFrameOfEachSecondAndStartsAfresh) {
  Switches env{{"ORV_CHURN", ""}};
  orv::test::LogCapture log;
  DevRig rig(0.25);
  for (int i = 0; i < 3; ++i) rig.world().spawn(engine::Node{}, engine::Text{"hello"});
  rig.frame();  // the first report comes at once
  // Five nodes arrive in one frame and one more in a later frame of the same second. The report
  // gives the largest frame, 5, and not the sum, 6.
  for (int i = 0; i < 5; ++i) rig.world().spawn(engine::Node{});
  rig.frames(3);
  rig.world().spawn(engine::Node{});
  rig.frames(2);  // 1.5 s: the second report
  rig.frames(5);  // 2.75 s: a quiet second
  EXPECT_EQ(log.count("churn per frame (max over 1 s): node 3 text 3 span 0 font 0 image 0 new 3"), 1);
  EXPECT_EQ(log.count("churn per frame (max over 1 s): node 5 text 0 span 0 font 0 image 0 new 5"), 1);
  // The maximum starts again from zero after each report; otherwise the quiet second would repeat
  // the 5.
  EXPECT_EQ(log.count("churn per frame (max over 1 s): node 0 text 0 span 0 font 0 image 0 new 0"), 1);
  EXPECT_EQ(log.count("changed: text \"hello\" world-text false virt none"), 3) << "only in the frame they changed";
}

TEST(UiChurn, AChangedTextShowsItsFirstTwentyCharactersWhole) {
  Switches env{{"ORV_CHURN", ""}};
  orv::test::LogCapture log;
  DevRig rig(0.25);
  // Counted in characters, the cut falls right after the comma. Those 20 characters take 23 bytes
  // in UTF-8, so a cut at 20 bytes would come out shorter.
  rig.world().spawn(engine::Node{}, engine::Text{"Grüße über Tarnvale, Freunde"});
  rig.frame();
  EXPECT_EQ(log.count("changed: text \"Grüße über Tarnvale,\" world-text false"), 1);
}

TEST(UiCensus, NamesWhatIsLeftOutsideTheWorldOnceEachChange) {
  Switches env{{"ORV_UI_CENSUS", "1"}};
  orv::test::LogCapture log;
  DevRig rig(0.5);
  rig.frames(3);
  EXPECT_EQ(log.count("dev: ui census 0 nodes, windows left: cell_tint=0 win_part=0 item_view=0 place_square=0 []"), 1);
  rig.world().spawn(engine::Node{}, orv::windows::ExitButton{orv::windows::ExitKind::CharacterWindow});
  rig.world().spawn(engine::Node{}, orv::windows::WinPart{});
  // Three seconds with the same two nodes still give one line, because a census is logged when it
  // differs from the last.
  rig.frames(6);
  EXPECT_EQ(log.count("dev: ui census 2 nodes, windows left: cell_tint=0 win_part=1 item_view=0 place_square=0 [1=1]"), 1);
  rig.go(orv::screen::Screen::World);
  rig.world().spawn(engine::Node{});
  rig.frames(6);
  // This prefix matches both earlier lines, so 2 means that the node added in the world caused no
  // third.
  EXPECT_EQ(log.count("dev: ui census"), 2) << "never in the world";
}

}  // namespace
