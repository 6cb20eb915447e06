// The windows' changing texts: pelk colours, the vault's fee, the experience a level needs, fruit
// chances, stat scrolls and buffs on the figures, the cross-fading class and server lines, and the
// refresh writing the tagged lines and the plus buttons.
#include "effects_core/buffs.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud_core/buff_clocks.hpp"
#include "ui/painter.hpp"
#include "windows/panels/panel_rig.hpp"
#include "windows/panels/window_texts.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv::windows;

// Checks the functions that work out colours, fees, chances and totals, then the refresh that puts
// them on screen. The refresh tests spawn bare lines carrying only a tag, change the hero's stats,
// the Vault or the buffs, run a frame and read the text and colour back. Nothing is written to a
// line by hand, so what it shows after the frame comes from its tag and those resources.
TEST(WindowTexts, PelkColoursByAmount) {
  const engine::Color pale = pelk_colour(0), green = pelk_colour(100'000), orange = pelk_colour(1'000'000), red = pelk_colour(10'000'000);
  // Each colour starts exactly at its threshold, and one pelk less still has the colour below.
  EXPECT_EQ(pelk_colour(99'999), pale);
  EXPECT_EQ(pelk_colour(999'999), green);
  EXPECT_EQ(pelk_colour(9'999'999), orange);
  EXPECT_NEAR(red.r, 1.0f, 1e-6);
  EXPECT_EQ(red.g, 0.0f);
  EXPECT_NEAR(green.g, 201.0f / 255.0f, 1e-6);
  EXPECT_NEAR(pale.b, 150.0f / 255.0f, 1e-6);
}

TEST(WindowTexts, TheVaultFee) {
  struct Case {
    std::uint16_t level;
    bool locked;
    std::uint32_t fee;
  };
  // The fees fit level x level / 25, at least 1, plus 2 x level when locked, rounded down: level
  // 60 gives 144, cut to 140, and level 170 gives 1156, cut to 1100. Level 400 gives 6400 + 800 =
  // 7200.
  for (const Case& c : {Case{1, false, 1}, Case{0, false, 1}, Case{100, false, 400}, Case{400, true, 7200}, Case{60, false, 140},
                        Case{170, false, 1100}})
    EXPECT_EQ(vault_fee(c.level, c.locked), c.fee) << c.level << (c.locked ? " locked" : "");
}

TEST(WindowTexts, ExperienceFruitsAndScrolls) {
  EXPECT_EQ(next_level_experience(1), 100u);
  // Both levels fit 10 x level x level x (level + 9), which is 100 at level 1; at 256 another
  // 10,000 comes on top.
  EXPECT_EQ(next_level_experience(256), 10ull * 256 * 256 * 265 + 10'000);
  EXPECT_EQ(fruit_chance(10, 0), 100u);
  // The noted numbers fit z = (level - 10) x w with w as the second argument. With w = 0 every
  // limit is 0 too, z is below none of them, and the chance ends at 50.
  EXPECT_EQ(fruit_chance(11, 0), 50u);
  EXPECT_EQ(fruit_chance(11, 100), 90u);  // z = 100 < 10 w
  EXPECT_EQ(fruit_chance(40, 100), 70u);  // z = 3000: not below 3000, below 5000
  EXPECT_FLOAT_EQ(scroll_factor(220), 1.1f);
  EXPECT_FLOAT_EQ(scroll_factor(400), 1.1f);

  orv::canvas::Stats stats;
  stats.level = 230;
  orv::item_info::HeroFigures f;
  // Chosen so that the scroll leaves a fraction: 101 x 1.1 = 111.1, which must come out as 111.
  f.defence = 101;
  f.damage_min = 10;
  f.damage_max = 20;
  const WindowTotals scrolled = window_totals(f, {45}, stats, std::nullopt, std::nullopt);
  EXPECT_EQ(scrolled.defence, 111u);
  EXPECT_EQ(scrolled.damage_max, 20u) << "only the defence scroll";
  // Buffs are added as flat amounts, 10 + 5 and 101 + 40, where the scroll multiplies.
  const WindowTotals buffed = window_totals(f, {}, stats, 5u, 40u);
  EXPECT_EQ(buffed.defence, 141u);
  EXPECT_EQ(buffed.damage_min, 15u);
  EXPECT_TRUE(buffed.damage_buff && buffed.defence_buff);
}

TEST(WindowTexts, TheClassAndServerLinesNeverShowTogether) {
  // Steps finely through seven seconds, since an overlap of the two fades could be short.
  for (float t = 0.0f; t < 7.0f; t += 0.05f) {
    const auto [cls, server] = class_and_server_alpha(t);
    EXPECT_TRUE(cls == 0.0f || server == 0.0f) << t;
  }
  EXPECT_EQ(class_and_server_alpha(0.0f), (std::pair{0.0f, 0.0f}));
  EXPECT_EQ(class_and_server_alpha(1.5f).second, 1.0f);
  EXPECT_EQ(class_and_server_alpha(4.7f).first, 1.0f);
}

// Lines start as "?", so a line the refresh cleared can be told from one it never reached.
struct Texts : windows_test::PanelRig {
  engine::Entity line(CharLine tag) {
    return world().spawn(engine::Text{"?"}, engine::TextColor{engine::colors::white}, tag);
  }
  // Black instead of white, so a colour the refresh leaves alone differs from the character lines'
  // white.
  template <class C>
  engine::Entity tagged_line(C tag) {
    return world().spawn(engine::Text{"?"}, engine::TextColor{engine::colors::black}, tag);
  }
  std::string text(engine::Entity e) { return world().get<engine::Text>(e)->text; }
  engine::Color colour(engine::Entity e) { return world().get<engine::TextColor>(e)->color; }
};

TEST(RefreshWindowTexts, PelkVaultAndCharacterLines) {
  Texts t;
  orv::canvas::Stats& s = t.stats();
  s.name = "Hero";
  s.pelk = 1'234'567;
  s.level = 100;
  s.free_points = 0;
  s.experience = 5;
  s.vitality = 25;
  t.world().resource_mut<Vault>() = Vault{100'000, kNoPelkAction, true};
  const engine::Entity pelk = t.tagged_line(PelkText{});
  const engine::Entity title = t.tagged_line(VaultLine{0}), stored = t.tagged_line(VaultLine{1}), fee = t.tagged_line(VaultLine{2});
  const engine::Entity level = t.line({3, 0, 0}), points = t.line({4, 0, 0}), exp = t.line({5, 0, 0});
  // The last tag has nothing to show, and its line must be emptied, not left as it was.
  const engine::Entity strength = t.line({8, 0, 0}), defence = t.line({9, 1, 0}), nothing = t.line({9, 2, 3});
  t.frame();
  EXPECT_EQ(t.text(pelk), "1,234,567");
  EXPECT_EQ(t.colour(pelk), pelk_colour(1'234'567));
  EXPECT_EQ(t.text(title), "Vault (locked)");
  EXPECT_EQ(t.text(stored), "100,000");
  EXPECT_EQ(t.text(fee), "600");  // 400 + 2 x 100 locked
  EXPECT_EQ(t.colour(fee), engine::colors::black) << "the fee keeps the builder's colour";
  EXPECT_EQ(t.text(level), "Level 100");
  EXPECT_EQ(t.colour(level), engine::colors::white);
  EXPECT_EQ(t.text(points), "") << "no free points";
  EXPECT_EQ(t.text(exp), "Exp 5 of " + std::to_string(next_level_experience(100)));
  // The label in the text table has a space on either side; the line must start without one.
  EXPECT_EQ(t.text(strength), "Strength 0");
  EXPECT_EQ(t.text(defence).rfind("Defense ", 0), 0u);
  EXPECT_EQ(t.text(nothing), "");

  // A defence scroll turns the defence line magenta.
  t.world().init_resource<orv::effects::Buffs>().by_index[orv::effects::kHeroNumber] = {45};
  t.frame();
  EXPECT_EQ(t.colour(defence), orv::ui::rgb255(255, 0, 240));
}

TEST(RefreshWindowTexts, PlusButtonsShowWithPointsToSpend) {
  Texts t;
  std::vector<engine::Entity> plus;
  for (std::uint8_t row = 0; row < 5; ++row) plus.push_back(t.world().spawn(engine::Node{}, StatButton{row}));
  auto shown = [&] {
    std::vector<bool> out;
    for (engine::Entity e : plus) out.push_back(t.world().get<engine::Node>(e)->display == engine::Display::Flex);
    return out;
  };
  t.stats().free_points = 0;
  t.frame();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
  t.stats().free_points = 3;
  t.frame();
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false}));
  // The points stay at 3, so the class code alone brings up the fifth button.
  t.stats().class_code = 5;
  t.frame();
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true}));
}

TEST(RefreshWindowTexts, TheDefenceBuffFromTheServerOrTheHerosOwnCast) {
  Texts t;
  t.stats().energy = 100;
  const engine::Entity defence = t.line({9, 1, 0});
  t.frame();
  const std::string plain = t.text(defence);
  t.world().init_resource<orv::hud::BuffAmounts>().amounts[2] = 40;
  t.frame();
  // Skips the eight characters of "Defense " to reach the number, so the checks hold whatever the
  // base defence is.
  const int base = std::stoi(plain.substr(8));
  EXPECT_EQ(t.text(defence), "Defense " + std::to_string(base + 40));
  EXPECT_EQ(t.colour(defence), orv::ui::rgb255(100, 150, 255));
  // With the server's amount gone, only the hero's own cast is left to count. 100 energy gives 100
  // / 8 = 12 in whole numbers, and 2 more makes 14.
  t.world().resource_mut<orv::hud::BuffAmounts>().amounts.clear();
  t.world().init_resource<orv::hud::OwnBuffs>().types.insert(2);
  t.frame();
  EXPECT_EQ(t.text(defence), "Defense " + std::to_string(base + 14)) << "energy / 8 + 2";
}

}  // namespace
