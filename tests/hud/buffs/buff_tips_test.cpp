// The buff tips: the time-left text, the lines a tip shows, the wiki page it points at, and the
// tip box that follows the hovered icon.
#include "buff_rig.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "hud/buffs/buff_tips.hpp"
#include "hud_core/buff_clocks.hpp"
#include "web/under.hpp"

#include <gtest/gtest.h>

namespace orv::hud {
namespace {

// The fourth word stands in for the seconds where they are not to be shown, and the last one is a
// pattern whose %s takes the finished time text.
const TimeWords kWords{"hours", "minutes", "seconds", "a moment", "Time left: %s"};

// The flag matters below a minute: 59 seconds are either counted or called a moment, while 125
// seconds keep their 5 even with the flag off. From a day on the form changes to days and hh:mm,
// and the 9 seconds of the last case are dropped.
TEST(TimeLeftText, EachRange) {
  EXPECT_EQ(time_left_text(59, kWords, true), "59 seconds");
  EXPECT_EQ(time_left_text(59, kWords, false), "a moment");
  EXPECT_EQ(time_left_text(125, kWords, false), "2 minutes 5 seconds");
  EXPECT_EQ(time_left_text(3725, kWords, true), "1 hours 2 minutes 5 seconds");
  EXPECT_EQ(time_left_text(2 * 86400, kWords, true), "2d 00:00");
  EXPECT_EQ(time_left_text(86400 + 3 * 3600 + 7 * 60 + 9, kWords, true), "1d 03:07");
}

// Three kinds of target are covered: a skill by number, an item by two numbers, and a guide page
// with or without an anchor. With the flag on, type 100 gets the general skills page, and with it
// off no target at all.
TEST(BuffWiki, TargetsBySkillItemAndGuidePage) {
  EXPECT_EQ(buff_wiki_target(1, true), (BuffWiki{BuffWiki::Kind::Skill, 28}));
  EXPECT_EQ(buff_wiki_target(11, true), (BuffWiki{BuffWiki::Kind::Item, 9, 14}));
  EXPECT_EQ(buff_wiki_target(46, true)->page, "guide-tarn-gold-shop.html#stat-scrolls");
  EXPECT_EQ(buff_wiki_target(121, true)->page, "guide-tarn-gold-shop.html#luck-items");
  EXPECT_EQ(buff_wiki_target(100, true)->page, "guide-skills.html");
  EXPECT_EQ(buff_wiki_target(100, false), std::nullopt);
}

// Drops the colours and styles, so a test can compare the wording of a whole tip in one go.
std::vector<std::string> texts(const std::vector<TipLine>& lines) {
  std::vector<std::string> out;
  for (const TipLine& l : lines) out.push_back(l.text);
  return out;
}

// The facts start with type, name, table lines and kind. The tip keeps a fixed order of name,
// table lines, amount and time left, and leaves out a part that has no value.
TEST(BuffTipLines, NameLinesAmountAndTimeLeft) {
  TipFacts f{2, "Greater Defense", {"line"}, 0};
  f.amount = 25;
  f.left = 59;
  const std::vector<TipLine> lines = buff_tip_lines(f, kWords);
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"Greater Defense", "line", "Defense +25", "Time left: 59 seconds"}));
  EXPECT_EQ(lines[0], (TipLine{"Greater Defense", 1, 1}));
  EXPECT_EQ(lines[3].colour, 6);

  // Kind 1 does not count seconds below a minute, so the same 59 seconds read differently than for
  // kind 0 above.
  TipFacts kind_one{8, "Vigour", {}, 1};
  kind_one.left = 59;
  EXPECT_EQ(texts(buff_tip_lines(kind_one, kWords)).back(), "Time left: a moment");
  TipFacts hour{8, "Vigour", {}, 0};
  hour.left = 3725;
  EXPECT_EQ(texts(buff_tip_lines(hour, kWords)).back(), "Time left: 1 hours 2 minutes 5 seconds");
}

TEST(BuffTipLines, LongRunsShowTheirLastDayStartAndEnd) {
  TipFacts f{44, "Scroll", {}, 0};
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The runs-out line shows 1:02 and drops the
  // seconds, and it takes the place of the usual time-left line.
  f.left = 3725;
  f.run_facts = true;
  f.ends = 1'800'003'720;
  f.since = 1'799'990'000;
  f.uses = 3;
  const std::vector<TipLine> lines = buff_tip_lines(f, kWords);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], (TipLine{"Runs out in 1:02", 0, 3}));
  // The expected text is built with date_text itself, so this checks the wording around the date
  // and not the date's format.
  EXPECT_EQ(lines[2].text, "Started: " + date_text(*f.since) + " (stacked 3 times)");
  EXPECT_EQ(lines[3], (TipLine{"Ends: " + date_text(f.ends), 0, 1}));

  // A single use is not worth a remark, so the stacked part goes away.
  f.uses = 1;
  f.left = 2 * 86400;
  const std::vector<std::string> two_days = texts(buff_tip_lines(f, kWords));
  EXPECT_EQ(two_days[1], "Time left: 2d 00:00") << "more than a day: no runs-out line";
  EXPECT_EQ(two_days[2], "Started: " + date_text(*f.since));

  f.since.reset();
  f.uses.reset();
  // The three lines are the name, the time left and the end.
  EXPECT_EQ(texts(buff_tip_lines(f, kWords)).size(), 3u) << "an unknown start shows only the end";
}

