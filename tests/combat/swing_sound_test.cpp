/*
 * Runs a table of hand items and numbers r through swing_sound_for and compares the sound file it
 * gives, or the lack of one.
 */
#include "skills_core/swing_sound.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(SwingSound, ByTheHandsFirstMatchWins) {
  using orv::skills::HandItem;
  const HandItem none{};
  const HandItem bow{3, 4, false};
  const HandItem bolts{7, 4, false};
  // The crossbow and the light sword share the first number, 10, so only the second, 4 against 0,
  // tells them apart.
  const HandItem crossbow{10, 4, false};
  const HandItem light_sword{10, 0, false};
  const HandItem spear0{0, 3, false};
  const HandItem sword{1, 0, false};
  struct Case {
    HandItem right, left;
    float r;
    const char* expected;  // null: no sound
  };
  // Bolts alone fall through to the plain weapon sounds, where r decides: 0.49 gives the first and
  // 0.5 already the second.
  const std::vector<Case> cases{
      {none, none, 0.1f, nullptr},
      {none, bow, 0.9f, "Sound/eBow.wav"},
      {none, bolts, 0.7f, "Sound/eSwingWeapon2.wav"},
      {light_sword, none, 0.1f, "Sound/eSwingLightSword.wav"},
      {spear0, none, 0.1f, "Sound/eSwingLightSword.wav"},
      {crossbow, bolts, 0.9f, "Sound/eCrossbow.wav"},
      {sword, none, 0.49f, "Sound/eSwingWeapon1.wav"},
      {sword, none, 0.5f, "Sound/eSwingWeapon2.wav"},
  };
  for (const Case& c : cases) {
    const auto sound = orv::skills::swing_sound_for(c.right, c.left, c.r);
    if (!c.expected) EXPECT_FALSE(sound);
    else EXPECT_EQ(sound.value_or("none"), c.expected);
  }
}
