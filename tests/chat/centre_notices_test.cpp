// The centre notice lines: splitting long texts, the ring of six, the 12 s scroll-out, the rows'
// texts and colours, and the blink of highlighted lines.
#include "chat/centre_notices.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv;

TEST(CentreNotices, SplitInTwoCutsAtTheSpaceNearestTheMiddle) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  // In the second case the middle of 28 characters is 14. The space at 22 is chosen although the
  // one at 10 is nearer, because a space after the middle goes first. In the third the middle is
  // 13 and only the space at 10 is left. The space at the cut is dropped.
  const std::vector<Case> cases = {
      {"short text stays", {"short text stays"}},
      {"abcdefghij klmnopqrstu vwxyz", {"abcdefghij klmnopqrstu", "vwxyz"}},  // first space at or after the middle
      {"abcdefghij klmnopqrstuvwxyz", {"abcdefghij", "klmnopqrstuvwxyz"}},    // none after: the last before
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklm", "nopqrstuvwxyz"}},     // no space: the middle
      {"éééééé éééééééé", {"éééééé éééééééé"}},  // 15 characters (29 bytes): whole
  };
  for (const Case& c : cases) EXPECT_EQ(chat::split_in_two(c.text), c.want) << c.text;
}

TEST(CentreNotices, PushWrapsLongTextsAndKeepsTheNewestSix) {
  chat::Notices notices;
  notices.idle = 5.0f;
  // The middle is 35 and the only space is at 34, just before it, so this text takes the fallback
  // to the last space before the middle.
  const std::string long_text = std::string(34, 'a') + " " + std::string(35, 'b');  // 70 characters
  chat::push_wrapped_line(notices, long_text, true);
  ASSERT_EQ(notices.lines.size(), 2u);
  EXPECT_EQ(notices.lines[0].text, std::string(34, 'a'));
  EXPECT_EQ(notices.lines[1].text, std::string(35, 'b'));
  // Both halves carry the highlight, otherwise only part of a wrapped notice would blink.
  EXPECT_TRUE(notices.lines[1].highlight);
  // A push sets the idle time back to 0, so a new line gets its full wait before the next scroll.
  EXPECT_EQ(notices.idle, 0.0f);

  const std::string just_short(63, 'c');
  chat::push_wrapped_line(notices, just_short, false);
  EXPECT_EQ(notices.lines.back().text, just_short);
  for (int i = 1; i <= 7; ++i) chat::push_wrapped_line(notices, "line " + std::to_string(i), false);
  ASSERT_EQ(notices.lines.size(), 6u);
  EXPECT_EQ(notices.lines.front().text, "line 2");
  EXPECT_EQ(notices.lines.back().text, "line 7");
}

TEST(CentreNotices, BlinkIsHalfBrightHalfDimEveryFourTenths) {
  // The values fit a count of 0.04 s steps taken mod 10, dim for 0 to 4 and bright for 5 to 9:
  // 0.19 s is step 4, 0.2 s is step 5, and 0.4 s is step 10, which is 0 again. A negative time is
  // treated as step 0.
  EXPECT_EQ(chat::centre_blink_alpha(0.0), 128);
  EXPECT_EQ(chat::centre_blink_alpha(0.19), 128);
  EXPECT_EQ(chat::centre_blink_alpha(0.2), 255);
  EXPECT_EQ(chat::centre_blink_alpha(0.39), 255);
  EXPECT_EQ(chat::centre_blink_alpha(0.4), 128);
  EXPECT_EQ(chat::centre_blink_alpha(-3.0), 128);
  EXPECT_EQ(chat::centre_blink_alpha(1e300), 255);  // the largest count: 18446744073709551615 mod 10 = 5
}

