// The main bar following the hero's numbers: orbs draining from the top, the experience tenths
// and glow, digit glyphs rebuilt only on change, potion counts and map names.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "hud/hud_types.hpp"
#include "inventory/inventory.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using namespace orv;

// Runs update_bar_readouts over a small world holding one window, the hero's Stats and the picture
// sheets, then reads back what it wrote to hand-spawned entities. The fixture's system tests set
// figures in Stats, run the system and check Node, glyph or Text components; a second run with a
// changed or unchanged figure shows what is carried from frame to frame. Helpers for experience,
// potion counts and map names are called directly. The shield's content switch needs a fresh
// process, so that test builds its own world in a child.
class BarReadouts : public testing::Test {
 protected:
  void SetUp() override {
    engine::Window window;
    window.resolution.physical_width = 1280;  // scale 2, the canvas fills the window
    window.resolution.physical_height = 960;
    world.spawn(std::move(window), engine::PrimaryWindow{});
    world.init_resource<canvas::Stats>();
    world.init_resource<hud::Sheets>();
  }
  // The rect is the gauge's full extent in canvas units. The system works out top and height in
  // window pixels from it, and the empty Node is where the result lands.
  engine::Entity gauge(hud::Figure f, canvas::Virt rect) {
    return world.spawn(engine::Node{}, engine::ImageNode{}, rect, hud::Gauge{f});
  }
  canvas::Stats& stats() { return world.resource_mut<canvas::Stats>(); }
  const engine::Node& node(engine::Entity e) { return *world.get<engine::Node>(e); }
  engine::World world;
};

// Covers the three ways a maximum of zero or a partial figure is treated: life without a maximum
// is full, mana is scaled, and the shield without a maximum disappears although its current figure
// is 10.
TEST_F(BarReadouts, OrbsDrainFromTheTop) {
  const engine::Entity life = gauge(hud::Figure::Life, {158, 432, 203, 471});
  const engine::Entity mana = gauge(hud::Figure::Mana, {437, 432, 482, 471});
  const engine::Entity shield = gauge(hud::Figure::Shield, {204, 431, 220, 470});
  stats().life = 0, stats().max_life = 0;     // no maximum: drawn full
  stats().mana = 25, stats().max_mana = 100;  // a quarter left
  stats().sd = 10, stats().max_sd = 0;        // the shield never announced
  world.run_system(hud::update_bar_readouts);

  EXPECT_EQ(node(life).top, engine::Val::px(864.0f));
  EXPECT_EQ(node(life).height, engine::Val::px(78.0f));
  // Three quarters of the 39 units are gone, so the top moves down 29.25 units to 922.5 pixels and
  // 19.5 pixels remain. Top plus height is still 942, the orb's bottom edge at 471 units, so only
  // the upper edge moves.
  EXPECT_EQ(node(mana).top, engine::Val::px((432.0f + 0.75f * 39.0f) * 2.0f));
  EXPECT_EQ(node(mana).height, engine::Val::px(0.25f * 39.0f * 2.0f));
  EXPECT_EQ(node(shield).display, engine::Display::None);

  // More than the maximum shows a full orb.
  stats().mana = 300;
  // 300 of 100 is held at a fraction of 1; unclamped, the orb would grow to three times its 78
  // pixels.
  world.run_system(hud::update_bar_readouts);
  EXPECT_EQ(node(mana).height, engine::Val::px(78.0f));
}

