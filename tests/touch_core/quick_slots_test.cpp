/*
 * Checks the decisions behind the quick slots and the desktop bar's skill slots. A drag from a
 * slot ends in an outcome, a skill's use kind picks how it is cast, and a selection runs out with
 * time. The functions for drags and casts get plain values, while the bar slot's finger keeps its
 * state in Fingers from the hold to the lift.
 */
#include "touch_core/quick_slots.hpp"

#include <gtest/gtest.h>

namespace {

using orv::touch::DragOutcome;
using orv::touch::SlotCast;

TEST(QuickSlots, ListDragLiftDecidesWhatHappensToTheSlots) {
  struct Case {
    const char* name;
    bool cancelled, dragged;
    std::optional<std::uint8_t> onto;
    bool on_attack, in_list;
    // Empty for a cancel, which differs from DragOutcome::Nothing: that is a finished drag that
    // leaves the slots as they are.
    std::optional<DragOutcome> want;
    std::string text;
  } cases[] = {
      {"a cancel does nothing", true, true, 2, false, false, std::nullopt, ""},
      {"an undragged lift opens the list for the slot", false, false, 0, false, false, DragOutcome::Target, "Target(0)"},
      {"onto another slot swaps", false, true, 2, false, false, DragOutcome::Swap, "Swap(0, 2)"},
      {"onto its own slot keeps it", false, true, 0, false, false, DragOutcome::Nothing, "Nothing"},
      {"onto Attack keeps it", false, true, std::nullopt, true, false, DragOutcome::Nothing, "Nothing"},
      {"into the open list keeps it", false, true, std::nullopt, false, true, DragOutcome::Nothing, "Nothing"},
      {"into the world empties it", false, true, std::nullopt, false, false, DragOutcome::Clear, "Clear(0)"},
  };
  for (const Case& c : cases) {
    // The dragged slot is 0 in every case, so an onto of 0 is a drop on itself.
    const auto end = orv::touch::list_drag_end(c.cancelled, c.dragged, 0, c.onto, c.on_attack, c.in_list);
    ASSERT_EQ(end.has_value(), c.want.has_value()) << c.name;
    if (!end) continue;
    EXPECT_EQ(end->kind, *c.want) << c.name;
    EXPECT_EQ(orv::touch::outcome_text(*end), c.text) << c.name;
  }
}

TEST(QuickSlots, UseKindDecidesTheCastWithAndWithoutATarget) {
  struct Case {
    std::uint8_t use_kind;
    // The last two columns both lack a target; they differ in whether a point ahead is known.
    SlotCast with_target, without, without_ahead;
  } cases[] = {
      {0, SlotCast::OnTarget, SlotCast::Nothing, SlotCast::Nothing},    // Foe
      {1, SlotCast::NoTarget, SlotCast::NoTarget, SlotCast::NoTarget},  // Friend
      {2, SlotCast::NoTarget, SlotCast::NoTarget, SlotCast::NoTarget},  // Me
      {3, SlotCast::OnTarget, SlotCast::NoTarget, SlotCast::NoTarget},  // Around
      {4, SlotCast::OnTarget, SlotCast::Ahead, SlotCast::NoTarget},     // Spot: ahead only when the point is known
      {5, SlotCast::NoTarget, SlotCast::Nothing, SlotCast::Nothing},    // Land
      {6, SlotCast::NoTarget, SlotCast::Nothing, SlotCast::Nothing},    // Member
      {7, SlotCast::NoTarget, SlotCast::NoTarget, SlotCast::NoTarget},  // Charge
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orv::touch::slot_cast(c.use_kind, true, true), c.with_target) << int(c.use_kind);
    EXPECT_EQ(orv::touch::slot_cast(c.use_kind, false, true), c.without) << int(c.use_kind);
    EXPECT_EQ(orv::touch::slot_cast(c.use_kind, false, false), c.without_ahead) << int(c.use_kind);
  }
}

