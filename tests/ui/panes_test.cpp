// The pane list: opening, closing, the right column and the finger rectangle.
#include "log_lines.hpp"
#include "ui/panes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using testing::ElementsAre;

// The order of the result is the order of the list, whose last entry is the window on top.
// Comparing it with ElementsAre therefore checks both which panes are open and how they are
// stacked.
std::vector<std::string_view> names(const Panes& p) {
  std::vector<std::string_view> out;
  for (const PaneEntry& e : p.entries) out.push_back(e.name);
  return out;
}

TEST(Panes, OpeningAgainMovesThePaneToTheEndWithItsNewRectangle) {
  Panes p;
  p.open("trade", 10, 20, 100, 50);
  p.open("vault", 0, 0, 10, 10);
  p.open("trade", 5, 6, -7, 8);  // a negative width still stores min <= max
  EXPECT_THAT(names(p), ElementsAre("vault", "trade"));
  // The left edge is 5 + (-7) = -2, so the two x values trade places and are stored as -2 and 5; y
  // runs from 6 to 6 + 8 = 14.
  EXPECT_EQ(*p.rect_of("trade"), (canvas::Virt{-2, 6, 5, 14}));
  EXPECT_TRUE(window_is_open(p, "vault"));
}

TEST(Panes, AWindowOpenedBeneathGoesUnderTheOthersAndAnOpenOneKeepsItsPlace) {
  Panes p;
  p.open("options", 0, 0, 10, 10);
  p.open("quest", 0, 0, 10, 10);
  // A name that is new to the list goes to its front, whereas open appends to the back.
  p.open_beneath("chat_room0", 100, 100, 250, 170);
  EXPECT_THAT(names(p), ElementsAre("chat_room0", "options", "quest"));
  EXPECT_EQ(p.entries.front().raised, 0u);  // under the windows drawn outside the list too
  p.open_beneath("quest", 5, 5, 10, 10);    // already open: moved, not lowered
  EXPECT_THAT(names(p), ElementsAre("chat_room0", "options", "quest"));
  EXPECT_EQ(*p.rect_of("quest"), (canvas::Virt{5, 5, 15, 15}));
  EXPECT_TRUE(p.raise("chat_room0"));  // a click brings it up
  EXPECT_THAT(names(p), ElementsAre("options", "quest", "chat_room0"));
}

TEST(Panes, CloseIsAToggleAndLogsOnlyForTheRightColumn) {
  // The log collects lines from here on, and each take() hands over what has gathered since the
  // last one and empties it.
  toolkit_test::LogLines log;
  Panes p;
  p.open("trade", 0, 0, 10, 10);
  EXPECT_TRUE(p.close("trade"));
  EXPECT_FALSE(p.close("trade"));
  EXPECT_TRUE(log.take().empty());
  p.open_right("quest npc");
  // Drops the line written by the opening, so that the check below sees the closing alone.
  log.take();
  EXPECT_TRUE(p.close("quest npc"));
  EXPECT_THAT(log.take(), ElementsAre("ui: quest npc closes"));
}

TEST(Panes, ToggleRightOpensInTheColumnOrClosesWhatIsOpen) {
  Panes p;
  p.open_right("party");
  // The result tells what the toggle did: true when the pane was opened, false when it was closed.
  // The column holds one pane, so party has to leave.
  EXPECT_TRUE(p.toggle_right("command"));
  ASSERT_THAT(names(p), ElementsAre("command")) << "it takes the right column";
  EXPECT_EQ(p.entries[0].column, Column::Right);
  EXPECT_FALSE(p.toggle_right("command"));
  EXPECT_TRUE(p.entries.empty());
  // The toggle looks for the name alone, so a pane outside the column counts as open too and is
  // closed, not moved into the column.
  p.open("command", 0, 0, 10, 10);
  EXPECT_FALSE(p.toggle_right("command")) << "an open free pane of the name closes";
  EXPECT_TRUE(p.entries.empty());
}

