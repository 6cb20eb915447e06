// The pet window: its figures, the life bar, the tabs and order buttons, and when it redraws.
#include "canvas/canvas.hpp"
#include "item_info/game_text.hpp"
#include "pet/pet_systems.hpp"
#include "pet_fixture.hpp"
#include "windows_core/open.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace pet_test;
using ::testing::Contains;
using ::testing::Not;

// The keys are the text numbers the window asks for. Number 1233 takes a pet's name, which gives
// "No Zavu Rizer", while the raven has a whole line of its own in 1169. The attack speed line
// expected below does not come from this table.
void fixture_texts() {
  orv::item_info::provide_game_text_table({{1217, "Pets"},
                                            {1187, "Zavu Rizer"},
                                            {1214, "Night Raven"},
                                            {1169, "No raven"},
                                            {1233, "No %s"},
                                            {200, "Level %d"},
                                            {358, "Life %d/%d"},
                                            {357, "Exp %d/%d"},
                                            {203, "Damage %d~%d (%d)"},
                                            {698, "Range %d"},
                                            {1218, "Orders"},
                                            {1219, "Basic"},
                                            {1220, "Random"},
                                            {1221, "With owner"},
                                            {1222, "Target"}});
}

struct WindowWorld : PetWorld {
  WindowWorld() {
    fixture_texts();
    // The raven's expected damage rests on this 400: at level 0 it gives 230 to 300, the same as
    // the first row of the figures test.
    world().init_resource<orv::canvas::Stats>().command = 400;
    world().resource_mut<orv::ui::Panes>().open("pet", 260, 0, 190, 429);
  }
  std::vector<std::string> texts() { return pane_texts("pet"); }
  // The life bar's fill: the window's node at y 117.
  std::optional<orv::canvas::Virt> life_fill() {
    // The bar is known by its top edge alone, compared exactly. That works because the pane is
    // opened at y 0; opening it elsewhere would make this return nullopt.
    for (auto [e, part, virt] : world().query<const orv::ui::Part, const orv::canvas::Virt>())
      if (part.pane == "pet" && virt.y0 == 117.0f) return virt;
    return std::nullopt;
  }
  template <class C>
  engine::Entity button(auto pick) {
    // Returns the first entity whose component satisfies pick, or the null entity if there is
    // none.
    for (auto [e, c] : world().query<const C>())
      if (pick(c)) return e;
    return engine::Entity::null();
  }
};

TEST(PetValues, FiguresFollowLevelStatsSkillAndWeapon) {
  struct Case {
    std::uint64_t tab;
    std::uint8_t level;
    pet::HeroFigures hero;
    pet::ShownValues want;
  };
  // Raven rows fit 180 + 15 a level + command/8 and 200 + 15 a level + command/4, raised by the
  // weapon's percentage: at level 30 with 800 and 20, 730 becomes 876 and 850 becomes 1020. Horse
  // rows fit 200/10 + 300/10 + 5 a level + 40 = 140, with half as much again for the maximum, cut
  // to a whole number: 1275 gives 1912.
  const Case cases[] = {
      {1, 0, {0, 400, 0, 0}, {230, 300, 1000, 28, 1100}},
      {0, 10, {200, 300, 40, 0}, {140, 210, 1160, 34, 2795100}},
      {1, 30, {0, 800, 0, 20}, {876, 1020, 1032, 60, 122143100}},
      {0, 255, {0, 0, 0, 0}, {1275, 1912, 5080, 224, 26600ull * 256 * 256 * 256}},
  };
  // The last figure fits (10 + n) * n * n * n * 100 with n one above the level: level 10 gives 21
  // * 1331 * 100 = 2795100. At level 255 it is far beyond 32 bits, so it has to be computed in 64.
  for (const Case& c : cases) EXPECT_EQ(pet::pet_shown_values(c.tab, c.level, c.hero), c.want) << int(c.level);
}

