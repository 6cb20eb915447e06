// The fan's geometry: its scale, the label boxes from the canvas' text widths, the arc and the
// column of keys, the label cost, the fly-out and the chat rows' column.
#include "fan/fan_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace fan = orv::fan;

// Shared baseline: an 800 by 402 canvas at scale 1, with a 44-unit fan key centred on (36, 62),
// the source of the 36 and 62 in the checks below. Insets and the column switch keep their
// defaults until a test sets them.
fan::LayoutInputs phone_inputs(fan::Box chat_key) {
  fan::LayoutInputs in;
  in.scale = 1.0f;
  in.fan_key = {14, 40, 58, 84};
  in.chat_key = chat_key;
  in.width = 800;
  in.height = 402;
  return in;
}

TEST(FanGeometry, TheScaleFollowsTheHeightWithinItsBounds) {
  // Strict proportion to 402 would give about 0.75 at 300 and 2.49 at 1000, so these two results
  // pin the lower and upper bounds.
  EXPECT_FLOAT_EQ(fan::fan_scale(402), 1.0f);
  EXPECT_FLOAT_EQ(fan::fan_scale(300), 0.85f);
  EXPECT_FLOAT_EQ(fan::fan_scale(1000), 1.1f);
}

TEST(FanGeometry, LabelBoxesTakeTheLabelsWidthsInTheRegularFace) {
  // "Map" is 833 + 556 + 556 thousandths, "Wiki lookup" 5112, at 10 units to the em.
  const std::vector<std::string_view> labels{"Map", "Wiki lookup"};
  for (const float s : {1.0f, 0.85f}) {
    const std::vector<fan::LabelSize> boxes = fan::label_boxes(labels, s);
    ASSERT_EQ(boxes.size(), 2u);
    // At scale 1 "Map" comes to 6 + 19.45 * 12.5 / 9 * 0.8 = 27.6 units and "Wiki lookup" to 62.8.
    // The fixed 6 carries s as well, so it shrinks with the text.
    EXPECT_NEAR(boxes[0].w, 6.0f * s + 19.45f * 12.5f * s / 9.0f * 0.8f, 1e-3) << s;
    EXPECT_NEAR(boxes[1].w, 6.0f * s + 51.12f * 12.5f * s / 9.0f * 0.8f, 1e-3) << s;
    EXPECT_FLOAT_EQ(boxes[0].h, 17.5f * s);
  }
}

TEST(FanGeometry, TheArcStartsBesideTheFanKeyAndShrinksWhenTheChatKeyIsClose) {
  const fan::FanLayout roomy = fan::compute_fan_layout(phone_inputs({14, 300, 58, 344}));
  ASSERT_EQ(roomy.keys.size(), 6u);
  EXPECT_FLOAT_EQ(roomy.arc_radius, 104.0f);
  EXPECT_FLOAT_EQ(roomy.keys[0].radius, 19.0f);
  EXPECT_NEAR(roomy.keys[0].y, 62.0f + 10.0f, 1e-3) << "the drop of 10 below the fan key's centre";
  // The centres stand 51 apart, which leaves 10 between the first key's rim and a circle of the
  // fan key's half-width, 22.
  EXPECT_NEAR(std::hypot(roomy.keys[0].x - 36.0f, roomy.keys[0].y - 62.0f), 32.0f + 19.0f, 1e-3);
  const float angles[] = {-60, -36, -12, 12, 36, 60};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(roomy.keys[i].angle, angles[i]);
  EXPECT_LE(roomy.keys[5].y + 19.0f, 344.0f + 8.0f);

  // The chat key's top at 100 leaves too little height, so arc and keys shrink by the same factor:
  // radius 81.12 and key radius 14.82.
  const fan::FanLayout tight = fan::compute_fan_layout(phone_inputs({14, 100, 58, 144}));
  EXPECT_NEAR(tight.arc_radius, 0.78f * 104.0f, 1e-3) << "the smallest arc when none fits";
  EXPECT_NEAR(tight.keys[0].radius, 0.78f * 19.0f, 1e-3);
  EXPECT_NEAR(tight.keys[0].y, 62.0f, 1e-3) << "without the drop";

  fan::LayoutInputs notched = phone_inputs({14, 300, 58, 344});
  notched.insets = {60, 0, 60, 0};
  const fan::FanLayout pushed = fan::compute_fan_layout(notched);
  // The band from 134 to 268 is the middle third of the 402 height. A key reaching into it keeps
  // its left rim at 66 or beyond, the inset of 60 plus 6; keys wholly above or below are not
  // checked.
  for (const fan::KeyPoint& k : pushed.keys)
    if (k.y + k.radius > 134.0f && k.y - k.radius < 268.0f) EXPECT_GE(k.x - k.radius, 66.0f - 1e-3) << "clear of the notch";
}