TEST(Panes, AnNpcWindowTakesTheColumnFromAnother) {
  toolkit_test::LogLines log;
  Panes p;
  p.open_right("guildmaster");
  log.take();
  p.open_right("quest npc");
  // The order of the lines matters: the old pane is closed before the new one opens.
  EXPECT_THAT(log.take(), ElementsAre("ui: guildmaster closes: quest npc takes the right column",
                                      "ui: quest npc opens in the right column at x 450 (right edge 640), an NPC's window"));
  ASSERT_THAT(names(p), ElementsAre("quest npc"));
  EXPECT_EQ(p.entries[0].column, Column::RightNpc);
  // The column is 190 wide and hangs on the right edge of the canvas: 640 - 190 = 450.
  EXPECT_EQ(p.entries[0].rect, (canvas::Virt{450, 0, 640, 429}));
  // The counter goes up with each opening in the column and does not fall when a pane is pushed
  // out: guildmaster and quest npc make 2.
  EXPECT_EQ(p.right_opened, 2u);
}

TEST(Panes, TheRightColumnReplacesAFreePaneOfTheSameName) {
  Panes p;
  p.open("helper", 1, 2, 3, 4);
  p.open("trade", 0, 0, 10, 10);
  // The free entry is removed and a new one is appended, so the name stays unique in the list and
  // helper moves from first place to last.
  p.open_right("helper");
  EXPECT_THAT(names(p), ElementsAre("trade", "helper"));
  EXPECT_EQ(p.find("helper")->column, Column::Right);
}

TEST(Panes, TheColumnFollowsTheCanvasWidth) {
  toolkit_test::LogLines log;
  Panes p;
  p.canvas_width = 700;
  p.open_right("helper");
  EXPECT_EQ(*p.rect_of("helper"), (canvas::Virt{510, 0, 700, 429}));
  // The pane already stands at 700 - 190 = 510, so there is nothing to move and the result is
  // false.
  EXPECT_FALSE(p.move_right());
  log.take();
  p.canvas_width = 800;
  // A new canvas width reaches an open pane through this call, which puts it at 800 - 190 = 610.
  EXPECT_TRUE(p.move_right());
  EXPECT_EQ(*p.rect_of("helper"), (canvas::Virt{610, 0, 800, 429}));
  EXPECT_THAT(log.take(), ElementsAre("ui: helper moves to x 610 in the right column (right edge 800)"));
}

TEST(Panes, ACanvasNarrowerThanTheColumnClosesIt) {
  Panes p;
  p.canvas_width = 150;
  // With a width of 150 the column would start at 150 - 190 = -40, left of the canvas, so no pane
  // stays open.
  p.open_right("helper");
  EXPECT_TRUE(p.entries.empty());
  EXPECT_FALSE(p.close_right()) << "nothing left to close";
}

TEST(Panes, CloseRightNamesEveryPaneOnce) {
  toolkit_test::LogLines log;
  Panes p;
  EXPECT_FALSE(p.close_right());
  EXPECT_TRUE(log.take().empty());
  p.open_right("helper");
  // A free pane, here to show that close_right leaves it alone.
  p.open("trade", 0, 0, 1, 1);
  log.take();
  EXPECT_TRUE(p.close_right());
  EXPECT_THAT(log.take(), ElementsAre("ui: helper closes (right column: right edge 640)"));
  EXPECT_THAT(names(p), ElementsAre("trade"));
}

