/*
 * Checks the Target button's finger and the lock it leaves behind. end_target_finger turns the
 * lift into a tap, which toggles players mode or lets a lock go, or a flick, which moves the lock.
 * keep_lock then drops a lock whose target is no longer eligible or in view, and preferred_target
 * picks the locked actor or else the nearest. They share the lock, its id and players mode through
 * Fingers.
 */
#include "touch_core/target_lock.hpp"

#include <gtest/gtest.h>

namespace {

using orv::touch::Fingers;
using orv::touch::TargetCandidate;
using orv::touch::TargetEnd;

Fingers target_down(glm::vec2 start) {
  Fingers f;
  f.target_finger = 1;
  f.target_start = start;
  // Starts as true so that the cases can see the lift clear it.
  f.preview_found = true;
  return f;
}

TEST(TargetLock, LiftDecidesBetweenTapAndFlick) {
  struct Case {
    const char* name;
    bool locked;          // a lock on 7 before the lift
    float drag;           // px from the start
    bool cancelled;
    std::optional<std::uint16_t> found;
    TargetEnd want;
    bool lock_after;
    // Compared just where a lock remains; once lock is false the id has no meaning.
    std::uint16_t lock_id;
    std::uint8_t players_after;
  } cases[] = {
      {"10 px is a tap and toggles players mode", false, 10.0f, false, 9, TargetEnd::PlayersOn, false, 0, 1},
      {"10.5 px is a flick and locks", false, 10.5f, false, 9, TargetEnd::Locked, true, 9, 0},
      {"a flick onto another target moves the lock", true, 40.0f, false, 9, TargetEnd::Locked, true, 9, 0},
      {"a flick onto the locked one changes nothing", true, 40.0f, false, 7, TargetEnd::Nothing, true, 7, 0},
      {"a flick at nothing lets the lock go", true, 40.0f, false, std::nullopt, TargetEnd::LetGo, false, 7, 0},
      {"a flick at nothing without a lock does nothing", false, 40.0f, false, std::nullopt, TargetEnd::Nothing, false, 0, 0},
      {"a tap with a lock lets it go, players mode stays", true, 0.0f, false, std::nullopt, TargetEnd::LetGo, false, 7, 0},
      {"a cancel changes nothing", true, 40.0f, true, 9, TargetEnd::Nothing, true, 7, 0},
  };
  for (const Case& c : cases) {
    Fingers f = target_down({100, 100});
    f.lock = c.locked;
    f.lock_player = c.locked ? 7 : 0;
    // The drag runs along x, so its length is c.drag: 10 px is still a tap and 10.5 a flick. A tap
    // ignores the target found, as the first case with 9 shows.
    EXPECT_EQ(orv::touch::end_target_finger(f, {100 + c.drag, 100}, c.cancelled, c.found), c.want) << c.name;
    EXPECT_EQ(f.lock, c.lock_after) << c.name;
    if (c.lock_after) EXPECT_EQ(f.lock_player, c.lock_id) << c.name;
    EXPECT_EQ(f.players_mode, c.players_after) << c.name;
    // The finger and its preview end in every case, a cancel included, even where the lock stays.
    EXPECT_FALSE(f.target_finger.has_value()) << c.name;
    EXPECT_FALSE(f.preview_found) << c.name;
  }
}

TEST(TargetLock, TapsToggleCtrlWithPlayersMode) {
  Fingers f = target_down({0, 0});
  EXPECT_EQ(orv::touch::end_target_finger(f, {0, 0}, false, std::nullopt), TargetEnd::PlayersOn);
  f.target_start = {0, 0};
  // 3 px each way is 4.2 px, within a tap's 10. Players mode is on from the first tap, so this one
  // turns it off.
  EXPECT_EQ(orv::touch::end_target_finger(f, {3, 3}, false, std::nullopt), TargetEnd::PlayersOff);
  ASSERT_EQ(f.key_queue.size(), 2u);
  // The two taps queue one event each: Ctrl goes down with players mode and stays down until it
  // ends.
  EXPECT_EQ(f.key_queue[0], (orv::touch::KeyEvent{engine::KeyCode::ControlLeft, engine::ButtonState::Pressed}));
  EXPECT_EQ(f.key_queue[1], (orv::touch::KeyEvent{engine::KeyCode::ControlLeft, engine::ButtonState::Released}));
}

TEST(TargetLock, TheLockWinsTheTargetChoiceWhileInView) {
  // The hero at the origin; monster 5 is nearer than the locked monster 6.
  std::vector<TargetCandidate> scene{{.id = 5, .world = {100, 0, 0}, .monster = true, .number = 3, .on_screen = true},
                                     {.id = 6, .world = {900, 0, 0}, .monster = true, .number = 3, .on_screen = true},
                                     {.id = 8, .world = {50, 0, 0}, .player = true, .on_screen = true}};
  Fingers f;
  f.lock = true;
  f.lock_player = 6;
  EXPECT_TRUE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, std::nullopt)));
  // 6 stands at 900 and 5 at 100, so distance alone would choose 5.
  EXPECT_EQ(orv::touch::preferred_target(f, scene, glm::vec3(0.0f), orv::touch::target_rules(f, std::nullopt)), 6);

  // Out of view the lock is gone and the nearest monster is chosen again.
  scene[1].on_screen = false;
  EXPECT_FALSE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, std::nullopt)));
  // keep_lock clears the flag itself when it returns false, so the later steps must set it again
  // before each new check.
  EXPECT_FALSE(f.lock);
  EXPECT_EQ(orv::touch::preferred_target(f, scene, glm::vec3(0.0f), orv::touch::target_rules(f, std::nullopt)), 5);

  // A lock on a player is not kept outside players mode (no longer an eligible target).
  f.lock = true;
  f.lock_player = 8;
  EXPECT_FALSE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, std::nullopt)));
  f.lock = true;
  // The rules are built from f on each call, so this change alone makes player 8 eligible.
  f.players_mode = 1;
  EXPECT_TRUE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, std::nullopt)));
  // In a duel a lock on a bystander goes, one on the opponent stays.
  EXPECT_FALSE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, 9)));
  f.lock = true;
  EXPECT_TRUE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, 8)));
  // A dead lock goes.
  scene[2].dead = true;
  // The same call kept this lock while the player lived, so death alone ends it.
  EXPECT_FALSE(orv::touch::keep_lock(f, scene, orv::touch::target_rules(f, std::nullopt)));
}

}  // namespace
