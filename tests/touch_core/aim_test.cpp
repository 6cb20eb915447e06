/*
 * Follows an aimed skill from the choice of its shape to the marks on screen. skill_aim_shape
 * picks the kind and sizes, aim_target turns a drag in pixels into a length and a ground point,
 * and aim_mark_meshes builds the marks from that result, so both of these get the same Aiming and
 * hero position. The fade and the wheel keep their history in AimPing and AimPiecesState, so those
 * tests reuse one state and pass times that go forward. Lengths are in tiles of 100 ground units.
 */
#include "touch_core/aim.hpp"
#include "touch_core/aim_pieces.hpp"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using orv::touch::Aiming;
using orv::touch::AimShape;

// Ground at height zero, so a vertex's z is just the lift of its mark, the 6 and 4 checked below.
const orv::touch::HeightAt kFlat = [](float, float) { return 0.0f; };

TEST(AimShape, TableRowsWinAndOtherTargetSkillsAimAtTheirReach) {
  EXPECT_EQ(orv::touch::skill_aim_shape(12, false, 0, false), (AimShape{0, 1.5f, 1.5f, 8.0f}));
  // The reach of 3 passed in appears in the result only as a kind, not as a size: the sizes come
  // from the row for skill 6.
  EXPECT_EQ(orv::touch::skill_aim_shape(6, true, 3, true), (AimShape{3, 8.0f, 0.0f, 8.0f}));
  EXPECT_EQ(orv::touch::skill_aim_shape(1, true, 0, true).kind, -1);  // no reach
  EXPECT_EQ(orv::touch::skill_aim_shape(1, true, 4, true), (AimShape{2, 4.0f, 0.0f, 0.0f}));
  EXPECT_EQ(orv::touch::skill_aim_shape(1, true, 4, false).kind, -1);  // not used on a target
  EXPECT_EQ(orv::touch::skill_aim_shape(1, false, 4, true).kind, -1);
}

TEST(AimTarget, AreaAimsComeCloserWithAShortDragAndSitOnTileCentres) {
  Aiming point;
  point.kind = 3;
  point.a = 8.0f;
  const glm::vec2 hero(1234, 560), east(1, 0);
  // Screen 400 high: the full length needs an 80 px drag.
  const auto half = orv::touch::aim_target(point, hero, east, 40.0f, 400.0f);
  // 40 of 80 px is half of the full 7 tiles, which is one less than a, so the point is 1234 + 350
  // = 1584 before it moves to a tile centre.
  EXPECT_FLOAT_EQ(half.length, 3.5f);
  EXPECT_EQ(half.target, glm::vec2(1550, 550));  // 1584 falls in the tile 1500..1600
  EXPECT_FLOAT_EQ(orv::touch::aim_target(point, hero, east, 500.0f, 400.0f).length, 7.0f);
  // Tiny screens still ask for 60 px.
  EXPECT_FLOAT_EQ(orv::touch::aim_target(point, hero, east, 30.0f, 100.0f).length, 3.5f);
  Aiming directed;
  directed.kind = 0;
  directed.c = 6.0f;
  // Only 5 px of drag, yet c counts in full: 1234 + 6 * 100 = 1834.
  const auto d = orv::touch::aim_target(directed, hero, east, 5.0f, 400.0f);
  EXPECT_EQ(d.target, glm::vec2(1834, 560));  // full length, not on a tile centre
}

TEST(AimMarks, PointAimsDrawATargetDiskAndTheReachRoundTheHero) {
  Aiming a;
  a.kind = 3;
  a.a = 8.0f;
  const glm::vec2 hero(1234, 560);
  const auto at = orv::touch::aim_target(a, hero, {1, 0}, 1000.0f, 400.0f);
  const auto m = orv::touch::aim_mark_meshes(a, at, hero, kFlat);
  for (const auto& piece : m) ASSERT_FALSE(piece.indices.empty());
  // The target already sits on a tile centre: 1234 + 700 = 1934 becomes 1950. The margin on the
  // radius of 80 is for float rounding.
  for (const glm::vec3 v : m[0].vertices) EXPECT_LE(glm::distance(glm::vec2(v), at.target), 80.0f + 1e-2f);
  float far = 0.0f;
  for (const glm::vec3 v : m[3].vertices) far = std::max(far, glm::distance(glm::vec2(v), hero));
  EXPECT_NEAR(far, 800.0f, 0.5f);  // centred on the hero himself, not his tile
  EXPECT_FLOAT_EQ(m[1].vertices[0].z, 6.0f);
  EXPECT_FLOAT_EQ(m[3].vertices[0].z, 4.0f);
}

TEST(AimMarks, TargetAimsAreSectorsWhenShortAndArrowsFromTheTileCentreWhenLong) {
  Aiming a;
  a.kind = 2;
  const glm::vec2 hero(1290, 510);  // near a corner of the tile 1200..1300, 500..600
  a.a = 0.6f;                       // 0.2 / 0.6 > 0.3: a sector, 27 points
  auto m = orv::touch::aim_mark_meshes(a, orv::touch::aim_target(a, hero, {1, 0}, 100, 400), hero, kFlat);
  EXPECT_TRUE(m[3].indices.empty());  // no reach disk for directed shapes
  // 0.2 / 5 = 0.04 is below 0.3, so the same kind now gives an arrow.
  a.a = 5.0f;
  m = orv::touch::aim_mark_meshes(a, orv::touch::aim_target(a, hero, {1, 0}, 100, 400), hero, kFlat);
  float min_x = 1e9f, max_x = -1e9f;
  for (const glm::vec3 v : m[0].vertices) min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
  // Measured from the hero at 1290 this edge would be at 1389, so 1349 tells the two origins
  // apart.
  EXPECT_NEAR(min_x, 1250.0f + 99.0f, 1e-2f);  // the near edge 0.99 tiles out from the tile centre
  EXPECT_NEAR(max_x, 1250.0f + 500.0f, 1e-2f);  // the tip
}

