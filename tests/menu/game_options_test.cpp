/*
 * Checks how switch strings and flags turn into the game options, first through a table of cases,
 * then through an app whose options were inserted before the setup ran.
 */
#include "menu/game_options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orv::menu::GameOptions;
using orv::menu::OptionSwitches;

TEST(GameOptionsFromSwitches, DefaultsPhoneDefaultsAndOverrides) {
  struct Case {
    const char* what;
    OptionSwitches switches;
    // Filled by position: frame cap (0 is uncapped), scale, pad layout (0 without a valid word, 1
    // phone, 2 desktop), keep awake.
    GameOptions want;
  };
  // Bad numbers meet two fates: a cap of "300" or " 30" (leading space) leaves the default 60,
  // while a scale is clamped, "0" to 25 and "200" to 100.
  const Case cases[] = {
      {"desktop defaults", {}, {60, 100, 0, true}},
      {"phone defaults", {.phone = true}, {30, 75, 0, true}},
      {"test run never keeps awake", {.test_run = true}, {60, 100, 0, false}},
      {"cap 0 is uncapped", {.fps_cap = "0"}, {0, 100, 0, true}},
      {"cap with plus", {.fps_cap = "+144"}, {144, 100, 0, true}},
      {"cap too large is ignored", {.fps_cap = "300"}, {60, 100, 0, true}},
      {"cap not a number is ignored", {.fps_cap = " 30"}, {60, 100, 0, true}},
      {"scale clamped up", {.scale = "0"}, {60, 25, 0, true}},
      {"scale clamped down", {.scale = "200"}, {60, 100, 0, true}},
      {"scale over phone default", {.scale = "50", .phone = true}, {30, 50, 0, true}},
      {"pad phone", {.pad_layout = "phone"}, {60, 100, 1, true}},
      {"pad desktop", {.pad_layout = "desktop"}, {60, 100, 2, true}},
      {"pad words are exact", {.pad_layout = "Phone"}, {60, 100, 0, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::menu::options_from_switches(c.switches), c.want) << c.what;
}

TEST(GameOptionsFromSwitches, InitKeepsOptionsAlreadyThere) {
  engine::App app;
  // Each value differs from the desktop defaults {60, 100, 0, true}, so a default written over any
  // field would show.
  app.insert_resource(GameOptions{1, 2, 1, false});
  orv::menu::init_game_options(app);
  EXPECT_EQ(app.world().resource<GameOptions>(), (GameOptions{1, 2, 1, false}));
  // The menu's options come from the switches too until the menu reads its file.
  ASSERT_TRUE(app.world().has_resource<orv::menu::MenuOptions>());
  // Only the variable's presence counts, not its value, so the check holds in either environment.
  EXPECT_EQ(app.world().resource<orv::menu::MenuOptions>().enhanced_looks, std::getenv("ORV_VANILLA") == nullptr);
}

}  // namespace
