// The skill tooltip: its lines (damage by class, costs, requirements in the warning style), the
// raven commands' lines, where the box stands, and which icon it explains.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "item_info/game_text.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/list/skill_tooltip.hpp"
#include "skills/list/tooltip_lines.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "web/under.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace sk = orv::skills;
using orv::item_info::game_text_fmt;
using sk::TipLine;

constexpr std::uint16_t kWarn = sk::kTipWarnStyle;

std::vector<std::string> texts(const std::vector<TipLine>& lines) {
  std::vector<std::string> out;
  for (const TipLine& l : lines) out.push_back(l.text);
  return out;
}

sk::SkillRecord record(std::string name, std::uint16_t damage, std::uint32_t distance, std::uint16_t mana) {
  sk::SkillRecord r;
  r.name = std::move(name);
  // Both fields get the same number, so these tests do not tell which of the two a line is made
  // from. Fields not set here, such as the energy base and the command need, keep their defaults.
  r.damage = r.figure = damage;
  r.distance = distance;
  r.mana = mana;
  return r;
}

TEST(SkillTooltipLines, ACommandShortfallIsShownInTheWarningStyle) {
  sk::SkillRecord r = record("Drake Call", 0, 0, 0);
  r.command = 30;
  // The stats are class number, energy, command and a fourth value that only the skill 16 test
  // below sets. Command 20 against a need of 30 gives the shortfall of 10.
  const auto lines = sk::skill_tooltip_lines(18, r, {4, 100, 20, 0}, {}, false, {});  // 18: no damage line
  const std::vector<TipLine> want = {
      {},
      {"Drake Call", sk::kTipNameStyle},
      {},
      {game_text_fmt(175, {0}), 0},  // mana, even 0; no range line
      {},
      {game_text_fmt(698, {30}), kWarn},
      {game_text_fmt(74, {10}), kWarn},
      {},
  };
  EXPECT_EQ(lines, want);
  // The literal text pins the wording, which the comparison above cannot do because it builds both
  // sides from the same game text.
  EXPECT_EQ(lines[6].text, "(lacking 10)");
}

// The tooltip asks for the energy the cast flow asks for: class number 1 is Sterrick, class
// code 2 in Stats, whose requirement adds 10 (18 for base 10 at level 20), the others' 20.
TEST(SkillTooltipLines, TheEnergyRequirementIsTheCastFlows) {
  sk::SkillRecord r = record("Blow", 0, 0, 0);
  r.energy_base = 10;
  r.level = 20;
  for (const std::int32_t class_number : {-1, 0, 1, 2, 3}) {
    // Stats codes run one ahead of the tooltip's class numbers, so -1 becomes code 0 and class
    // number 1 becomes code 2.
    const auto code = static_cast<std::uint8_t>(class_number + 1);
    const std::uint32_t need = sk::energy_needed(r, code);
    EXPECT_EQ(need, class_number == 1 ? 18u : 28u) << class_number;
    const auto lines = sk::skill_tooltip_lines(18, r, {class_number, 18, 0, 0}, {}, false, {});
    // The requirement stands just before the closing spacer, at size - 2. When energy 18 falls
    // short of 28, a "lacking" line follows it and pushes it to size - 3. For class number 1 the
    // need is exactly 18, which counts as met.
    EXPECT_EQ(lines[lines.size() - 2 - (need > 18 ? 1 : 0)].text, game_text_fmt(77, {need})) << class_number;
  }
}