TEST(AimPing, ACastFadesTheMarksAndATurnFlashesThemBack) {
  orv::touch::AimPing p;
  const glm::vec2 east(1, 0), north(0, 1);
  auto f = orv::touch::step_aim_ping(p, 7, std::nullopt, {10, 10}, east, 1.0f);
  EXPECT_FLOAT_EQ(f.alpha, 1.0f);
  EXPECT_TRUE(f.recent);
  // The cast time 1.5 is new in this step, so it pings; passed again in the next step it does not.
  f = orv::touch::step_aim_ping(p, 7, 1.5, {10, 10}, east, 1.5f);
  EXPECT_TRUE(f.pinged_now);
  EXPECT_FLOAT_EQ(f.alpha, 1.0f);
  EXPECT_FALSE(f.recent);  // the finger stood still: no reach disk after the cast
  f = orv::touch::step_aim_ping(p, 7, 1.5, {10, 10}, east, 1.7f);
  EXPECT_FALSE(f.pinged_now);
  EXPECT_NEAR(f.alpha, 0.5f, 1e-4f);
  f = orv::touch::step_aim_ping(p, 7, 1.5, {14, 10}, north, 1.8f);  // turned and moved
  EXPECT_FLOAT_EQ(f.alpha, 1.0f);
  EXPECT_TRUE(f.recent);
  // The flash restarted the fade at 1.8, so this is 0.5 s into it and nothing is left.
  EXPECT_FLOAT_EQ(orv::touch::step_aim_ping(p, 7, 1.5, {14, 10}, north, 2.3f).alpha, 0.0f);
  // A new aim starts unfaded even with the old cast still the last one.
  EXPECT_FLOAT_EQ(orv::touch::step_aim_ping(p, 8, 1.5, {0, 0}, east, 2.4f).alpha, 1.0f);
}

TEST(AimPieces, SizesFollowTheButtonAndTheKnobStaysOnTheWheel) {
  orv::touch::AimPiecesState st;
  orv::touch::AimDrag drag{0, 1, {300, 300}, {600, 300}, 92.0f, {1.0f, 0.78f, 0.3f, 1.0f}};
  orv::touch::AimPiecesFrame f{};
  float now = 0.0f;
  // 1.2 s of steps let the eased values settle before the sizes are compared.
  for (int i = 0; i < 60; ++i) f = orv::touch::step_aim_pieces(st, drag, 1.0f, false, 0.02f, now += 0.02f);
  ASSERT_TRUE(f.shown);
  EXPECT_NEAR(f.pieces[0].side, 184.0f * 152.0f / 120.0f, 0.01f);  // the wheel's content 184
  EXPECT_NEAR(f.pieces[1].side, 94.0f * 76.0f / 44.0f, 0.01f);     // halo 2 (44 + 3)
  EXPECT_NEAR(f.pieces[2].side, 39.6f * 76.0f / 44.0f, 0.01f);     // dead zone 2 max(19.8, 14)
  EXPECT_NEAR(f.pieces[3].side, 36.0f * 62.0f / 30.0f, 0.01f);
  EXPECT_NEAR(f.pieces[3].centre.x, 300.0f + 74.0f, 0.01f);  // on the reach circle (92 - 18)
  EXPECT_NEAR(f.pieces[3].centre.y, 300.0f, 0.01f);
  EXPECT_FLOAT_EQ(f.pieces[3].alpha, 1.0f);
}

TEST(AimPieces, TheKnobOvershootsTheCentreOnReleaseAndThePiecesGoIn022Seconds) {
  orv::touch::AimPiecesState st;
  const orv::touch::AimDrag drag{0, 1, {300, 300}, {600, 300}, 92.0f, {1, 1, 1, 1}};
  float now = 0.0f;
  for (int i = 0; i < 60; ++i) orv::touch::step_aim_pieces(st, drag, 1.0f, false, 0.02f, now += 0.02f);
  const float released = now + 0.01f;
  bool overshot = false;
  for (float t = 0.01f; t < 0.22f; t += 0.01f) {
    // No drag means the finger has lifted. As t starts at 0.01, the first call passes the release
    // time itself.
    const auto f = orv::touch::step_aim_pieces(st, std::nullopt, 1.0f, false, 0.01f, released + t - 0.01f);
    ASSERT_TRUE(f.shown);
    // The drag pointed right, so an x below 300 is past the centre on the other side.
    overshot = overshot || f.pieces[3].centre.x < 300.0f;
    if (t - 0.01f < 0.13f) EXPECT_FLOAT_EQ(f.pieces[3].alpha, 1.0f) << t;
  }
  EXPECT_TRUE(overshot);
  EXPECT_FALSE(orv::touch::step_aim_pieces(st, std::nullopt, 1.0f, false, 0.01f, released + 0.23f).shown);
  EXPECT_FALSE(orv::touch::step_aim_pieces(st, std::nullopt, 1.0f, false, 0.01f, released + 0.3f).shown);
}

}  // namespace