TEST(QuickSlots, AheadPointIsThreeTilesAlongTheFacing) {
  // The facing has length 2, yet the point moves 300 and not 600: its direction counts, not its
  // length.
  EXPECT_EQ(orv::touch::ahead_point({1000.0f, 2000.0f}, {2.0f, 0.0f}), glm::vec2(1300.0f, 2000.0f));
  // No facing: straight down the map's y.
  EXPECT_EQ(orv::touch::ahead_point({1000.0f, 2000.0f}, {0.0f, 0.0f}), glm::vec2(1000.0f, 1700.0f));
}

TEST(QuickSlots, SelectionEndsOutOfViewOrAfterEightSeconds) {
  // selection_stands adds each step to t, so the time must carry over between calls: 7.9 still
  // stands, and 7.9 + 0.2 = 8.1 is past eight seconds. After the reset, 0.1 fails for being out of
  // view alone.
  float t = 0.0f;
  EXPECT_TRUE(orv::touch::selection_stands(t, 7.9f, true));
  EXPECT_FALSE(orv::touch::selection_stands(t, 0.2f, true));
  t = 0.0f;
  EXPECT_FALSE(orv::touch::selection_stands(t, 0.1f, false));
}

}  // namespace

namespace {

// The desktop bottom bar's skill slot under a finger: a tap presses its digit, a hold with the
// skill list open stores the skill in use there, a drag or a cancel does nothing.
TEST(BarSlots, ALiftTapsTheDigitOrAfterAHoldWithTheListOpenStores) {
  using orv::touch::BarSlotEnd;
  using orv::touch::Phase;
  struct Case {
    const char* what;
    float held;
    glm::vec2 lift;
    Phase phase;
    bool list_open;
    BarSlotEnd want;
  } cases[] = {
      {"a tap", 0.1f, {102, 100}, Phase::Ended, false, BarSlotEnd::Digit},
      {"a tap with the list open", 0.1f, {100, 100}, Phase::Ended, true, BarSlotEnd::Digit},
      {"a hold with the list shut", 0.6f, {100, 100}, Phase::Ended, false, BarSlotEnd::Digit},
      {"a hold with the list open", 0.45f, {100, 100}, Phase::Ended, true, BarSlotEnd::Store},
      {"a drag of 11 px", 0.1f, {111, 100}, Phase::Ended, false, BarSlotEnd::Nothing},
      {"a cancel", 0.6f, {100, 100}, Phase::Canceled, true, BarSlotEnd::Nothing},
  };
  for (const Case& c : cases) {
    orv::touch::Fingers f;
    orv::touch::hold_bar_slot(f, 7, 3, {100, 100});
    // Set by hand in place of running frames, so the hold's length is exact.
    f.bar_slot_time = c.held;
    // A move gives no result of its own, whatever the hold time; the slot's finger must last until
    // the next call, which ends it.
    EXPECT_EQ(orv::touch::bar_slot_finger(f, Phase::Moved, c.lift, c.list_open), BarSlotEnd::Nothing) << c.what;
    EXPECT_EQ(orv::touch::bar_slot_finger(f, c.phase, c.lift, c.list_open), c.want) << c.what;
    // The lift and the cancel both free the finger, whatever they returned, so the next touch can
    // take a slot.
    EXPECT_FALSE(f.bar_slot_finger) << c.what;
  }
  // A drag away and back is still no tap.
  orv::touch::Fingers back;
  orv::touch::hold_bar_slot(back, 7, 3, {100, 100});
  (void)orv::touch::bar_slot_finger(back, Phase::Moved, {130, 100}, false);
  // The lift is 0 px from the start, so its place alone would pass for a tap; the move 30 px away
  // must have been remembered.
  EXPECT_EQ(orv::touch::bar_slot_finger(back, Phase::Ended, {100, 100}, false), BarSlotEnd::Nothing);
  // Slots count from 0 but the keys start at 1, so the tenth slot, index 9, wraps round to Digit0.
  EXPECT_EQ(orv::touch::slot_digit_key(0), engine::KeyCode::Digit1);
  EXPECT_EQ(orv::touch::slot_digit_key(8), engine::KeyCode::Digit9);
  EXPECT_EQ(orv::touch::slot_digit_key(9), engine::KeyCode::Digit0);
}

}  // namespace