TEST(SkillTooltipLines, EnergyComesFirstThenCommandEachWarnedOnlyWhenShort) {
  sk::SkillRecord r = record("Storm", 0, 6, 12);
  r.energy_base = 40;  // level 0: the base itself
  r.command = 25;
  r.ability = 3;
  // Energy 30 is 10 short of 40 and gets the warning pair, while command 25 just meets its need
  // and stays in the plain style.
  const auto lines = sk::skill_tooltip_lines(18, r, {4, 30, 25, 0}, {}, false, {});
  const std::vector<TipLine> tail(lines.end() - 5, lines.end());
  const std::vector<TipLine> want = {
      {game_text_fmt(77, {40}), kWarn}, {game_text_fmt(74, {10}), kWarn}, {game_text_fmt(698, {25}), 0}, {}};
  // The first of the five tail lines is left out, so only the requirement block and its closing
  // spacer are compared.
  EXPECT_EQ(std::vector<TipLine>(tail.begin() + 1, tail.end()), want);
  // Skill 18 has no damage line, so the range moves up to index 3 and the ability cost stands at
  // 5, with the mana line between them.
  EXPECT_EQ(texts(lines)[3], game_text_fmt(174, {6}));
  EXPECT_EQ(texts(lines)[5], game_text_fmt(360, {3}));
  // Nothing required: no requirement lines and no closing spacer.
  const auto free = sk::skill_tooltip_lines(18, record("Free", 0, 0, 5), {4, 0, 0, 0}, {}, false, {});
  EXPECT_EQ(free.back(), TipLine{});
  // The mana line directly before the last spacer shows that no requirement block was added.
  EXPECT_EQ(free[free.size() - 2].text, game_text_fmt(175, {5}));
}

TEST(SkillTooltipLines, TheDamageLineDependsOnClassAndSkill) {
  // The first pair is the wizardry range, the second the attack range. The upper bound also gains
  // half the skill's damage, rounded down: 200 + 11 + 5 = 216 for damage 11, and 40 + 8 + 4 = 52
  // for damage 8.
  const sk::DamageRanges d{100, 200, 30, 40};
  struct Case {
    std::int32_t class_number;
    std::uint16_t skill;
    std::uint16_t damage;
    std::string want;  // empty: no damage line
  };
  // The rows for skills 26 to 28 use the energy of 50 passed in below, with whole-number division:
  // 50 / 8 + 2 is 8, and 50 / 7 + 3 is 10. Their record damage is 0, yet they still get a line.
  const std::vector<Case> cases = {
      {4, 17, 10, game_text_fmt(170, {40, 55})},   // attack + 10, attack max + 10 + 5
      {4, 18, 10, ""},                             // 18 and on: the other classes' rule, and 18 is Own
      {4, 3, 0, ""},
      {1, 19, 8, game_text_fmt(170, {38, 52})},
      {1, 19, 0, ""},
      {0, 1, 11, game_text_fmt(879, {111, 216})},  // a Target skill: wizardry + 11, max + 11 + 5
      {0, 18, 11, ""},
      {2, 26, 0, game_text_fmt(171, {50 / 5 + 5})},
      {2, 27, 0, game_text_fmt(172, {50 / 8 + 2})},
      {2, 28, 0, game_text_fmt(173, {50 / 7 + 3})},
  };
  for (const Case& c : cases) {
    const auto lines =
        sk::skill_tooltip_lines(c.skill, record("S", c.damage, 0, 1), {c.class_number, 50, 0, 0}, d, false, {});
    // Index 3 holds the damage line if there is one. The record's distance is 0, so without a
    // damage line the mana line moves up to this index, and that is what the empty cases expect.
    // The size check turns a short list into a failed comparison instead of a read past the end.
    const std::string third = lines.size() > 3 ? lines[3].text : "";
    if (c.want.empty()) EXPECT_EQ(third, game_text_fmt(175, {1})) << "class " << c.class_number << " skill " << c.skill;
    else EXPECT_EQ(third, c.want) << "class " << c.class_number << " skill " << c.skill;
  }
}

TEST(SkillTooltipLines, SkillSixtyWithEntrySixtySixAndTheSoulBarrierLines) {
  // Records are looked up by skill number, so 67 of them are needed for entry 66 to exist.
  std::vector<sk::SkillRecord> table(67);
  table[66].name = "Fire Slash";
  EXPECT_EQ(sk::skill_tooltip_lines(60, record("Plain", 0, 0, 0), {}, {}, true, table)[1].text, "Fire Slash");
  // Without entry 66 the name is empty; it does not fall back to the record's own "Plain".
  EXPECT_EQ(sk::skill_tooltip_lines(60, record("Plain", 0, 0, 0), {}, {}, true, {})[1].text, "");

  const auto lines = sk::skill_tooltip_lines(16, record("Barrier", 0, 0, 0), {0, 400, 0, 120}, {}, false, {});
  // Whole-number division throughout: 10 + 2 + 2 = 14 here, and 60 + 10 = 70 on the next line.
  EXPECT_EQ(lines[3].text, game_text_fmt(578, {10 + 120 / 50 + 400 / 200}));
  EXPECT_EQ(lines[4].text, game_text_fmt(881, {60 + 400 / 40}));
  EXPECT_EQ(lines[5], TipLine{});
}