// Level 1 spans 0 to 100 points, so 55 points are 5.5 tenths. The bar shows only the part within
// the current tenth, here 0.5 of its 629 units, while the whole tenths are a separate digit.
TEST_F(BarReadouts, ExperienceTenthsAndGlow) {
  EXPECT_FLOAT_EQ(hud::exp_tenths(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(hud::exp_tenths(1, 55), 5.5f);
  EXPECT_FLOAT_EQ(hud::exp_tenths(1, 100), 9.999f);  // a full level never shows 10
  // Level 0 has no span to divide by, so any experience gives zero tenths.
  EXPECT_FLOAT_EQ(hud::exp_tenths(0, 500), 0.0f);
  // The figure equals 309 * 300 * 300 * 10 = 278,100,000 plus 54 * 45 * 45 * 1000 = 109,350,000
  // for the 45 levels above 255.
  EXPECT_EQ(hud::exp_for_level(300), 387'450'000u);

  EXPECT_NEAR(hud::glow_start_fraction(1, 52, 55), 0.2f, 1e-5f);  // same tenth: from the old fraction
  // 48 to 55 goes from 4.8 to 5.5 tenths. The old fraction 0.8 belongs to the tenth already
  // filled, so the glow has to begin at 0.
  EXPECT_FLOAT_EQ(hud::glow_start_fraction(1, 48, 55), 0.0f);  // a new tenth: from its start

  // The rect has no width of its own: it gives the left edge at 2 and the height, and the system
  // sets the node's width from the experience.
  const engine::Entity fill = world.spawn(engine::Node{}, engine::ImageNode{}, canvas::Virt{2, 473, 2, 477}, hud::ExpBar{});
  const engine::Entity glow = world.spawn(engine::Node{}, hud::ExpGlow{});
  stats().level = 1;
  stats().experience = 52;
  world.run_system(hud::update_bar_readouts);
  EXPECT_NEAR(node(fill).width.value, 629.0f * 0.2f * 2.0f, 1e-3f);
  EXPECT_EQ(node(glow).display, engine::Display::None);  // the first figure is no gain
  stats().experience = 55;
  world.run_system(hud::update_bar_readouts);
  EXPECT_NEAR(node(fill).width.value, 629.0f * 0.5f * 2.0f, 1e-3f);
  EXPECT_EQ(node(glow).display, engine::Display::Flex);
  // The glow begins where the fill ended before the gain: 0.2 * 629 = 125.8 units, plus the bar's
  // left edge at 2, is 127.8 units or 255.6 pixels.
  EXPECT_NEAR(node(glow).left.value, (0.2f * 629.0f + 2.0f) * 2.0f, 1e-3f);
}

// With centring on, the two digits of 10 start 8.4 units left of x = 100, at 91.6, and the next
// follows 6.72 further on, at 98.32.
TEST_F(BarReadouts, GlyphsCentredAndRebuiltOnlyOnChange) {
  const auto glyphs = hud::layout_number_glyphs(world, {}, 10, 100.0f, 50.0f, true);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(world.get<canvas::Virt>(glyphs[0])->x0, 100.0f - 8.4f);
  EXPECT_FLOAT_EQ(world.get<canvas::Virt>(glyphs[1])->x0, 100.0f - 8.4f + 6.72f);
  EXPECT_FLOAT_EQ(world.get<canvas::Virt>(glyphs[1])->y1, 50.0f + 11.2f);

  // Both numbers start without glyphs, so the first run has to draw even a figure of 0 that equals
  // the starting one.
  const engine::Entity life = world.spawn(hud::BarNumber{hud::Figure::Life, 0, 183, 462, {}, false, 0});
  const engine::Entity mana = world.spawn(hud::BarNumber{hud::Figure::Mana, 0, 467, 462, {}, false, 0});
  stats().life = 120;
  world.run_system(hud::update_bar_readouts);
  // A copy, not a reference: the next run replaces the component's list, and the old entity ids
  // are needed to see that those glyphs are gone.
  const auto first = world.get<hud::BarNumber>(life)->glyphs;
  const auto zero = world.get<hud::BarNumber>(mana)->glyphs;
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(zero.size(), 1u);  // 0 is one digit

  stats().life = 121;
  world.run_system(hud::update_bar_readouts);
  const auto second = world.get<hud::BarNumber>(life)->glyphs;
  ASSERT_EQ(second.size(), 3u);
  // All three old glyphs are despawned, even though only the last digit of 120 differs from 121.
  for (engine::Entity g : first) EXPECT_FALSE(world.alive(g));
  EXPECT_EQ(world.get<hud::BarNumber>(mana)->glyphs, zero);  // 0 -> 0 keeps its glyphs
}

// Systems are run for their effect on the world, so the finding leaves through this global. It is
// cleared at the start of each run, or one change would be reported for ever.
bool g_readout_changed = false;
void note_readout_changed(engine::World& w) {
  g_readout_changed = false;
  for (auto [e] : w.query<>(engine::With<hud::Readout>{})) g_readout_changed |= w.is_changed<engine::Text>(e);
}

// Writing an equal text would still mark the component as changed. The first assertion also proves
// that the query finds the readout; with no match the flag would stay false and the later checks
// would pass emptily.
TEST_F(BarReadouts, AnUnchangedReadoutIsNotMarkedChanged) {
  const engine::Entity readout = world.spawn(engine::Node{}, engine::Text{}, hud::Readout{});
  world.run_system(hud::update_bar_readouts);
  world.run_system(note_readout_changed);
  ASSERT_TRUE(g_readout_changed) << "the first frame writes the text";
  const std::string shown = world.get<engine::Text>(readout)->text;
  EXPECT_TRUE(shown.ends_with("(0 , 0)")) << shown;
  for (int frame = 0; frame < 2; ++frame) {
    world.run_system(hud::update_bar_readouts);
    world.run_system(note_readout_changed);
    EXPECT_FALSE(g_readout_changed) << "frame " << frame << ": nothing new to show";
  }
}

// Content tier 11 off hides the shield orb and its digits whatever the maximum. The content list
// is read once per process, so the check runs in a process of its own.
TEST(BarReadoutsNoShield, TheShieldStaysHiddenWithItsTierOff) {
  // This style starts the test binary anew for the child, where a plain fork would inherit a
  // content list that an earlier test may already have had read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto hidden = [] {
    ::setenv("ORV_CONTENT", "no_shield", 1);
    engine::World world;
    engine::Window window;
    window.resolution.physical_width = 1280;
    window.resolution.physical_height = 960;
    world.spawn(std::move(window), engine::PrimaryWindow{});
    world.init_resource<hud::Sheets>();
    canvas::Stats& stats = world.init_resource<canvas::Stats>();
    // Both figures are valid and not zero, so only the content switch can hide the shield. Life's
    // two glyphs for 50 prove that the system ran and drew numbers.
    stats.sd = 40, stats.max_sd = 80;
    stats.life = 50, stats.max_life = 100;
    const engine::Entity orb = world.spawn(engine::Node{}, engine::ImageNode{}, canvas::Virt{204, 431, 220, 470}, hud::Gauge{hud::Figure::Shield});
    const engine::Entity digits = world.spawn(hud::BarNumber{hud::Figure::Shield, 0, 212, 450, {}, false, 0});
    const engine::Entity life = world.spawn(hud::BarNumber{hud::Figure::Life, 0, 183, 462, {}, false, 0});
    world.run_system(hud::update_bar_readouts);
    return world.get<engine::Node>(orb)->display == engine::Display::None && world.get<hud::BarNumber>(digits)->glyphs.empty() &&
           world.get<hud::BarNumber>(life)->glyphs.size() == 2;
  };
  // The lambda is called inside the child, so its environment change never reaches the other
  // tests; the exit code carries the result back.
  EXPECT_EXIT(std::exit(hidden() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Key 0 sums durability over the healing kinds of group 14: 3 + 5 + 7 = 15. The group 13 item is
// left out, and slot 120 adds its 4 only after the extensions are opened.
TEST_F(BarReadouts, PotionCountsAddUpTheFamily) {
  inventory::Inventory bag;
  items::Item small{.index = 1, .group = 14, .level = 0, .durability = 3};
  items::Item big{.index = 2, .group = 14, .level = 0, .durability = 5};
  items::Item levelled{.index = 2, .group = 14, .level = 1, .durability = 7};
  items::Item other{.index = 2, .group = 13, .level = 0, .durability = 9};
  items::Item beyond{.index = 3, .group = 14, .level = 0, .durability = 4};
  bag.items = {{12, small}, {13, big}, {14, levelled}, {15, other}, {120, beyond}};
  EXPECT_EQ(hud::potion_count(bag, 0), 15u) << "healing potions count at any level; a closed block does not";
  bag.open_extensions = 2;
  EXPECT_EQ(hud::potion_count(bag, 0), 19u);
  EXPECT_EQ(hud::potion_count(bag, 1), 0u);
  // The quick slot names index 2, group 13, level 0, which matches only the item with durability
  // 9. Before this, key 1 used its own family, of which the bag holds nothing.
  bag.quick_slots[1] = inventory::QuickSlot{2, 13, 0};
  EXPECT_EQ(hud::potion_count(bag, 1), 9u) << "a key tied to another kind counts that kind";
  EXPECT_DEATH(hud::potion_count(bag, 4), "potion hot key 4 does not exist") << "the bar has four keys";
}

// Maps of one group share a name. A number without a group gives nullopt from map_group, yet
// map_display_name still returns some text for it.
TEST(MapDisplayName, GroupsShareOneName) {
  EXPECT_EQ(hud::map_display_name(52), hud::map_display_name(14));
  EXPECT_EQ(hud::map_display_name(57), hud::map_display_name(58));
  EXPECT_EQ(hud::map_group(36), 24);
  EXPECT_EQ(hud::map_group(99), std::nullopt);
  EXPECT_FALSE(hud::map_display_name(99).empty());
}

}  // namespace
