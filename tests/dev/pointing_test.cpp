/*
 * Checks the two script verbs that look up their own target: over finds an actor by name and moves
 * the pointer to it, and tapmenu finds a menu row by its command and sends a touch there. Each
 * test puts the targets into the world, runs the frames in which the commands fall due, and
 * compares the pointer or touches with the log. A failed lookup must leave a log line and change
 * nothing else.
 */
#include "actors/actor.hpp"
#include "dev_core/input_records.hpp"
#include "dev_rig.hpp"
#include "support/log_capture.hpp"
#include "support/top_camera.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/menu_row.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using dev_test::DevRig;
using dev_test::Switches;

// Sets the global matrix directly, so the actor has a world position without a local Transform to
// derive it from.
void actor_at(DevRig& rig, std::string name, glm::vec3 at, std::uint16_t index, bool dying = false) {
  orv::actors::Actor a;
  a.name = std::move(name);
  a.index = index;
  a.dying = dying;
  rig.world().spawn(std::move(a), engine::GlobalTransform{engine::Transform::from_translation(at).matrix()});
}

TEST(InputScript, OverPointsAtTheLivingActorOfThatName) {
  // The spaces around the first name are trimmed and its case is ignored, while the space inside
  // Up There belongs to the name.
  Switches env{{"ORV_INPUT", "0 over  budge dragon ;0.2 over Nobody;0.3 over Far;0.4 over Up There"}};
  orv::test::LogCapture log;
  DevRig rig(0.1);
  test_support::spawn_top_camera(rig.world(), 640, 480);  // over the origin, looking along -z
  // The dying namesake is spawned first and off to the side, so choosing it would move x away from
  // the middle, 320.
  actor_at(rig, "Budge Dragon", {300.0f, 0.0f, 300.0f}, 7, true);
  actor_at(rig, "Budge Dragon", {0.0f, 0.0f, 0.0f}, 8);
  actor_at(rig, "Far", {90000.0f, 0.0f, 0.0f}, 9);
  actor_at(rig, "Up There", {0.0f, 0.0f, 3000.0f}, 10);  // behind the camera
  rig.frame();
  const auto& cursor = rig.world().resource<orv::dev::FakeCursor>();
  ASSERT_TRUE(cursor.pos);
  EXPECT_NEAR(cursor.pos->x, 320.0f, 0.5f) << "the dying one does not count, whatever the letter case";
  EXPECT_LT(cursor.pos->y, 239.0f) << "60 units above the actor's feet";
  EXPECT_GT(cursor.pos->y, 150.0f);
  EXPECT_EQ(log.count(fmt::format("input: over Budge Dragon (8) at {:.0f},{:.0f} px", cursor.pos->x, cursor.pos->y)), 1)
      << "the actor's own name and index";
  const glm::vec2 aimed = *cursor.pos;
  // cursor is a reference to the live resource, so it shows what the three failed lookups, due by
  // 0.4 s, did to the pointer; aimed is the copy to compare with.
  rig.frames(4);
  EXPECT_EQ(cursor.pos, aimed) << "nobody, an actor off the window and one behind the camera leave the pointer";
  EXPECT_EQ(log.count("input: over Nobody: nobody of that name in view"), 1);
  EXPECT_EQ(log.count("input: over Far: off the window at "), 1);
  EXPECT_EQ(log.count("input: over Up There: not on screen ("), 1);
}

TEST(InputScript, TapMenuTapsTheOpenMenusRow) {
  Switches env{{"ORV_INPUT", "0 tapmenu 3;0.3 tapmenu 4"}};
  orv::test::LogCapture log;
  DevRig rig(0.1);
  orv::touch::Fingers fingers;
  fingers.menu_open = true;
  rig.world().insert_resource(fingers);
  // One row, for command 4. The verb's number is matched with the command and not with the row's
  // position.
  rig.world().insert_resource(orv::touch::MenuRows{{{4, {100.0f, 200.0f}}}});
  auto touches = std::make_shared<std::vector<std::pair<engine::TouchPhase, glm::vec2>>>();
  rig.app.add_systems(engine::Update, engine::named("watch", [touches](engine::World& w) {
                        for (const auto& t : w.read<engine::TouchInput>()) touches->emplace_back(t.phase, t.position);
                      }));
  rig.frames(2);
  EXPECT_TRUE(touches->empty()) << "no row for command 3";
  EXPECT_EQ(log.count("input: no open menu row for command 3"), 1);
  // Frame 3, at 0.3 s, starts the touch and frame 4 ends it at the same point.
  rig.frames(2);
  EXPECT_EQ(*touches, (std::vector<std::pair<engine::TouchPhase, glm::vec2>>{{engine::TouchPhase::Started, {100.0f, 200.0f}},
                                                                            {engine::TouchPhase::Ended, {100.0f, 200.0f}}}));
}

}  // namespace