TEST(FanGeometry, TheColumnLayoutStacksTheKeysBelowTheFanKey) {
  fan::LayoutInputs in = phone_inputs({14, 600, 58, 644});
  in.height = 700;
  in.column = true;
  const fan::FanLayout l = fan::compute_fan_layout(in);
  ASSERT_EQ(l.keys.size(), 6u);
  EXPECT_EQ(l.arc_radius, 0.0f);
  // The room above the chat key would allow 513 / 6 = 85.5 a step, so the cap of 60 applies and
  // the keys stand at y 122, 182 and on to 422.
  const float step = std::clamp((600.0f - 6.0f - 62.0f - 19.0f) / 6.0f, 42.0f, 60.0f);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(l.keys[i].x, 36.0f);
    EXPECT_NEAR(l.keys[i].y, 62.0f + (i + 1) * step, 1e-3);
    EXPECT_EQ(l.keys[i].angle, 90.0f);
  }
}

TEST(FanGeometry, LabelsTakeTheCheapestFreeSpot) {
  const fan::FanLayout l = fan::compute_fan_layout(phone_inputs({14, 300, 58, 344}));
  ASSERT_EQ(l.labels.size(), 6u);
  const fan::KeyPoint& k = l.keys[0];
  EXPECT_NEAR(l.labels[0].x0, k.x + k.radius + 5.0f, 1e-3) << "right of the key, the first candidate";
  for (std::size_t i = 0; i < l.labels.size(); ++i)
    for (std::size_t j = i + 1; j < l.labels.size(); ++j) {
      // Strict comparisons let two labels share an edge, the same rule the cost follows below.
      const fan::Box& a = l.labels[i];
      const fan::Box& b = l.labels[j];
      EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << i << " and " << j << " overlap";
    }

  const fan::Box bounds{0, 0, 100, 100};
  const fan::Box placed[] = {{10, 0, 20, 10}};
  EXPECT_EQ(fan::layout_cost({0, 0, 10, 10}, {}, {}, placed, 1.0f, bounds), 0.0f) << "touching is not overlapping";
  // The shared strip is 1 by 10. In the next case a strip of 5 by 10 leaves the bounds yet costs
  // half as much, so covering another label weighs far more than sticking out.
  EXPECT_EQ(fan::layout_cost({0, 0, 11, 10}, {}, {}, placed, 1.0f, bounds), 100.0f);
  EXPECT_EQ(fan::layout_cost({95, 0, 105, 10}, {}, {}, {}, 1.0f, bounds), 50.0f);
  const fan::KeyPoint circle[] = {{50, 50, 10, 0}};
  // The box's nearest point to the circle's centre is (55, 50), 5 away. That distance is taken off
  // the radius and its margin of 3, so a box further in costs more; here the sum is 18.
  EXPECT_FLOAT_EQ(fan::layout_cost({55, 40, 70, 60}, circle, {}, {}, 1.0f, bounds), 10.0f + 10.0f + 3.0f - 5.0f);
  EXPECT_EQ(fan::label_candidates(k, {20, 17.5f}, 1.0f).size(), 40u);
}

