/*
 * Checks the sound and icon choices for skills. The sound by number, the swing sound by the items
 * in hand and the icon cell by sheet are functions of their arguments, so tables of cases cover
 * them. The last test differs: it sets up game data folders and asks for icon cells without
 * passing the brand flags, so the result depends on files and on a lookup kept for the whole run.
 */
#include "orv/tables/data_statics.hpp"
#include "shell/test_env.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills_core/swing_sound.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using orv::skills::HandItem;
using orv::skills::IconCell;

// Every number has a sound: those without an entry of their own, up to 65535, fall back to
// sMagic.wav. Pairs such as 25 and 26, 37 and 38 or 74 and 75 catch an entry that slips by one.
TEST(SkillSounds, TableByNumber) {
  struct Case { std::uint16_t skill; const char* path; };
  for (const Case c : {Case{0, "Sound/sMagic.wav"}, Case{1, "Sound/pHeartBeat.wav"}, Case{4, "Sound/eMeteorite.wav"},
                       Case{6, "Sound/sMagic.wav"}, Case{18, "Sound/sKnightDefense.wav"},
                       Case{25, "Sound/sMagic.wav"}, Case{26, "Sound/sKnightDefense.wav"},
                       Case{37, "Sound/sKnightDefense.wav"}, Case{38, "Sound/eBlastPoison_1.wav"},
                       Case{41, "Sound/sKnightSkill4.wav"}, Case{44, "Sound/sMagic.wav"},
                       Case{56, "Sound/sKnightSkill3.wav"}, Case{58, "Sound/eHellFire2_1.wav"},
                       Case{66, "Sound/sKnightSkill1.wav"}, Case{74, "Sound/eFirebust.wav"},
                       Case{75, "Sound/sMagic.wav"}, Case{78, "Sound/Ostranne_firescream.wav"},
                       Case{79, "Sound/sMagic.wav"}, Case{65535, "Sound/sMagic.wav"}}) {
    EXPECT_EQ(orv::skills::skill_sound_path(c.skill), c.path) << c.skill;
  }
}

// The caller passes in the random draw r, which keeps the result repeatable. It matters only for
// plain weapons: 0.2 gives the first swing sound, 0.5 and 0.7 the second, so 0.5 already belongs
// to the second. A bow in the left hand wins over whatever the right one holds, and two empty
// hands give no sound at all.
TEST(SkillSounds, SwingByHands) {
  const HandItem none{};
  const HandItem bow{1, 4, false}, not_bow{7, 4, false}, crossbow{3, 4, false}, quiver{15, 4, false};
  const HandItem light{10, 0, false}, spear{0, 3, false}, sword{2, 0, false};
  struct Case { HandItem right, left; float r; std::optional<std::string_view> sound; };
  for (const Case& c : {Case{none, none, 0.0f, std::nullopt}, Case{sword, bow, 0.9f, "Sound/eBow.wav"},
                        Case{light, bow, 0.0f, "Sound/eBow.wav"}, Case{none, not_bow, 0.7f, "Sound/eSwingWeapon2.wav"},
                        Case{none, sword, 0.2f, "Sound/eSwingWeapon1.wav"},
                        Case{light, none, 0.0f, "Sound/eSwingLightSword.wav"},
                        Case{spear, not_bow, 0.0f, "Sound/eSwingLightSword.wav"},
                        Case{crossbow, none, 0.0f, "Sound/eCrossbow.wav"},
                        Case{quiver, none, 0.0f, "Sound/eSwingWeapon1.wav"},
                        Case{sword, none, 0.5f, "Sound/eSwingWeapon2.wav"}}) {
    EXPECT_EQ(orv::skills::swing_sound_for(c.right, c.left, c.r), c.sound)
        << c.right.group << "/" << c.right.index << " " << c.left.group << "/" << c.left.index;
  }
}