TEST(SkillTooltipLines, RavenCommandsHaveTheirNameAndDescription) {
  const auto lines = sk::raven_command_lines(121);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], (TipLine{orv::item_info::game_text(1220), sk::kTipNameStyle}));
  EXPECT_EQ(lines[3].text, "Attack any monsters around the character");
  // The four commands are numbered 120 to 123, so 124 is the first number past them and yields no
  // lines at all.
  EXPECT_TRUE(sk::raven_command_lines(124).empty());
}

TEST(SkillTooltipPlace, CentredAboveTheAnchorAndKeptInsideTheWindow) {
  struct Case {
    // The anchor is in canvas units and is scaled by 1.25, while the box size is already in window
    // pixels. For the second case 630 becomes 787.5, less 50 is 737.5, and the right limit of 800
    // - 100 - 1 = 699 wins. The 900 wide box cannot satisfy both edges, and the left one decides.
    float ax, ay, w, h;
    sk::TipPlace want;
  };
  // Window 800 wide, canvas scale 1.25, bar origin (0, 0).
  const std::vector<Case> cases = {
      {320, 400, 100, 60, {350, 440}},    // 400 - 50, 500 - 60
      {630, 400, 100, 60, {699, 440}},    // would pass the right edge: one pixel inside
      {5, 400, 100, 60, {0, 440}},        // the left edge
      {320, 20, 100, 60, {350, 0}},       // the top
      {320.2f, 400.3f, 51, 10, {375, 490}},  // 400.25 - 25.5 = 374.75, 500.375 - 10: rounded
      {320, 400, 900, 60, {0, 440}},      // wider than the window
  };
  for (const Case& c : cases)
    EXPECT_EQ(sk::tooltip_place(c.ax, c.ay, c.w, c.h, 800, 1.25f, 0, 0), c.want) << c.ax << "," << c.ay;
}

// A 1024 x 768 window (canvas scale 1.6), one bar slot button holding skill 17, two list
// entries (13 and raven command 1), and the tooltip box.
struct TipWorld : ::testing::Test {
  engine::World world;
  engine::Entity slot, listed, command;
  void SetUp() override {
    // The window keeps its default size, so the pixel figures in the tests below rest on that
    // default.
    engine::Window w;
    world.spawn(std::move(w), engine::PrimaryWindow{});
    world.insert_resource(engine::Time{});
    sk::SkillTable table;
    table.records.resize(20);
    table.records[13] = record("Frost Ring", 0, 3, 9);
    // The quotes and the ampersand check that the name reaches the text and the wiki label without
    // being escaped.
    table.records[17] = record("Spark & \"Bolt\"", 0, 4, 7);
    world.insert_resource(std::move(table));
    sk::Skills s;
    s.learned = {{0, 17}, {1, 13}};
    // Slot index 1 matches the HotSlot{1} button spawned below; the tooltip finds skill 17 through
    // it.
    s.hot_slots[1] = 17;
    s.raven_out = true;
    world.insert_resource(std::move(s));
    slot = world.spawn(engine::Node{}, engine::Interaction::None, sk::HotSlot{1},
                       orv::canvas::Virt::from_rect(254, 431, 32, 38));
    listed = world.spawn(engine::Node{}, engine::Interaction::None, sk::ListedButton{13},
                         orv::canvas::Virt::from_rect(353, 390, 32, 38));
    command = world.spawn(engine::Node{}, engine::Interaction::None, sk::ListedCommand{1},
                          orv::canvas::Virt::from_rect(385, 352, 32, 38));
    // The bar spawns the tooltip box hidden.
    engine::Node hidden;
    hidden.display = engine::Display::None;
    world.spawn(hidden, sk::SkillTip{});
    frame();
  }
  // Only the tooltip system runs, so nothing here updates the interactions; the tests set them by
  // hand before each frame.
  void frame() { world.run_system(sk::skill_tooltip); }
  // Changes this one entity only. Moving the pointer from one icon to another takes two calls, the
  // first setting the old icon back to None.
  void hover(engine::Entity e, engine::Interaction i = engine::Interaction::Hovered) {
    *world.get_mut<engine::Interaction>(e) = i;
  }
  engine::Entity tip() {
    engine::Entity out{};
    for (auto [e] : world.query<>(engine::With<sk::SkillTip>{})) out = e;
    return out;
  }
  // Collects the text children in their order, so index 1 is the name, as in the line lists above.
  // A box without children gives an empty list.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    const auto* children = world.get<engine::Children>(tip());
    if (!children) return out;
    for (engine::Entity c : children->entities)
      if (const auto* t = world.get<engine::Text>(c)) out.push_back(t->text);
    return out;
  }
  // Reads the node without a null check, so the box spawned in SetUp must still exist.
  bool visible() { return world.get<engine::Node>(tip())->display != engine::Display::None; }
  const orv::web::Spot* wiki() { return world.resource<orv::web::Under>().find("skill"); }
};

