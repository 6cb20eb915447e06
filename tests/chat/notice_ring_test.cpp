// The system box: the ring's newest six entries drawn as rows, oldest at the top, with their texts
// and colours; entries go 15 s after their push; the box hides with the notices switched off.
#include "chat/chat_log.hpp"
#include "chat/notice_ring.hpp"
#include "engine/core/world.hpp"
#include "engine/text/system_fonts.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orv;
using namespace std::chrono_literals;

// Pushes notices into the ChatLog's ring, has draw_notice_ring turn that ring into child nodes of
// the system box, and reads the nodes back as text and colour. RingRig owns the world and the box
// entity, and rows() sees what the latest draw left, so a check on rows needs a draw after any
// push or ageing. Entries are aged by moving their push times back, not by waiting. The last test
// also runs the text and layout systems, because wrapping shows only in computed rectangles.
struct DrawnRow {
  std::string text;
  engine::Color colour;
};

struct RingRig {
  engine::World world;
  engine::Entity box;

  RingRig() {
    world.init_resource<chat::ChatLog>();
    chat::spawn_system_box(world);
    chat::spawn_system_box(world);  // once only
    // Null until the query finds a box, so a spawn that made none is caught by the first test's
    // null check.
    box = engine::Entity::null();
    for (auto [e] : world.query<>(engine::With<chat::SystemBox>{})) box = e;
  }
  chat::ChatLog& log() { return world.resource_mut<chat::ChatLog>(); }

  // Walks from the box to each row and on to the row's single text node. Child order is kept, so
  // index 0 is the top row.
  std::vector<DrawnRow> rows() {
    std::vector<DrawnRow> out;
    const engine::Children* children = world.get<engine::Children>(box);
    // No Children component counts as an empty box, not as an error.
    if (children == nullptr) return out;
    for (const engine::Entity row : children->entities) {
      EXPECT_TRUE(world.has<chat::NoticeRingRow>(row));
      const engine::Children* texts = world.get<engine::Children>(row);
      if (texts == nullptr || texts->entities.size() != 1) {
        // ASSERT_ macros need a function returning void, so a malformed row is reported here and
        // skipped; the result is then shorter than the child list.
        ADD_FAILURE() << "a row without its one text";
        continue;
      }
      const engine::Entity t = texts->entities.front();
      out.push_back({world.get<engine::Text>(t)->text, world.get<engine::TextColor>(t)->color});
    }
    return out;
  }

  // Makes every entry of the ring `by` older.
  void age(std::chrono::steady_clock::duration by) {
    // Entries pushed after this call are untouched, which is how a test gives two notices
    // different ages.
    for (chat::NoticeLine& entry : log().notice_ring) entry.pushed_at -= by;
  }
};

// Rows are compared with these two by equality, so the draw has to hand a notice's colour on
// unchanged.
const engine::Color kRingBlue = engine::Color::linear_rgba(100 / 255.0f, 150 / 255.0f, 1.0f, 1.0f);
const engine::Color kRingRed = engine::Color::linear_rgba(1.0f, 30 / 255.0f, 0.0f, 1.0f);

TEST(NoticeRing, RowsFollowTheRingNewestSixOldestFirstWithTheirColours) {
  RingRig rig;
  ASSERT_NE(rig.box, engine::Entity::null());
  EXPECT_EQ(rig.world.count<chat::SystemBox>(), 1u);
  chat::draw_notice_ring(rig.world);
  EXPECT_TRUE(rig.rows().empty());

  chat::post_notice(rig.log(), "Welcome", kRingBlue);
  chat::post_notice(rig.log(), "You died", kRingRed);
  chat::draw_notice_ring(rig.world);
  auto rows = rig.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "Welcome");
  EXPECT_EQ(rows[0].colour, kRingBlue);
  EXPECT_EQ(rows[1].text, "You died");
  EXPECT_EQ(rows[1].colour, kRingRed);
  // Drawing also clears the mark that says the ring has changes still to be shown.
  EXPECT_FALSE(rig.log().notices_dirty);

  // Eight notices have now been pushed, so the first two must be out of the box. Odd numbers are
  // red: row 0 holds n1 and is red, row 1 holds n2 and is blue.
  for (int i = 1; i <= 6; ++i) chat::post_notice(rig.log(), "n" + std::to_string(i), i % 2 ? kRingRed : kRingBlue);
  chat::draw_notice_ring(rig.world);
  rows = rig.rows();
  ASSERT_EQ(rows.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[i].text, "n" + std::to_string(i + 1));
    EXPECT_EQ(rows[i].colour, (i + 1) % 2 ? kRingRed : kRingBlue);
  }
  // A frame with nothing new keeps the same row nodes.
  const std::vector<engine::Entity> built = rig.world.get<engine::Children>(rig.box)->entities;
  chat::draw_notice_ring(rig.world);
  // Entities are compared rather than texts, since rebuilt rows would carry the same texts under
  // new nodes.
  EXPECT_EQ(rig.world.get<engine::Children>(rig.box)->entities, built);
}