// Each test moves a hand-made icon in and out of the hovered state and runs show_buff_tips once
// per step, since the box changes only when the system runs.
class BuffTipSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buff_rig::provide_test_buff_effects();
      world.init_resource<BuffClock>();
    world.init_resource<OwnBuffs>();
    world.init_resource<BuffAmounts>();
    world.init_resource<Runs>();
    world.init_resource<canvas::Stats>().energy = 400;
    world.init_resource<engine::Time>().elapsed_secs_f64 = 10.0;
  }
  engine::Entity icon(std::uint8_t type) {
    // No layout system runs here, so the icon's place is given by hand: its top left corner is at
    // 100, 2 and its lower right corner at 125, 37.
    engine::ComputedNode laid;
    laid.position = {100.0f, 2.0f};
    laid.size = {25.0f, 35.0f};
    return world.spawn(engine::Node{}, BuffIcon{type}, engine::Interaction::None, laid);
  }
  std::optional<engine::Entity> tip_box() {
    // The box is recognised as the one entity with a global z-index that is not an icon. Another
    // such entity in the world would make this pick uncertain.
    for (auto [e, z] : world.query<const engine::GlobalZIndex>(engine::Without<BuffIcon>{})) return e;
    return std::nullopt;
  }
  std::vector<std::string> tip_texts() {
    std::vector<std::string> out;
    // Call this only after a box has been shown, as the result of tip_box is used without a check.
    if (const auto* children = world.get<engine::Children>(*tip_box()))
      for (engine::Entity c : children->entities) out.push_back(world.get<engine::Text>(c)->text);
    return out;
  }
  engine::World world;
};

TEST_F(BuffTipSystemTest, HoverShowsTheTipBelowTheIconAndLeavingHidesIt) {
  const engine::Entity e = icon(2);
  world.resource_mut<OwnBuffs>().types.insert(2);
  world.resource_mut<BuffClock>().clocks[2] = {0.0, 60};
  world.run_system(show_buff_tips);
  EXPECT_FALSE(tip_box()) << "nothing hovered, no box";

  world.insert(e, engine::Interaction::Hovered);
  world.run_system(show_buff_tips);
  ASSERT_TRUE(tip_box());
  const engine::Node* node = world.get<engine::Node>(*tip_box());
  EXPECT_EQ(node->display, engine::Display::Flex);
  // The icon ends at 2 + 35 = 37, and the box starts 4 pixels below it.
  EXPECT_EQ(node->top, engine::Val::px(41.0f));
  const std::vector<std::string> shown = tip_texts();
  ASSERT_EQ(shown.size(), 4u) << "name, line, amount, time left";
  // The time-left line is counted above but not compared. No amount came from the server, so the
  // 52 is worked out for the hero's own cast.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
            (std::vector<std::string>{"Greater Defense", "line of 2", "Defense +52"}));

  // The type changes under the resting pointer. The spot must follow the new type, and its
  // rectangle is the icon's left, top, right and bottom edge.
  world.insert(e, BuffIcon{44});
  world.run_system(show_buff_tips);
  ASSERT_NE(world.resource<web::Under>().find("buff"), nullptr);
  EXPECT_EQ(*world.resource<web::Under>().find("buff"),
            (web::Spot{"guide-tarn-gold-shop.html#stat-scrolls", web::GuidePage{"guide-tarn-gold-shop.html#stat-scrolls"},
                       {100.0f, 2.0f, 125.0f, 37.0f}}));

  // The box is kept and merely hidden, but the spot has to go, or the page would still be offered
  // with nothing under the pointer.
  world.insert(e, engine::Interaction::None);
  world.run_system(show_buff_tips);
  EXPECT_EQ(world.get<engine::Node>(*tip_box())->display, engine::Display::None);
  EXPECT_EQ(world.resource<web::Under>().find("buff"), nullptr);
}

// The buff is marked as the hero's own, which gave 52 in the test before, yet the server's 25 is
// shown. There is no clock, so the tip has three lines and no time left.
TEST_F(BuffTipSystemTest, TheServersAmountWinsAndATypeWithoutARowShowsNoTip) {
  const engine::Entity e = icon(2);
  world.resource_mut<BuffAmounts>().amounts[2] = 25;
  world.resource_mut<OwnBuffs>().types.insert(2);
  world.insert(e, engine::Interaction::Hovered);
  world.run_system(show_buff_tips);
  EXPECT_EQ(tip_texts(), (std::vector<std::string>{"Greater Defense", "line of 2", "Defense +25"}));

  // The icon is still hovered, so the box that is already open has to be closed because of the
  // missing row alone.
  world.insert(e, BuffIcon{199});
  world.run_system(show_buff_tips);
  EXPECT_EQ(world.get<engine::Node>(*tip_box())->display, engine::Display::None);
}

}  // namespace
}  // namespace orv::hud
