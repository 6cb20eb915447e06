// What a press on a menu button does to the options, the menu's windows and the helper.
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "helper_core/helper.hpp"
#include "menu_ui/menu_nodes.hpp"
#include "menu_ui/option_actions.hpp"
#include "menu_world.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

namespace orv::menu_ui {
namespace {

using menu_ui_test::insert_options;
using menu_ui_test::press;

TEST(MenuClicks, TheSystemMenusEntriesOpenAndCloseItsWindows) {
  engine::World world;
  insert_options(world);
  // Set by hand, since pressing Option must do two things: close the system menu and open the
  // options window.
  world.resource_mut<menu::MenuOptions>().menu_open = true;
  press(world, {click::kOption, 0, 0});
  EXPECT_FALSE(world.resource<menu::MenuOptions>().menu_open);
  EXPECT_TRUE(world.resource<menu::MenuOptions>().options_open) << "Option opens the options window";
  // The second value of a MenuClick is its payload; for a tab it is the tab's index, stored as it
  // comes.
  press(world, {click::kTab, 2, 0});
  EXPECT_EQ(world.resource<menu::MenuState>().options_tab, 2);
  press(world, {click::kCloseOptions, 0, 0});
  EXPECT_FALSE(world.resource<menu::MenuOptions>().options_open);

  // The entry must both toggle its window and close the bar's menu, so the menu has to be open
  // first.
  world.resource_mut<menu::MenuOptions>().bar_menu_open = true;
  press(world, {click::kBarMove, 0, 0});
  EXPECT_TRUE(world.resource<menu::MenuOptions>().move_open) << "the bar's menu toggles the Move window";
  EXPECT_FALSE(world.resource<menu::MenuOptions>().bar_menu_open);
  press(world, {click::kCloseMove, 0, 0});
  EXPECT_FALSE(world.resource<menu::MenuOptions>().move_open);
}

TEST(MenuClicks, TogglesFlipTheirOptionAndTheCyclesStepThroughTheirValues) {
  engine::World world;
  insert_options(world);
  // Set to 1 so that the flip to 0 shows whatever the default is; the three options pressed after
  // it rely on being on by default.
  world.resource_mut<menu::GameOptions>().auto_attack_option = 1;
  press(world, {click::kAutomaticAttack, 0, 0});
  press(world, {click::kWhisperSound, 0, 0});
  press(world, {click::kWheelZoom, 0, 0});
  press(world, {click::kUsageStats, 0, 0});
  EXPECT_EQ(world.resource<menu::GameOptions>().auto_attack_option, 0);
  EXPECT_EQ(world.resource<menu::GameOptions>().whisper_sound, 0) << "on by default, so off after a press";
  EXPECT_FALSE(world.resource<menu::MenuOptions>().wheel_zoom);
  EXPECT_FALSE(world.resource<menu::MenuState>().usage_stats);
  // This flag lives outside the world and outlasts the test. It has to be kept equal to
  // MenuState's usage_stats at each press, and the second press below also leaves it true for the
  // tests that follow.
  EXPECT_FALSE(menu::usage_stats_flag.load()) << "the telemetry's copy follows";
  press(world, {click::kUsageStats, 0, 0});
  EXPECT_TRUE(menu::usage_stats_flag.load());

  world.resource_mut<menu::GameOptions>().fps_cap = 60;
  press(world, {click::kFrameRateCycle, 0, 0});
  EXPECT_EQ(world.resource<menu::GameOptions>().fps_cap, 120);
  // 80 is not one of the steps 50, 75 and 100; the cycle goes to the next step above it, 100.
  world.resource_mut<menu::GameOptions>().scale_3d = 80;
  press(world, {click::kResolutionCycle, 0, 0});
  EXPECT_EQ(world.resource<menu::GameOptions>().scale_3d, 100);

  // The cap stands at 120 and the scale at 100 from the presses above, so 30 and 50 can only come
  // from this press. The payload 3 wraps to preset 0.
  press(world, {click::kQuality, 3, 0});  // modulo 3: Saver
  EXPECT_EQ(world.resource<menu::GameOptions>().fps_cap, 30);
  EXPECT_EQ(world.resource<menu::GameOptions>().scale_3d, 50);
  EXPECT_FALSE(world.resource<menu::MenuOptions>().enhanced_looks);

  // One volume besides the master is enough to count as sound on. The master itself does not
  // count: after the first press it is still 80, yet the second press takes the sound as off and
  // turns it on.
  world.resource_mut<audio::Volumes>() = {80, 0, 0, 40};
  press(world, {click::kMusicAndSounds, 0, 0});
  EXPECT_EQ(world.resource<audio::Volumes>(), (audio::Volumes{80, 0, 0, 0})) << "any sound on: all off";
  press(world, {click::kMusicAndSounds, 0, 0});
  EXPECT_EQ(world.resource<audio::Volumes>(), (audio::Volumes{80, 50, 50, 50})) << "all off: all at 50, master kept";
}

TEST(OptionCycles, FixedSequences) {
  // The flag takes 120 out of the sequence: 60 goes to 120 without it and back to 30 with it.
  struct Rate {
    std::uint8_t from;
    bool phone;
    std::uint8_t to;
  };
  // A rate outside the sequence, such as 45 or the uncapped 0, starts again at 30, so the cycle
  // cannot get stuck on a value set elsewhere.
  for (const Rate r : {Rate{30, false, 60}, {60, false, 120}, {60, true, 30}, {120, false, 30}, {45, false, 30}, {0, false, 30}})
    EXPECT_EQ(next_frame_rate(r.from, r.phone), r.to) << int(r.from) << " phone " << r.phone;
  for (const auto& [from, to] : {std::pair{100, 50}, {50, 75}, {75, 100}, {80, 100}})
    EXPECT_EQ(next_resolution(static_cast<std::uint8_t>(from)), to) << from;

  // Switching on starts at level 1 and does not resume the old one: off at 5 becomes on at 1. From
  // there each press adds one up to 7, and any press from 7 upward is expected to switch off, as 9
  // does here, leaving the level alone.
  struct Mana {
    ManaChoice from, to;
  };
  for (const Mana m : {Mana{{false, 5}, {true, 1}}, {{true, 0}, {true, 1}}, {{true, 2}, {true, 3}}, {{true, 4}, {true, 5}},
                       {{true, 6}, {true, 7}}, {{true, 9}, {false, 9}}}) {
    const ManaChoice got = next_mana_choice(m.from);
    EXPECT_EQ(got.on, m.to.on) << int(m.from.level);
    EXPECT_EQ(got.level, m.to.level) << int(m.from.level);
  }
  // A level is tens of percent, so 3 reads 30%. Level 0 has a word of its own, and when the choice
  // is off the level is not shown at all.
  EXPECT_EQ(mana_choice_text(true, 3), "30%");
  EXPECT_EQ(mana_choice_text(true, 0), "Spells");
  EXPECT_EQ(mana_choice_text(false, 3), "Off");

  // The arguments are frame rate, resolution, effects and a flag that moves the frame rate of
  // Best: 60 without it, 120 with it. Every value has to match, or no preset is marked.
  EXPECT_EQ(matching_preset(30, 50, false, false), 0);
  EXPECT_EQ(matching_preset(60, 50, false, false), std::nullopt) << "the frame rate moved off Saver";
  EXPECT_EQ(matching_preset(60, 100, true, false), 2) << "Best is 60 fps where the phone layout is not in force";
  EXPECT_EQ(matching_preset(120, 100, true, true), 2);
}

TEST(MenuClicks, TheManaPotionChoiceReachesTheHelper) {
  engine::World world;
  insert_options(world);
  // The choice is split over two resources: on or off is in GameOptions, the level in the helper's
  // Setup. insert_options does not add Setup, so the test does, and a press must keep both in
  // step.
  helper::Setup setup;
  setup.mana_potion_at = 4;
  world.insert_resource(setup);
  world.resource_mut<menu::GameOptions>().auto_mana_potion = 1;
  press(world, {click::kManaCycle, 0, 0});
  EXPECT_EQ(world.resource<helper::Setup>().mana_potion_at, 5);
  // 9 lies above the last level of the cycle, so the next press must switch the potion off and not
  // go on to 10.
  world.resource_mut<helper::Setup>().mana_potion_at = 9;
  press(world, {click::kManaCycle, 0, 0});
  EXPECT_EQ(world.resource<menu::GameOptions>().auto_mana_potion, 0) << "past 70 %: off";
  EXPECT_EQ(world.resource<helper::Setup>().mana_potion_at, 9) << "the level stays";
  // Unlike the cycle, this click names its level. The press before left the potion off, so it must
  // also switch it on again.
  press(world, {click::kManaSet, 2, 0});
  EXPECT_EQ(world.resource<menu::GameOptions>().auto_mana_potion, 1);
  EXPECT_EQ(world.resource<helper::Setup>().mana_potion_at, 2);
}

TEST(MenuClicks, ThePadLayoutChoiceLogsItsName) {
  orv::test::LogCapture log;
  // At the default filter an extra debug line might go unseen; at debug level it would be captured
  // and break the total of three below.
  engine::log::init({.filter = "debug"});  // a click writes no line of its own either
  engine::World world;
  insert_options(world);
  // The order is that of the layout codes, 0 to 2, since the code in the click's payload picks the
  // name.
  const char* const names[] = {"Tablet", "Phone", "Desktop"};
  for (std::uint8_t code = 0; code < 3; ++code) {
    press(world, {click::kPadLayout, code, 0});
    EXPECT_EQ(world.resource<menu::GameOptions>().pad_layout, code);
    EXPECT_EQ(log.count(std::string("menu: iPad layout ") + names[code]), 1) << names[code];
  }
  EXPECT_EQ(log.count("menu: "), 3) << "one line a click";
  // Puts the logger back to its default settings, so the debug filter does not carry over to later
  // tests.
  engine::log::init({});
}

TEST(MenuClicks, ADeadHeroIsNotSentAway) {
  engine::World world;
  insert_options(world);
  world.resource_mut<menu::MenuOptions>().move_open = true;
  const engine::Entity hero = world.spawn(player::Player{});
  // Only this flag differs between the two equal presses, so the window staying open and then
  // closing is due to it alone.
  world.get_mut<player::Player>(hero)->dead = true;
  press(world, {click::kMoveRow, 0, 3});
  EXPECT_TRUE(world.resource<menu::MenuOptions>().move_open) << "refused: the window stays";
  world.get_mut<player::Player>(hero)->dead = false;
  press(world, {click::kMoveRow, 0, 3});
  EXPECT_FALSE(world.resource<menu::MenuOptions>().move_open);
}

TEST(MenuClicks, AHoveredButtonLightsItsLabelAndLetsItGoBack) {
  engine::World world;
  const engine::Color gold = engine::Color::linear_rgba(1.0f, 0.8f, 0.102f, 1.0f);
  const engine::Entity button = world.spawn(MenuClick{click::kQuality, 1, 0}, engine::Interaction::Hovered);
  // LabelOf ties the label to its button and keeps the label's resting colour. The hover system
  // reads the state from the button but paints the label, a separate entity.
  const engine::Entity label = world.spawn(LabelOf{button, gold}, engine::TextColor{gold});
  // A row has no label here: its own background is lit instead, and being pressed lights it just
  // as hovering does.
  const engine::Entity row = world.spawn(MenuClick{click::kMoveRow, 0, 2}, engine::Interaction::Pressed, engine::BackgroundColor{});
  world.run_system(hover_menu_buttons);
  EXPECT_EQ(world.get<engine::TextColor>(label)->color, engine::Color::linear_rgba(1, 1, 0, 1));
  EXPECT_EQ(world.get<engine::BackgroundColor>(row)->color, engine::Color::linear_rgba(0.8f, 0.8f, 0.102f, 0.6f));
  *world.get_mut<engine::Interaction>(button) = engine::Interaction::None;
  // By now the label's text colour is the lit yellow, so the gold can only come back from the copy
  // kept in LabelOf.
  world.run_system(hover_menu_buttons);
  EXPECT_EQ(world.get<engine::TextColor>(label)->color, gold) << "back to its own colour";
}

}  // namespace
}  // namespace orv::menu_ui
