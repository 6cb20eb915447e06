// Repair mode's hammer cursor over a worn item, the repair sound within 2 s of a repair, and the
// repair-all box's text.
#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "ui/ui_plugin.hpp"
#include "windows/items/item_value.hpp"
#include "windows/items/repair.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// These tests run the repair systems through a rig that opens the inventory and advances the clock
// by a fixed 0.5 s a frame, so that a time limit can be counted in frames. They set the repair
// flags directly, feed in raw durability packets, and then read the cursor override, the sounds
// sent and the text of a box.
struct RepairRig : windows_test::WindowsRig {
  RepairRig() {
    world().insert_resource(engine::TimeUpdateStrategy{0.5});
    world().init_resource<orv::ui::CursorOverride>();
    open().inventory_open = true;
  }
  std::optional<std::string_view> cursor() { return world().resource<orv::ui::CursorOverride>().file; }
  void durability_update() { raw({0xC1, 5, 0x2A, 20, 7}); }
};

TEST(RepairCursor, TheHammerComesAndGoesWithRepairMode) {
  RepairRig t;
  t.frame();
  EXPECT_FALSE(t.cursor());
  t.open().repair_mode = true;
  t.frame();
  EXPECT_EQ(t.cursor(), std::optional<std::string_view>("CursorRepair.OZT"));
  t.open().repair_mode = false;
  t.frame();
  EXPECT_FALSE(t.cursor());
  // The file is set while repair mode is already off, so clearing the hammer must not turn into
  // clearing the override on every frame outside repair mode.
  t.world().resource_mut<orv::ui::CursorOverride>().file = "Cursorid.OZT";
  t.frame();
  EXPECT_EQ(t.cursor(), std::optional<std::string_view>("Cursorid.OZT")) << "another module's cursor stays";
}

TEST(RepairCursor, TheSoundPlaysOnlyForAnUpdateWithinTwoSeconds) {
  RepairRig t;
  t.open().repair_clicked = true;
  t.frame();
  EXPECT_FALSE(t.seen().repair_clicked);
  t.durability_update();
  t.frame();
  EXPECT_EQ(t.messages<orv::audio::Sfx>().size(), 1u);
  t.durability_update();
  t.frame();
  EXPECT_TRUE(t.messages<orv::audio::Sfx>().empty()) << "one sound per repair";

  t.open().repair_clicked = true;
  t.frame();
  for (int k = 0; k < 4; ++k) t.frame();  // 2 s at 0.5 s a frame
  t.durability_update();
  t.frame();
  EXPECT_TRUE(t.messages<orv::audio::Sfx>().empty()) << "2 s or more after the click";
}

TEST(RepairAllBox, ItsTextFollowsTheSum) {
  RepairRig t;
  // The text starts as "?" so that the expected "0" can come only from the system that writes the
  // sum.
  const engine::Entity box = t.world().spawn(engine::Text{"?"}, engine::TextColor{}, RepairSum{});
  t.frame();
  EXPECT_EQ(t.world().get<engine::Text>(box)->text, "0");
  EXPECT_EQ(t.world().get<engine::TextColor>(box)->color, repair_sum_colour(0));
}

}  // namespace