// Group and index choose the branch under test: group 9 has no definition, group 3 has power 0,
// group 4 has power 30 with level 0, index 9 has power 65535, and the rest have power 40 with
// level 60.
std::optional<orv::items::ItemDef> fake_def(std::uint8_t group, std::uint16_t index) {
  if (group == 9) return std::nullopt;
  orv::items::ItemDef def;
  def.magic_power = group == 3 ? 0 : (index == 9 ? 65535 : (group == 4 ? 30 : 40));
  def.level = group == 4 || index == 9 ? 0 : 60;
  return def;
}

// K is the definition's power, N its level and V the item's own level. The parts are summed and
// halved: the excellent sceptre gives (40 + 15) / 2 = 27. The group 5 weapon gives (40 + 21 + 15)
// / 2 = 38, where 21 is 1000/60 + 5, and then 2 * 5 more makes 48. The wrapping row is 65535 + 3,
// which becomes 2 in 16 bits and 1 after halving.
TEST(PetValues, RavenWeaponBonusFromPowerLevelExcellenceAndAncientSet) {
  auto weapon = [](std::uint8_t g, std::uint16_t i, std::uint8_t level, std::uint8_t exc, std::uint8_t anc) {
    orv::items::Item it = item(g, i);
    it.level = level;
    it.excellent = exc;
    it.ancient_set = anc;
    return std::optional(it);
  };
  struct Case {
    std::optional<orv::items::Item> weapon;
    std::uint32_t want;
  };
  const Case cases[] = {
      {std::nullopt, 0},
      {weapon(9, 0, 0, 0, 0), 0},       // no definition
      {weapon(3, 0, 5, 1, 0), 0},       // no power figure
      {weapon(2, 6, 0, 1, 0), 27},      // excellent sceptre: its own extra 15
      {weapon(2, 6, 11, 0, 0), 38},     // plain, level 11: (40 + 33 + 3) / 2
      {weapon(5, 0, 5, 1, 0), 48},      // excellent without an extra: 25K/N + 5, and 2V beyond group 2
      {weapon(4, 6, 0, 0, 1), 16},      // ancient, N 0: K + 30/60 + 2
      {weapon(4, 6, 0, 0, 4), 16},      // any ancient bit counts, not only the set tier's two
      {weapon(2, 9, 1, 0, 0), 1},       // 16-bit arithmetic wraps
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(pet::raven_weapon_bonus(cases[i].weapon, &fake_def), cases[i].want) << i;
}

TEST(PetWindow, RavenFiguresLifeBarAndOrders) {
  WindowWorld t;
  t.items()[1] = kRaven;  // durability 200 overrides the reported life
  // The reported life of 90 differs from the item's 200, so the text shows which of the two was
  // used.
  t.pets().raven = pet::PetReport{1, pet::PetInfo{0, 0, 90}};
  t.pets().tab = 1;
  t.frame();
  const auto texts = t.texts();
  for (const char* want : {"Pets", "Night Raven", "Level 0", "Life 200/255", "Exp 0/1100", "Damage 230~300 (1000)",
                           "Attack speed: 28", "Range 185", "Orders", "Basic", "Target"})
    EXPECT_THAT(texts, Contains(want));
  ASSERT_TRUE(t.life_fill());
  // The full bar is 147 wide, so 200 of 255 comes to 115.3 and is drawn as 115. The left edge,
  // 281, lies 21 inside the pane's 260.
  EXPECT_EQ(*t.life_fill(), orv::canvas::Virt::from_rect(281, 117, 115, 8));
  EXPECT_EQ(t.with<pet::Command>().size(), 4u);
  EXPECT_EQ(t.with<orv::ui::Close>().size(), 1u);

  // A durability of 2 would be 1.15 wide and is drawn as 1. At 0 there is no fill node at all,
  // rather than one of zero width.
  for (auto [durability, width] : {std::pair{255, 147.0f}, {0, 0.0f}, {2, 1.0f}}) {
    t.items()[1].durability = static_cast<std::uint8_t>(durability);
    t.frame();
    t.frame();
    if (width == 0.0f) {
      EXPECT_FALSE(t.life_fill()) << "life 0: the frame without fill";
      EXPECT_THAT(t.texts(), Contains("Life 0/255"));
    } else {
      ASSERT_TRUE(t.life_fill());
      EXPECT_EQ(t.life_fill()->width(), width);
    }
  }
}

// No pet is worn, so both tabs show their absent line. One frame after the press must be enough
// both to change the tab and to replace the old text.
TEST(PetWindow, AbsentPetLineAndTabSwitchRedrawAtOnce) {
  WindowWorld t;
  t.frame();
  EXPECT_THAT(t.texts(), Contains("No Zavu Rizer"));
  const engine::Entity raven_tab = t.button<pet::Tab>([](const pet::Tab& tab) { return tab.index == 1; });
  t.set_interaction(raven_tab, engine::Interaction::Pressed);
  t.frame();
  EXPECT_EQ(t.pets().tab, 1u);
  EXPECT_THAT(t.texts(), Contains("No raven"));
  EXPECT_THAT(t.texts(), Not(Contains("No Zavu Rizer")));
  EXPECT_FALSE(t.life_fill());
}

TEST(PetWindow, OrderButtonsArmOnlyWithTheRavenAndTheServerModeTurnsTheLabelYellow) {
  WindowWorld t;
  t.pets().tab = 1;
  // Looks the button up afresh at each press, because a redraw may have replaced the entity.
  auto press = [&](std::uint8_t n) {
    t.set_interaction(t.button<pet::Command>([n](const pet::Command& c) { return c.number == n; }),
                      engine::Interaction::Pressed);
    t.frame();
  };
  t.items()[1] = kRaven;
  t.pets().raven.present = 1;
  t.frame();
  t.items().erase(1);  // taken off: the buttons still stand this frame
  press(2);
  EXPECT_FALSE(t.pets().armed);
  t.items()[1] = kRaven;
  t.frame();
  // Taking a pet off clears its report, and wearing it again does not bring the report back, so
  // the test fills it in after the frame that noticed the raven.
  t.pets().raven.present = 1;  // the server's answer
  t.frame();
  press(2);
  EXPECT_TRUE(t.pets().armed);
  EXPECT_EQ(t.pets().picked, 2);

  // A label that is not found yields a default-built colour.
  auto colour_of = [&](std::string_view text) {
    for (auto [e, part, node_text, colour] :
         t.world().query<const orv::ui::Part, const engine::Text, const engine::TextColor>())
      if (part.pane == "pet" && node_text.text == text) return colour.color;
    return engine::Color{};
  };
  EXPECT_EQ(colour_of("With owner"), engine::Color::linear_rgba(1, 1, 1, 1)) << "picked, not yet confirmed";
  // Mode 2 with 0xFFFF as its target. The yellow follows the mode the server reports, not the
  // local pick, which was already 2 while the label was white.
  t.raw({0xC1, 7, 0xA7, 0, 2, 0xFF, 0xFF});
  t.frame();
  EXPECT_EQ(colour_of("With owner"), engine::Color::linear_rgba(1, 1, 0, 1));
}

TEST(PetWindow, ClosingTheCharacterWindowClosesItAndTheNodesGo) {
  WindowWorld t;
  t.world().init_resource<orv::windows::Open>();
  t.frame();
  EXPECT_FALSE(t.pane_nodes("pet").empty());
  // The pet window reacts to this flag going from true to false. It is therefore raised for one
  // frame first, and the pet window must stay open through that frame.
  t.world().resource_mut<orv::windows::Open>().character_open = true;
  t.frame();
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("pet"));
  t.world().resource_mut<orv::windows::Open>().character_open = false;
  t.frame();
  // The second frame gives the closed pane's nodes time to be removed before they are counted.
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("pet"));
  EXPECT_TRUE(t.pane_nodes("pet").empty());

  t.world().resource_mut<orv::windows::Open>().character_open = true;
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("pet")) << "opening it does not open the pet window";
}

}  // namespace
