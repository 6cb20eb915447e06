// The hero's poses as the server and the model see them: the packets, the action played, the
// refusals that change nothing, the kneel that does not repeat, and the turn at a walk's end.
#include "orv/terrain/terrain.hpp"
#include "player/hero_gestures.hpp"
#include "player_core/gestures.hpp"
#include "player_fixture.hpp"

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace orv::player {
namespace {

// Starts the hero at tile (1, 1) with both walk flags raised and the model part way through a
// looping action, so a test can tell an accepted seat, which resets these, from a refused one.
struct Posing : ::testing::Test {
  test::TestSession session;
  assets::Animated model;
  engine::Transform place;
  PosingHero hero;
  Posing() {
    model.model = test::triangle_model(1, 241);
    model.action = 1;
    model.frame = 3.0f;
    model.looping = true;
    place.translation = {100.0f, 100.0f, 0.0f};
    hero.tile = {1, 1};
    hero.step_echo_pending = true;
    hero.pending_facing = true;
  }
  // A seat without an angle keeps has_angle false; the 0 stored in angle then is only a filler,
  // distinct from a real angle of 0 degrees.
  SeatIntent seat(SeatKind kind, std::int32_t x, std::int32_t y, std::optional<float> angle = std::nullopt) {
    SeatIntent s;
    s.kind = kind;
    s.tile = {x, y};
    s.has_angle = angle.has_value();
    s.angle = angle.value_or(0.0f);
    return s;
  }
};

TEST_F(Posing, SittingPlacesTheHeroAndTellsTheServer) {
  hero.class_number = 3;
  ASSERT_TRUE(take_seat(&session.server, hero, place, model, seat(SeatKind::Sit, 130, 42, 90.0f), {13050, 4250, 7}, false));
  const auto sent = session.sent();
  ASSERT_EQ(sent.size(), 2u);
  // The tile travels as one byte per axis: 130 is 0x82 and 42 is 0x2A.
  EXPECT_EQ(sent[0], (net::Packet{0xC1, 0x06, 0xD4, 0x82, 0x2A, 0x30}));
  // The fourth byte is the facing in 45 degree steps counted from 1, so 90 degrees gives 3. It is
  // not the class number, which happens to be 3 too: the healing test has the same class and sends
  // 5.
  EXPECT_EQ(sent[1], (net::Packet{0xC1, 0x05, 0x18, 3, 128}));
  EXPECT_EQ(hero.tile, (Tile{130, 42}));
  EXPECT_FALSE(hero.step_echo_pending);
  EXPECT_FALSE(hero.pending_facing);
  EXPECT_EQ(hero.pose, 235u);
  EXPECT_EQ(place.translation, glm::vec3(13050, 4250, 7));
  EXPECT_EQ(model.action, 235u);
  EXPECT_EQ(model.frame, 0.0f);
  EXPECT_EQ(model.speed, 10.0f);
  ASSERT_TRUE(model.blend);
  // The blend must keep the action and frame from before the seat, since the model's own are
  // already overwritten with 235 and 0.
  EXPECT_EQ(model.blend->from_action, 1u);
  EXPECT_EQ(model.blend->from_frame, 3.0f);
}

TEST_F(Posing, RefusalsChangeNothing) {
  const engine::Transform before = place;
  // On foot, a throne is refused when the last argument is false; the final call of this test
  // passes true and succeeds.
  EXPECT_FALSE(take_seat(&session.server, hero, place, model, seat(SeatKind::Throne, 5, 5), {}, false));
  hero.mount = WornItem{13, 4};
  EXPECT_FALSE(take_seat(&session.server, hero, place, model, seat(SeatKind::Sit, 5, 5), {}, false));
  EXPECT_TRUE(session.sent().empty());
  EXPECT_EQ(model.action, 1u);
  EXPECT_EQ(hero.tile, (Tile{1, 1}));
  EXPECT_EQ(place.translation, before.translation);
  EXPECT_FALSE(hero.pose);

  // The same mount may sit on a safe tile, and may always lean.
  hero.on_safe_tile = true;
  EXPECT_TRUE(take_seat(&session.server, hero, place, model, seat(SeatKind::Sit, 5, 5), {}, false));
  hero.on_safe_tile = false;
  // With no server the pose is still taken locally, only nothing is sent.
  EXPECT_TRUE(take_seat(nullptr, hero, place, model, seat(SeatKind::Lean, 6, 5), {}, false));
  EXPECT_EQ(hero.pose, 239u);
  EXPECT_FALSE(take_seat(nullptr, hero, place, model, seat(SeatKind::Throne, 7, 5), {}, true)) << "mounted";
  hero.mount.reset();
  EXPECT_TRUE(take_seat(nullptr, hero, place, model, seat(SeatKind::Throne, 7, 5), {}, true));
}

TEST_F(Posing, HealKneelsInPlaceOnce) {
  hero.class_number = 3;
  place.rotation = heading_rotation(180.0f);
  ASSERT_TRUE(take_seat(&session.server, hero, place, model, seat(SeatKind::Heal, 9, 9), {1, 2, 3}, false));
  // No position packet goes out because the tile stays the same; heading 180 gives direction 5.
  EXPECT_EQ(session.sent(), (std::vector<net::Packet>{{0xC1, 0x05, 0x18, 5, 130}}));
  EXPECT_EQ(hero.tile, (Tile{1, 1})) << "a healing spot does not move the hero";
  EXPECT_EQ(model.action, 238u);

  // The model still plays 238 while the pose is cleared, so the packet sent next shows that the
  // action alone does not count as already kneeling.
  hero.pose.reset();
  kneel_to_heal(&session.server, hero, place.rotation, model);
  EXPECT_EQ(session.sent().size(), 1u);
  EXPECT_EQ(model.speed, 5.0f);
  // A frame other than 0 makes an unwanted restart visible.
  model.frame = 4.0f;
  kneel_to_heal(&session.server, hero, place.rotation, model);
  EXPECT_TRUE(session.sent().empty()) << "already kneeling";
  EXPECT_EQ(model.frame, 4.0f);
}

TEST(Gesture, RestartsAndHoldsByTheTable) {
  assets::Animated model;
  model.model = test::triangle_model(1, 241);
  model.action = 205;
  model.frame = 2.0f;
  start_gesture(nullptr, model, 0, 205, 7);
  EXPECT_EQ(model.frame, 0.0f) << "the same action starts again";
  EXPECT_EQ(model.speed, 7.0f);
  EXPECT_FALSE(model.looping);
  // Action 236 loops at speed 10 although 7 is passed, whereas 205 took the 7 and plays once.
  start_gesture(nullptr, model, 0, 236, 7);
  EXPECT_EQ(model.speed, 10.0f);
  EXPECT_TRUE(model.looping);
}

TEST(TurnAtWalkEnd, TowardTheCursorsPointOnlyWhenTheVectorAimsAtItsTile) {
  terrain::Terrain ground;
  ground.heights.assign(terrain::kCells, 0.0f);
  const glm::vec2 s(1050.0f, 1050.0f);
  // A ray falling straight onto (1230, 1070): the tile (12, 10) whose centre is (1250, 1050).
  const MapRay ray{{1230.0f, 1070.0f, 500.0f}, {0.0f, 0.0f, -1.0f}};
  glm::quat r;
  turn_to_clicked_point(r, ray, ground, {200.0f, 0.0f}, s);
  // The vector ends at (1250, 1050), inside the clicked tile, so the exact hit counts: it lies
  // (180, 20) from the hero, about 96.3 degrees instead of the vector's 90.
  EXPECT_NEAR(heading_degrees(r), glm::degrees(std::atan2(20.0f, 180.0f)) + 90.0f, 1e-3f);
  // A vector at another tile: unchanged.
  turn_to_clicked_point(r, ray, ground, {0.0f, 200.0f}, s);
  // This vector ends at (1050, 1250), tile (10, 12), so the cursor's point is ignored and the
  // heading is 90 + 90 = 180 degrees, direction 5.
  EXPECT_EQ(direction_8_of(r), 5);
  // No ray: along the vector.
  turn_to_clicked_point(r, std::nullopt, ground, {-100.0f, 0.0f}, s);
  EXPECT_EQ(direction_8_of(r), 7);
  // The cursor's point within a unit of the hero: along the vector.
  const MapRay on_hero{{1050.5f, 1050.0f, 500.0f}, {0.0f, 0.0f, -1.0f}};
  turn_to_clicked_point(r, on_hero, ground, {0.0f, 0.0f}, s);
  EXPECT_NEAR(heading_degrees(r), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace orv::player