// A bare world with only the two resources the notices need. Time passes only through frame, so
// each test decides exactly how many idle seconds go by.
struct CentreRig {
  engine::World world;
  CentreRig() {
    world.init_resource<chat::Notices>();
    world.init_resource<engine::Time>();
    chat::spawn_centre_rows(world);
    chat::spawn_centre_rows(world);  // once only
  }
  chat::Notices& notices() { return world.resource_mut<chat::Notices>(); }
  void frame(float dt) {
    world.resource_mut<engine::Time>().delta_secs = dt;
    chat::tick_centre_notices(world);
  }
  // Each row's text, by row number.
  std::vector<std::string> texts() {
    // Starts with "?" so that a row that is missing or has no text child stands out from one that
    // shows an empty line. The text is on the row's first child, not on the row node, and at()
    // throws on an index past the last row.
    std::vector<std::string> out(chat::kCentreLineCount, "?");
    for (auto [e, row] : world.query<const chat::NoticeRow>()) {
      const engine::Children* kids = world.get<engine::Children>(e);
      if (kids && !kids->entities.empty()) out.at(row.index) = world.get<engine::Text>(kids->entities.front())->text;
    }
    return out;
  }
  engine::Entity row_node(std::uint32_t index) {
    for (auto [e, row] : world.query<const chat::NoticeRow>())
      if (row.index == index) return e;
    return engine::Entity::null();
  }
};

TEST(CentreNotices, RowsShowTheLinesAndScrollOutEveryTwelveIdleSeconds) {
  CentreRig rig;
  EXPECT_EQ(rig.world.count<chat::NoticeRow>(), chat::kCentreLineCount);
  chat::push_wrapped_line(rig.notices(), "first", false);
  chat::push_wrapped_line(rig.notices(), "second", false);
  rig.frame(0.0f);
  EXPECT_EQ(rig.texts(), (std::vector<std::string>{"first", "second", "", "", "", ""}));
  const engine::Entity row0 = rig.row_node(0), row2 = rig.row_node(2);
  EXPECT_EQ(rig.world.get<engine::BackgroundColor>(row0)->color.a, 128 / 255.0f);
  // A row without text has a fully transparent background, so unused rows leave no dark bars on
  // screen.
  EXPECT_EQ(rig.world.get<engine::BackgroundColor>(row2)->color.a, 0.0f);
  const engine::Entity text0 = rig.world.get<engine::Children>(row0)->entities.front();
  EXPECT_EQ(rig.world.get<engine::TextColor>(text0)->color, engine::Color::linear_rgba(100 / 255.0f, 1.0f, 200 / 255.0f, 1.0f));

  // Four empty lines fill the ring (48 s), the pushes at 60 s and 72 s scroll the two texts out.
  for (int i = 0; i < 4; ++i) rig.frame(12.0f);
  // The four empty lines went in behind the two texts: 2 + 4 fills the ring of six without
  // dropping anything, so the view is unchanged.
  EXPECT_EQ(rig.texts(), (std::vector<std::string>{"first", "second", "", "", "", ""}));
  rig.frame(11.0f);
  chat::push_wrapped_line(rig.notices(), "third", false);  // a new line restarts the wait
  // 11 s before "third" and 11 s after it are 22 s in all, yet no empty line is added, because the
  // wait began anew. "first" left only because "third" was the seventh line.
  rig.frame(11.0f);
  EXPECT_EQ(rig.texts(), (std::vector<std::string>{"second", "", "", "", "", "third"}));
  // This second completes the 12 s since "third". An empty line is pushed and "second" drops out
  // at the front.
  rig.frame(1.0f);
  EXPECT_EQ(rig.texts(), (std::vector<std::string>{"", "", "", "", "third", ""}));
  // "third" is at index 4, so it takes five more pushes to move it to the front and out.
  for (int i = 0; i < 5; ++i) rig.frame(12.0f);
  EXPECT_EQ(rig.texts(), (std::vector<std::string>(6, "")));
  EXPECT_EQ(rig.notices().lines.size(), 6u);
  rig.frame(12.0f);  // all empty: no more pushes
  // A push would have set the idle time back to 0, so a value of 12 or more proves that none took
  // place.
  EXPECT_GE(rig.notices().idle, 12.0f);
}

}  // namespace