TEST(Panes, SpanRightWidensLeftwardOnce) {
  toolkit_test::LogLines log;
  Panes p;
  p.open("trade", 0, 0, 10, 10);
  // Only a pane in the right column can be widened; a free one is refused and logs nothing.
  EXPECT_FALSE(p.span_right("trade", 300));
  p.open_right("market");
  log.take();
  // The right edge stays at 640 and the left one moves out to 640 - 300 = 340.
  EXPECT_TRUE(p.span_right("market", 300));
  EXPECT_EQ(*p.rect_of("market"), (canvas::Virt{340, 0, 640, 429}));
  // Asking for the width it already has changes nothing and logs nothing, which is why a single
  // line is expected below.
  EXPECT_FALSE(p.span_right("market", 300));
  EXPECT_THAT(log.take(), ElementsAre("ui: market spans x 340 to 640"));
  EXPECT_TRUE(p.span_right("market", -10)) << "a negative width still gives min <= max";
  // The left edge would be 640 + 10 = 650, beyond the right one, so the two are stored in
  // ascending order.
  EXPECT_EQ(*p.rect_of("market"), (canvas::Virt{640, 0, 650, 429}));
}

TEST(Panes, FingerRectGrowsOnlySmallFreePanes) {
  struct Case {
    const char* name;
    float width;
    Column column;
    float scale;
    bool grows;
  };
  // A width of 250 still grows and 251 does not. The other refusals come from the column, the two
  // sidebar names and a scale of 1.
  for (const Case& c : {Case{"trade", 250, Column::Free, 1.5f, true}, Case{"trade", 251, Column::Free, 1.5f, false},
                        Case{"trade", 100, Column::Right, 1.5f, false}, Case{"sidebar xp", 100, Column::Free, 1.5f, false},
                        Case{"sidebar target", 100, Column::Free, 1.5f, false}, Case{"trade", 100, Column::Free, 1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.width << " " << c.scale);
    const PaneEntry e{c.name, {100, 100, 100 + c.width, 200}, c.column};
    const canvas::Virt r = finger_rect(e, c.scale);
    if (!c.grows) {
      EXPECT_EQ(r, e.rect);
      continue;
    }
    EXPECT_NEAR(r.width(), c.width * 1.5f, 0.01f);
    EXPECT_NEAR(r.height(), 150, 0.01f);
    // 225 is the centre of the one growing case, (100 + 350) / 2. Another growing case with a
    // different width would need its own value here.
    EXPECT_NEAR((r.x0 + r.x1) / 2, 225, 0.01f) << "the centre stays where it fits";
    EXPECT_NEAR((r.y0 + r.y1) / 2, 150, 0.01f);
  }
}

// A small part grows by the finger scale, no taller than 394.68 units, and is pushed back inside:
// 4 units from the canvas sides and top, its bottom at most y 429 (above the bottom bar).
TEST(Panes, AGrownFingerRectStaysInsideTheCanvasAboveTheBar) {
  struct Case {
    const char* what;
    canvas::Virt rect;
    canvas::Virt grown;
  };
  // Growth is around the centre, then comes the push. The corner case becomes -5 to 25 on both
  // axes and moves to 4 to 34. By the bar, 18 high becomes 27, from 405.5 to 432.5, and moves up
  // to end at 429. The height cap lowers the scale of both sides: 394.68 / 300 = 1.3156, so a
  // width of 100 becomes 131.56, not 150.
  for (const Case& c : {Case{"in the top left corner", {0, 0, 20, 20}, {4, 4, 34, 34}},
                        Case{"at the right side", {620, 100, 640, 120}, {606, 95, 636, 125}},
                        Case{"low, by the bar", {300, 410, 320, 428}, {295, 402, 325, 429}},
                        Case{"300 high: at most 394.68", {100, 50, 200, 350}, {84.22f, 4, 215.78f, 398.68f}}}) {
    SCOPED_TRACE(c.what);
    const canvas::Virt r = finger_rect(PaneEntry{"trade", c.rect, Column::Free}, 1.5f);
    EXPECT_NEAR(r.x0, c.grown.x0, 0.01f);
    EXPECT_NEAR(r.y0, c.grown.y0, 0.01f);
    EXPECT_NEAR(r.x1, c.grown.x1, 0.01f);
    EXPECT_NEAR(r.y1, c.grown.y1, 0.01f);
  }
}

}  // namespace
}  // namespace orv::ui