TEST_F(TipWorld, ASlotUnderThePointerShowsItsSkillAndPutsTheWikiSpot) {
  EXPECT_FALSE(visible());
  hover(slot);
  frame();
  ASSERT_TRUE(visible());
  const auto lines = shown();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Spark & \"Bolt\"");
  const engine::Node* node = world.get<engine::Node>(tip());
  // The anchor is 10 units right of the slot's left edge and 10 above its top of 431. With no size
  // yet there is nothing to centre, so 264 x 1.6 = 422.4 is rounded to 422.
  EXPECT_EQ(node->left, engine::Val::px(422));  // (254 + 10) x 1.6, before the box has a size
  EXPECT_EQ(node->top, engine::Val::px(674));   // 421 x 1.6
  ASSERT_NE(wiki(), nullptr);
  EXPECT_EQ(wiki()->label, "Spark & \"Bolt\"");
  EXPECT_EQ(wiki()->target, orv::web::WikiTarget{orv::web::SkillPage{17}});
  // The last two numbers are the right and bottom edges, 254 + 32 and 431 + 38, not a width and a
  // height.
  EXPECT_EQ(wiki()->rect, (orv::web::SpotRect{254, 431, 286, 469}));  // canvas units, not window pixels

  // Leaving the icon must remove the wiki spot along with the box, or the spot would outlive the
  // tooltip it belongs to.
  hover(slot, engine::Interaction::None);
  frame();
  EXPECT_FALSE(visible());
  EXPECT_EQ(wiki(), nullptr);
}

TEST_F(TipWorld, ARavenCommandShowsItsLinesButNoWikiSpot) {
  // The slot comes first so that a wiki spot exists; moving on to the command then has to clear
  // it, which a test starting at the command could not show.
  hover(slot);
  frame();
  hover(slot, engine::Interaction::None);
  hover(command);
  frame();
  ASSERT_TRUE(visible());
  const auto lines = shown();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Attack any monsters around the character");
  EXPECT_EQ(wiki(), nullptr);
}

TEST_F(TipWorld, AFingerHeldOnAnEntryWinsOverTheIconUnderThePointer) {
  hover(slot);
  sk::HotPress press;
  press.target = {sk::PressTarget::Kind::Listed, 13};
  press.pointer = 7;
  // The press position is in window pixels: 400 x 1.6 is 640, that is 400 canvas units down.
  press.pressed_at = {353 * 1.6f + 20, 400 * 1.6f};
  press.pressed_time = 1.0;
  world.resource_mut<sk::Skills>().hot_press = press;
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 1.2;  // not held long enough yet
  frame();
  EXPECT_EQ(shown().at(1), "Spark & \"Bolt\"");
  // The finger has now been down for 0.36 seconds instead of 0.2, which is enough for the held
  // entry to win although the slot is still hovered.
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 1.36;
  frame();
  EXPECT_EQ(shown().at(1), "Frost Ring");
  // 400 - 30 = 370 canvas units, times 1.6 is 592. The height follows the finger, not the top edge
  // of the entry at 390.
  EXPECT_EQ(world.get<engine::Node>(tip())->top, engine::Val::px(592));  // 30 units above the press
  // Once the press drags, the pointer decides again.
  world.resource_mut<sk::Skills>().hot_press->dragging = true;
  frame();
  EXPECT_EQ(shown().at(1), "Spark & \"Bolt\"");
}

}  // namespace
