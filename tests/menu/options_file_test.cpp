/*
 * Checks the one-line text form of the player's options in memory, without touching a disk.
 * read_options turns the text and an OptionEnv of switches into StoredOptions plus the words it
 * did not know, and format_options turns options back into a line. Numbers are told apart by their
 * position after the version word, while named words such as nomana or tab2 carry the rest.
 */
#include "menu/options_file.hpp"

#include <gtest/gtest.h>

namespace {

using orv::menu::format_options;
using orv::menu::OptionEnv;
using orv::menu::read_options;
using orv::menu::StoredOptions;

TEST(OptionsFile, DefaultsWithoutAFile) {
  const StoredOptions o = read_options("", {}).options;
  EXPECT_EQ(o, StoredOptions{});
  EXPECT_EQ(format_options(o, false), "v4 1 0 0 0 1 1 0 1 100 0 1 60 100\n");
  const StoredOptions phone = read_options("", {.phone = true}).options;
  // A phone's own defaults are a lower frame rate and 3D resolution than the 60 and 100 above.
  EXPECT_EQ(phone.frame_rate_cap, 30);
  EXPECT_EQ(phone.resolution_3d, 75);
}

TEST(OptionsFile, FullLineReadsAndFormatsBack) {
  // After v4 come automatic attack, effects, music, whisper sound, enhanced effects, wheel zoom,
  // tap, names, master, area, keep awake, frame rate, 3D resolution, chat split and window. Master
  // stands before area, and the values differ so that a swap of volumes would show.
  const std::string line = "v4 1 50 40 0 1 1 1 1 80 30 1 120 75 1 0 nomana tab2 nostats paddesktop";
  const StoredOptions o = read_options(line, {}).options;
  EXPECT_EQ(o.effects_volume, 50);
  EXPECT_EQ(o.music_volume, 40);
  EXPECT_EQ(o.master_volume, 80);
  EXPECT_EQ(o.area_volume, 30);
  EXPECT_TRUE(o.tap_inspects);
  EXPECT_EQ(o.frame_rate_cap, 120);
  EXPECT_EQ(o.resolution_3d, 75);
  EXPECT_EQ(o.chat_split, 1);
  EXPECT_EQ(o.window_optimized, 0);
  EXPECT_FALSE(o.drink_mana);
  EXPECT_EQ(o.options_tab, 2);
  EXPECT_FALSE(o.usage_stats);
  EXPECT_EQ(o.pad_layout, 2);
  EXPECT_EQ(format_options(o, false), line + "\n");
  // The v3 form knew no tap option.
  EXPECT_FALSE(read_options("v3" + line.substr(2), {}).options.tap_inspects);
}

TEST(OptionsFile, EveryChoiceRoundTrips) {
  // Values a player can reach come back exactly as written.
  StoredOptions o;
  o.frame_rate_cap = 30;
  o.automatic_attack = false;
  o.whisper_sound = true;
  o.names_always = false;
  o.chat_split = 0;
  o.chat_upright = 1;
  o.pad_layout = 1;
  o.options_tab = 1;
  const std::string text = format_options(o, false);
  EXPECT_EQ(read_options(text, {}).options, o) << text;
  // Not every pair need survive the first trip unchanged, so only stability is asked: what was
  // read once must read the same after being written again.
  for (std::uint8_t split : {0, 1, 2})
    for (std::uint8_t upright : {0, 1, 2}) {
      StoredOptions c;
      c.chat_split = split;
      c.chat_upright = upright;
      const StoredOptions back = read_options(format_options(c, false), {}).options;
      const StoredOptions again = read_options(format_options(back, false), {}).options;
      EXPECT_EQ(back, again) << int(split) << int(upright);
    }
}

TEST(OptionsFile, OddValuesAndLegacyLines) {
  // The expected columns run effects, music, area, master, frame rate, 3D resolution, which is not
  // the order of the numbers in the text.
  struct Case {
    const char* what;
    std::string text;
    OptionEnv env;
    std::uint8_t effects, music, area, master, fps, scale;
  };
  const Case cases[] = {
      {"legacy tenths", "0 7 12", {}, 70, 100, 70, 100, 60, 100},
      {"volumes capped", "v4 1 200 101 0 1 1 0 1 255 150", {}, 100, 100, 100, 100, 60, 100},
      {"3D 0 is the least", "v4 1 0 0 0 1 1 0 1 100 0 1 60 0", {}, 0, 0, 0, 100, 60, 25},
      {"3D 200 is the most", "v4 1 0 0 0 1 1 0 1 100 0 1 60 200", {}, 0, 0, 0, 100, 60, 100},
      {"bad words do not shift numbers", "v4 1 x 20 -3 30", {}, 20, 30, 0, 100, 60, 100},
      {"sound switch", "v4 1 10 20 0 1 1 0 1 90 40", {.sound = true}, 50, 50, 50, 90, 60, 100},
      {"test run silent", "v4 1 10 20 0 1 1 0 1 90 40", {.test_run = true}, 0, 0, 0, 90, 60, 100},
      {"a stored frame rate of 0 is the default", "v4 1 0 0 0 1 1 0 1 100 0 1 0", {}, 0, 0, 0, 100, 60, 100},
      {"a stored frame rate of 0 on a phone", "v4 1 0 0 0 1 1 0 1 100 0 1 0", {.phone = true}, 0, 0, 0, 100, 30, 75},
      {"fps switch", "v4 1 0 0 0 1 1 0 1 100 0 1 120", {.fps_cap = "0"}, 0, 0, 0, 100, 0, 100},
      {"scale switch clamped", "", {.scale = "10"}, 0, 0, 0, 100, 60, 25},
      {"any white space parts numbers", "v4\u00a01\u300010\u200320\t0 1 1 0 1 90 40", {}, 10, 20, 40, 90, 60, 100},
  };
  for (const Case& c : cases) {
    const StoredOptions o = read_options(c.text, c.env).options;
    EXPECT_EQ(o.effects_volume, c.effects) << c.what;
    EXPECT_EQ(o.music_volume, c.music) << c.what;
    EXPECT_EQ(o.area_volume, c.area) << c.what;
    EXPECT_EQ(o.master_volume, c.master) << c.what;
    EXPECT_EQ(o.frame_rate_cap, c.fps) << c.what;
    EXPECT_EQ(o.resolution_3d, c.scale) << c.what;
  }
}

TEST(OptionsFile, SwitchesAndTokens) {
  // The 3 in the chat split's place also stands for the upright chat, as the third check shows.
  // The window value 1 after it counts only on a phone.
  EXPECT_EQ(read_options("v4 1 0 0 0 1 1 0 1 100 0 1 60 100 3 1", {}).options.window_optimized, 0);
  EXPECT_EQ(read_options("v4 1 0 0 0 1 1 0 1 100 0 1 60 100 3 1", {.phone = true}).options.window_optimized, 1);
  EXPECT_EQ(read_options("v4 1 0 0 0 1 1 0 1 100 0 1 60 100 3 1", {}).options.chat_upright, 1);
  EXPECT_FALSE(read_options("v4", {.stats = "0"}).options.usage_stats);
  // The switch wins over the file's word in both directions.
  EXPECT_TRUE(read_options("v4 nostats", {.stats = "yes"}).options.usage_stats);
  EXPECT_FALSE(read_options("v4", {.no_drink_mana = true}).options.drink_mana);
  EXPECT_FALSE(read_options("v4", {.vanilla = true}).options.enhanced_effects);
  EXPECT_TRUE(read_options("v4 1 0 0 0 1 0", {.wheel_zoom = true}).options.wheel_zoom);
  EXPECT_FALSE(read_options("v4 1 0 0 0 1 0", {}).options.wheel_zoom);
  // A phone does not take the stored tab, and elsewhere a number too high falls back to the last
  // tab, 2.
  EXPECT_EQ(read_options("v4 tab1", {.phone = true}).options.options_tab, 0);
  EXPECT_EQ(read_options("v4 tab9", {}).options.options_tab, 2);
  EXPECT_EQ(read_options("v4 padphone", {.pad_layout = "desktop"}).options.pad_layout, 2);
  // The switch's value is matched by exact case, so Desktop is ignored and the file's padphone
  // stands.
  EXPECT_EQ(read_options("v4 padphone", {.pad_layout = "Desktop"}).options.pad_layout, 1);
  EXPECT_EQ(read_options("", {.chat_layout = "upright"}).options.chat_upright, 1);
  EXPECT_FALSE(read_options("v4 1 0 0 0 1 1 0 1 100 0 0", {}).options.keep_awake);
  EXPECT_FALSE(read_options("", {.test_run = true}).options.keep_awake);
}

TEST(OptionsFile, UnknownWordsAreReportedShortAndFew) {
  // The z ends the hex escape, which makes the second word one control character followed by zz.
  const auto read = read_options("v4 1 hello \x01zz nomana tab1 " + std::string(100, 'w') + " a b c d", {});
  // Known words are not counted: hello, ?zz, the long word and a fill the four places, and b, c
  // and d are dropped.
  ASSERT_EQ(read.unknown_words.size(), 4u);
  EXPECT_EQ(read.unknown_words[0], "hello");
  EXPECT_EQ(read.unknown_words[1], "?zz");
  // The 100 letters are cut short, which keeps a damaged file from flooding a report.
  EXPECT_LT(read.unknown_words[2].size(), 30u);
  EXPECT_TRUE(read_options("v4 1 0 nomana nostats padphone tab1", {}).unknown_words.empty());
}

}  // namespace