TEST(NoticeRing, EntriesGoFifteenSecondsAfterTheirPush) {
  RingRig rig;
  chat::post_notice(rig.log(), "old", kRingBlue);
  rig.age(10s);
  chat::post_notice(rig.log(), "new", kRingRed);
  // Real time passing during the test adds to these ages, so 14.9 s leaves 100 ms of slack before
  // "old" would expire.
  rig.age(4900ms);  // "old" is 14.9 s old: still shown
  chat::draw_notice_ring(rig.world);
  ASSERT_EQ(rig.rows().size(), 2u);

  rig.age(100ms);  // 15 s: gone; "new" (5 s) stays
  chat::draw_notice_ring(rig.world);
  auto rows = rig.rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "new");

  rig.age(10s);
  chat::draw_notice_ring(rig.world);
  EXPECT_TRUE(rig.rows().empty());
  // Expired entries leave the ring itself; they are not merely left out of the drawing.
  EXPECT_TRUE(rig.log().notice_ring.empty());

  // The expiry alone, at a given instant: only entries of 15 s or more go, oldest first.
  chat::ChatLog log;
  chat::push_notice_ring(log, "a", kRingBlue);
  chat::push_notice_ring(log, "b", kRingBlue);
  // Cleared by hand so that the mark checked below can come only from the expiry.
  log.notices_dirty = false;
  const auto t0 = log.notice_ring.front().pushed_at;
  // Fixing the gap at exactly 1 s makes the result independent of how quickly the two pushes ran:
  // at t0 + 15 s, "b" is 14 s old.
  log.notice_ring.back().pushed_at = t0 + 1s;
  // The return value is the number of entries removed. The limit is inclusive: 14.999 s removes
  // nothing and leaves the mark alone, 15 s removes "a" and sets it.
  EXPECT_EQ(chat::expire_notice_ring(log, t0 + 15s - 1ms), 0u);
  EXPECT_FALSE(log.notices_dirty);
  EXPECT_EQ(chat::expire_notice_ring(log, t0 + 15s), 1u);
  EXPECT_TRUE(log.notices_dirty);
  ASSERT_EQ(log.notice_ring.size(), 1u);
  EXPECT_EQ(log.notice_ring.front().text, "b");
}

TEST(NoticeRing, SwitchedOffHidesTheBoxWhileTheRingKeepsAgeing) {
  RingRig rig;
  chat::post_notice(rig.log(), "hidden", kRingBlue);
  rig.log().notices_shown = false;
  rig.age(15s);
  chat::draw_notice_ring(rig.world);
  EXPECT_EQ(rig.world.get<engine::Node>(rig.box)->display, engine::Display::None);
  // The draw expires entries even while the box is hidden, so switching notices back on cannot
  // bring up old ones.
  EXPECT_TRUE(rig.log().notice_ring.empty());

  rig.log().notices_shown = true;
  chat::draw_notice_ring(rig.world);
  // The ring is empty by now, so the box's display follows the switch and not whether there is
  // anything to show.
  EXPECT_EQ(rig.world.get<engine::Node>(rig.box)->display, engine::Display::Flex);
}

// A notice longer than the box is wide wraps within its own row: the row grows and the next row
// starts below it, so no two notices overlap.
TEST(NoticeRing, ALongNoticeWrapsInItsOwnRow) {
  RingRig rig;
  engine::UiViewports viewports;
  viewports.managed = true;
  viewports.list.push_back({.physical_size = {640.0f, 480.0f}, .scale_factor = 1.0f});
  rig.world.insert_resource(std::move(viewports));
  rig.world.init_resource<engine::UiScale>();
  rig.world.init_resource<engine::UiStack>();
  rig.world.init_resource<engine::UiPointer>();
  engine::TextPipeline& text = rig.world.init_resource<engine::TextPipeline>();
  // Row heights depend on real glyph widths, so without a font the measurements below would mean
  // nothing.
  ASSERT_TRUE(engine::text::load_system_fallback(text.fonts));
  chat::post_notice(rig.log(), "short", kRingBlue);
  chat::post_notice(rig.log(), "a notice of many words that cannot fit on one line of the small box at the top left",
                    kRingRed);
  chat::post_notice(rig.log(), "after", kRingBlue);
  chat::draw_notice_ring(rig.world);
  engine::Node& box = *rig.world.get_mut<engine::Node>(rig.box);  // the HUD's canvas placement, at scale 1
  box.width = engine::Val::px(284.0f);
  box.height = engine::Val::px(154.0f);
  // Order matters from here: the rows are built and the box has its size, pending changes are
  // applied, and only then does layout compute the rectangles read below.
  rig.world.flush();
  rig.world.run_system(engine::ui_text_frame_start);
  rig.world.run_system(engine::ui_layout_system);

  const std::vector<engine::Entity> rows = rig.world.get<engine::Children>(rig.box)->entities;
  ASSERT_EQ(rows.size(), 3u);
  auto rect = [&](engine::Entity e) { return *rig.world.get<engine::ComputedNode>(e); };
  auto text_of = [&](engine::Entity row) { return rig.world.get<engine::Children>(row)->entities.front(); };
  EXPECT_FLOAT_EQ(rect(rows[0]).size.y, 12.0f) << "a one-line notice keeps the row's height";
  const engine::ComputedNode long_text = rect(text_of(rows[1]));
  EXPECT_GT(long_text.size.y, 12.0f) << "the long notice wraps";
  EXPECT_GE(rect(rows[1]).size.y, long_text.size.y) << "its row holds all of its lines";
  // The 0.01 allows for float rounding where one row's bottom edge meets the next row's top.
  EXPECT_GE(rect(rows[2]).position.y + 0.01f, rect(rows[1]).position.y + rect(rows[1]).size.y)
      << "the next notice starts below it";
}

}  // namespace
