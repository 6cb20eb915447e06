#include "touch_core/buttons.hpp"

#include "touch_core/choice_pads.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orv::touch::ButtonKind;

orv::touch::ButtonFrame frame_402() {
  // A 402-high window: layout scale 1, the canvas bottom row 429 at y 402 (scale 402/480).
  return {.width = 800, .height = 402, .canvas_scale = 402.0f / 480.0f, .canvas_y = 0.0f};
}

TEST(TouchButtons, CentresFollowTheCornerAndTheScale) {
  const auto f = frame_402();
  const float D = 429.0f * 402.0f / 480.0f - 14.0f, R = 800.0f - 14.0f;
  struct Case {
    orv::touch::TouchButton b;
    glm::vec2 at;
  } cases[] = {
      {{ButtonKind::Attack, 0}, {R - 80, D - 70}},
      {{ButtonKind::Skill, 0}, {R - 166, D - 70}},
      {{ButtonKind::Slot, 1}, {R - 116.4f, D - 157.9f}},
      {{ButtonKind::Slot, 2}, {R - 63.5f, D - 163.7f}},
      {{ButtonKind::Target, 0}, {764, D - 126}},
      {{ButtonKind::Pick, 0}, {R - 141, D - 21}},
      {{ButtonKind::Potion, 1}, {14 + 52 + 22 + 52, D - 22}},
  };
  for (const Case& c : cases) {
    const glm::vec2 p = orv::touch::touch_button_position(c.b, f);
    EXPECT_NEAR(p.x, c.at.x, 0.01f) << int(c.b.kind);
    EXPECT_NEAR(p.y, c.at.y, 0.01f) << int(c.b.kind);
  }
  // Ping and Names stand in a column at the top right while they clear the cluster.
  const glm::vec2 ping = orv::touch::touch_button_position({ButtonKind::Ping, 0}, f);
  const glm::vec2 names = orv::touch::touch_button_position({ButtonKind::Names, 0}, f);
  EXPECT_EQ(ping.x, names.x);
  EXPECT_NEAR(names.y - ping.y, 10 + 36, 0.01f);
  // A taller window scales the cluster, up to 1.6.
  EXPECT_FLOAT_EQ(orv::touch::layout_scale(804), 1.6f);
  EXPECT_FLOAT_EQ(orv::touch::layout_scale(300), 0.85f);
}

TEST(TouchButtons, HitsWithinTheRadiusPlusFourUnlessHidden) {
  auto spots = orv::touch::button_spots(frame_402());
  const auto& pick = spots[6];
  ASSERT_EQ(pick.button.kind, ButtonKind::Pick);
  const glm::vec2 edge = pick.centre + glm::vec2(pick.radius + 4.0f, 0.0f);
  EXPECT_TRUE(orv::touch::button_hit(spots, ButtonKind::Pick, edge));
  EXPECT_FALSE(orv::touch::button_hit(spots, ButtonKind::Pick, edge + glm::vec2(0.1f, 0.0f)));
  spots[6].hidden = true;
  EXPECT_FALSE(orv::touch::button_hit(spots, ButtonKind::Pick, pick.centre));
  // Slots answer only through their own test, by number.
  EXPECT_FALSE(orv::touch::button_hit(spots, ButtonKind::Slot, spots[3].centre));
  EXPECT_EQ(orv::touch::slot_button_hit(spots, spots[3].centre), 1);
  EXPECT_EQ(orv::touch::slot_button_hit(spots, {0, 0}), std::nullopt);
  EXPECT_EQ(orv::touch::potion_button_hit(spots, spots[10].centre), 1);
  // Over the layout's own parts: any shown button, a slot too, and an offered pad.
  using orv::touch::touch_ui_hit;
  EXPECT_FALSE(touch_ui_hit(spots, nullptr, pick.centre)) << "hidden";
  EXPECT_TRUE(touch_ui_hit(spots, nullptr, spots[3].centre + glm::vec2(0.0f, spots[3].radius + 4.0f)));
  orv::touch::PadOffer pads;
  pads.at = {{20, 20}, {20, 82}};
  EXPECT_FALSE(touch_ui_hit(spots, &pads, {20, 50})) << "a pad without a caption stands nowhere";
  pads.second = "Drop";
  EXPECT_TRUE(touch_ui_hit(spots, &pads, {20, 52}));
  EXPECT_FALSE(touch_ui_hit(spots, &pads, {20, 51}));
}

// The potion buttons stand in for the bottom bar's potion keys: hidden, and never hit, until the
// bar's eased slide reaches a half.
TEST(TouchButtons, PotionButtonsWaitForTheBarToSlideHalfAway) {
  struct Case {
    float slide;
    bool shown;
  } cases[] = {{0.0f, false}, {0.45f, false}, {0.5f, true}, {0.55f, true}, {1.0f, true}};
  for (const Case& c : cases) {
    auto f = frame_402();
    f.bar_slide = c.slide;
    const auto spots = orv::touch::button_spots(f);
    for (const auto& spot : spots)
      EXPECT_EQ(spot.hidden, spot.button.kind == ButtonKind::Potion && !c.shown) << c.slide << " kind " << int(spot.button.kind);
    EXPECT_EQ(orv::touch::potion_button_hit(spots, spots[9].centre).has_value(), c.shown) << c.slide;
  }
}

TEST(TouchButtons, TheDesktopBarsKeys) {
  struct Case {
    float x, y;
    bool hit, potion;
    int index;
  } cases[] = {
      {150, 440, true, true, 3}, {0, 429, true, true, 0}, {381, 440, true, false, 4},
      {222, 479, true, false, 0}, {200, 440, false, false, 0}, {100, 428, false, false, 0}, {100, 480, false, false, 0},
  };
  for (const Case& c : cases) {
    const auto h = orv::touch::bottom_bar_hit(c.x, c.y);
    ASSERT_EQ(h.has_value(), c.hit) << c.x << "," << c.y;
    if (h) {
      EXPECT_EQ(h->potion, c.potion);
      EXPECT_EQ(h->index, c.index);
    }
  }
}

}  // namespace