TEST(FanGeometry, KeysFlyOutOneAfterAnotherAlongTheArc) {
  const fan::FanLayout l = fan::compute_fan_layout(phone_inputs({14, 300, 58, 344}));
  fan::Fan f;
  // The angles run parallel to the targets. While they are filled the keys travel along the arc;
  // clearing them at the end of the test switches to straight flight.
  for (const fan::KeyPoint& k : l.keys) {
    f.targets.push_back({k.x, k.y, 0, 0, k.radius});
    f.key_angles.push_back(k.angle);
  }
  f.arc_centre = l.arc_centre;
  f.arc_radius = l.arc_radius;
  f.origin = {36, 62};
  f.progress = 0.0f;
  const fan::EntryOffset start = fan::fan_entry_offset(f, 3);
  EXPECT_EQ(start.d, 0.0f);
  EXPECT_NEAR(start.f, 0.0f, 1e-6);
  EXPECT_NEAR(start.dx, l.keys[0].x - l.keys[3].x, 1e-2) << "every key starts where the first one ends";
  EXPECT_NEAR(start.dy, l.keys[0].y - l.keys[3].y, 1e-2);
  const fan::EntryOffset first = fan::fan_entry_offset(f, 0);
  EXPECT_NEAR(first.dx, 36.0f - l.keys[0].x, 1e-3) << "the first slides straight out of the fan key";
  // Progress counts in seconds. With even spacing, a start at 125 ms for index 5 means 25 ms a
  // key, so index 4 has been moving since 100 ms.
  f.progress = 0.125f;
  EXPECT_EQ(fan::fan_entry_offset(f, 5).d, 0.0f) << "the sixth starts 125 ms in";
  EXPECT_GT(fan::fan_entry_offset(f, 4).d, 0.0f);
  float peak = 0.0f;
  // f is the eased share of the flight and passes 1 before it settles, so the peak has to be
  // searched for; the samples are 1 ms apart.
  for (float p = 0.0f; p <= 0.11f; p += 0.001f) {
    f.progress = p;
    peak = std::max(peak, fan::fan_entry_offset(f, 0).f);
  }
  EXPECT_NEAR(peak, 1.053f, 2e-3) << "the overshoot";
  f.progress = fan::kOpenSecs;
  for (std::size_t i = 0; i < 6; ++i) {
    const fan::EntryOffset o = fan::fan_entry_offset(f, i);
    EXPECT_EQ(o.d, 1.0f) << i;
    EXPECT_NEAR(o.dx, 0.0f, 1e-3) << i;
    EXPECT_NEAR(o.dy, 0.0f, 1e-3) << i;
  }
  f.key_angles.clear();  // the column layout
  f.progress = 0.0f;
  EXPECT_NEAR(fan::fan_entry_offset(f, 3).dx, 36.0f - l.keys[3].x, 1e-3);
}

TEST(FanGeometry, TheChatRowsStandAboveTheChatKey) {
  // Rows are 44 apart: the fifth starts at 250 and ends at 294, 6 above the chat key.
  const std::vector<fan::RowPlace> rows = fan::row_places({14, 300, 58, 344}, 1.0f, 402.0f, 0.0f, 0.0f);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].top_left, (fan::Point{14, 74}));
  EXPECT_EQ(rows[4].top_left, (fan::Point{14, 250}));
  EXPECT_EQ(rows[0].centre, (fan::Point{84, 96}));
  // Between 26 and 144 only 118 units remain, so the five rows close up to 23.6 each.
  const std::vector<fan::RowPlace> squeezed = fan::row_places({14, 150, 58, 194}, 1.0f, 402.0f, 30.0f, 20.0f);
  EXPECT_EQ(squeezed[0].top_left, (fan::Point{36, 26})) << "below the top inset, right of the side inset";
  EXPECT_NEAR(squeezed[4].top_left.y + (144.0f - 26.0f) / 5.0f, 144.0f, 1e-3);
}

}  // namespace
