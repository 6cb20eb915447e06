/*
 * Steps the mark round a locked target through appearing, sliding and fading. LockMarkState
 * carries place and fade from frame to frame, so each test keeps one state and moves the time
 * forward.
 */
#include "touch_core/lock_mark.hpp"

#include <gtest/gtest.h>

namespace {

using orv::touch::LockMarkState;

TEST(LockMark, AppearsAtItsTargetAndPopsDown) {
  LockMarkState s;
  s.centre = {-500, -500};  // where an old mark faded out
  const auto first = orv::touch::step_lock_mark(s, std::pair{std::uint16_t{7}, glm::vec2(300, 200)}, 10.0f, 0.03f, false);
  EXPECT_EQ(first.centre, glm::vec2(300, 200));  // no slide from the old place
  EXPECT_NEAR(first.radius, 102.0f, 0.01f);
  EXPECT_NEAR(first.fade, 0.25f, 1e-4f);
  float now = 10.0f;
  orv::touch::LockMarkFrame f{};
  for (int i = 0; i < 10; ++i) f = orv::touch::step_lock_mark(s, std::pair{std::uint16_t{7}, glm::vec2(300, 200)}, now += 0.03f, 0.03f, false);
  EXPECT_FLOAT_EQ(f.fade, 1.0f);
  // The pop starts at 102 and has shrunk to the resting radius of 60 within these 0.3 s.
  EXPECT_FLOAT_EQ(f.radius, 60.0f);
}

TEST(LockMark, SlidesToANewTargetAndFadesWhereItWas) {
  LockMarkState s;
  float now = 0.0f;
  for (int i = 0; i < 20; ++i) orv::touch::step_lock_mark(s, std::pair{std::uint16_t{7}, glm::vec2(0, 0)}, now += 0.02f, 0.02f, false);
  const auto moved = orv::touch::step_lock_mark(s, std::pair{std::uint16_t{8}, glm::vec2(100, 0)}, now += 0.02f, 0.02f, false);
  // One 0.02 s step covers 1 - e^-0.44, about 36 of the 100 units.
  EXPECT_NEAR(moved.centre.x, 100.0f * (1.0f - std::exp(-22.0f * 0.02f)), 1e-3f);  // the spring, not a jump
  EXPECT_NEAR(moved.radius, 102.0f, 0.01f);                                         // and a new pop
  const glm::vec2 left = moved.centre;
  float fade = 1.0f;
  // Six steps of 0.03 s make 0.18 s, enough for the fade to end and shown to be cleared.
  for (int i = 0; i < 6; ++i) {
    const auto f = orv::touch::step_lock_mark(s, std::nullopt, now += 0.03f, 0.03f, true);
    EXPECT_EQ(f.centre, left);
    EXPECT_FLOAT_EQ(f.pulse, 0.65f);
    fade = f.fade;
  }
  EXPECT_FLOAT_EQ(fade, 0.0f);  // gone within 0.15 s and a frame
  EXPECT_FALSE(s.shown.has_value());
}

}  // namespace