// A cell is 60 by 84, given as left, top, right, bottom. Skills 9, 12 and 56 sit at n - 1 in rows
// of eight: 12 gives 11, so column 3, row 1, at (180, 84). Not every skill follows that count: 29
// would land in column 4, row 3, but belongs in column 2, row 4. With its brand flag set, 29 or 37
// takes a picture of its own instead.
TEST(SkillIcons, CellsBySheet) {
  const orv::tables::BrandSkillIcons none{}, both{true, true};
  struct Case { std::uint16_t n; bool greyed; orv::tables::BrandSkillIcons brands; IconCell cell; };
  for (const Case& c : {
           Case{0, false, none, {"newui_skill.OZJ", 0, 0, 60, 84}},
           Case{1, false, none, {"newui_skill.OZJ", 0, 0, 60, 84}},
           Case{9, false, none, {"newui_skill.OZJ", 0, 84, 60, 168}},
           Case{12, true, none, {"newui_non_skill.OZJ", 180, 84, 240, 168}},
           Case{29, false, none, {"newui_skill.OZJ", 120, 336, 180, 420}},
           Case{37, true, none, {"newui_non_skill.OZJ", 360, 336, 420, 420}},
           Case{29, true, both, {"TarnSkill29_non.OZT", 0, 0, 60, 84}},
           Case{37, false, both, {"TarnSkill37.OZT", 0, 0, 60, 84}},
           Case{56, false, none, {"newui_skill.OZJ", 420, 504, 480, 588}},
           Case{57, false, none, {"newui_skill2.OZJ", 0, 0, 60, 84}},
           Case{66, true, none, {"newui_non_skill2.OZJ", 180, 0, 240, 84}},
           Case{76, false, none, {"newui_command.OZJ", 240, 0, 300, 84}},
           Case{121, true, none, {"newui_non_command.OZJ", 60, 0, 120, 84}},
           Case{124, false, none, {"newui_skill2.OZJ", 180, 672, 240, 756}},
       }) {
    EXPECT_EQ(orv::skills::skill_icon_cell_with(c.n, c.greyed, c.brands), c.cell) << c.n << (c.greyed ? " greyed" : "");
  }
}

// The brand icons the cells use are looked up once a run, as the game data's pictures are read:
// the overlay's copy counts and letter case does not. Run in a process of its own, so that the
// lookup is this test's.
TEST(SkillIcons, BrandIconsAreTheInterfaceFilesFoundOnFirstUse) {
  // This style starts the test binary afresh for the child and runs this test again from its top.
  // A plain fork would inherit a lookup already made by an earlier test in the same process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  orv::test::TempDir tmp;
  // Only the plain picture of 29 exists, yet the greyed cell below is expected to name the _non
  // file: finding the plain one settles both.
  tmp.write("Data/interface/tarnskill29.ozt", "x");
  tmp.write("Overlay/Interface/TarnSkill37.OZT", "x");
  orv::test::ScopedEnv env;
  // ORV_BUNDLE_DATA is cleared so that a value from the surrounding environment cannot influence
  // the lookup.
  env.set("ORV_DATA", (tmp / "Data").string()).set("ORV_OVERLAY", (tmp / "Overlay").string()).unset("ORV_BUNDLE_DATA");
  const auto brands_found = [&] {
    const IconCell brand29{"TarnSkill29_non.OZT", 0, 0, 60, 84}, brand37{"TarnSkill37.OZT", 0, 0, 60, 84};
    // These calls must come before the overlay is removed, since the first of them triggers the
    // lookup. Skill 37 has its picture in the overlay only, so a second look at the disk would
    // lose it.
    bool ok = orv::skills::skill_icon_cell(29, true) == brand29 && orv::skills::skill_icon_cell(37, false) == brand37;
    std::filesystem::remove_all(tmp / "Overlay");
    ok = ok && orv::skills::skill_icon_cell(37, false) == brand37;  // not looked up again
    std::filesystem::remove_all(tmp.path());  // the child's own folder; exit skips destructors
    return ok;
  };
  // The lambda runs in the child alone, and its verdict reaches the parent as the exit code: 0
  // when all cells matched, otherwise 1.
  EXPECT_EXIT(std::exit(brands_found() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
