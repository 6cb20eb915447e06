/*
 * Calls the cloth functions directly, with no world or system around them, from choosing the rows
 * for a wearer to writing meshes, shadows and glow points. The simulation tests build a piece with
 * piece_of, then for each frame make a pose from the moved model and pass it to
 * simulate_cloth_piece with a ClothFrame and a ClothWind. The ClothWind carries the generator's
 * state from call to call, so a repeatable run has to start with a fresh one. A true result from
 * the simulation means that the piece tore and has to be laid out again before it is used further.
 */
#include "cloth_fixture.hpp"
#include "engine/render/scene/mesh.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>

namespace cloth_test {
namespace {

// Takes the table's row number counted from 1, so row(1) is cloth_specs()[0]; 0 is not a valid
// number. The lists from choose_cloth_rows count from 0 instead: its {4} is row(5) here.
const ClothSpec& row(std::size_t number) { return cloth_specs()[number - 1]; }

// Pins the keys by which the system tests recognise pieces, then runs a table of wearers through
// the row choice.
TEST(ClothTable, KeysAndRowsChosenByWearer) {
  EXPECT_EQ(cloth_key(row(1)), 20065u);
  EXPECT_EQ(cloth_key(row(3)), 19110u);
  EXPECT_EQ(cloth_key(row(5)), 10062u);

  const auto full = skeleton(30);
  const auto short_one = skeleton(19);  // no bones 19 and 20
  // One wearer with the rows expected for it, counted from 0. The model pointer is borrowed, so
  // the skeletons above have to outlive the table.
  struct Case {
    const char* what;
    ClothWearer wearer;
    bool zaldrin;
    const bmd::BmdModel* model;
    std::vector<std::size_t> rows;
  };
  // Each case departs from the plain class 5 wearer in a few flags, so a failure points at one
  // rule. The castle flag empties the choice for class 5 but not for monster 77, and in the last
  // case only the row whose bone exists on the short skeleton is left.
  const Case cases[] = {
      {"class 5 in armour", {.class_code = 5, .has_parts = true}, false, full.get(), {0, 1}},
      {"class 5 without armour", {.class_code = 5, .armour_empty = true, .has_parts = true}, false, full.get(),
       {0, 1, 3}},
      {"class 5 with the robe", {.class_code = 5, .wears_robe = true, .has_parts = true}, false, full.get(), {0, 1, 2}},
      {"class 5 on the castle maps", {.class_code = 5, .armour_empty = true, .has_parts = true}, true, full.get(), {}},
      {"another class without armour", {.class_code = 2, .armour_empty = true, .has_parts = true}, false, full.get(),
       {}},
      {"monster 77, even on the castle maps", {.monster_77 = true, .has_parts = true}, true, full.get(), {4}},
      {"no parts", {.class_code = 5, .has_parts = false}, false, full.get(), {}},
      {"attach bones missing", {.class_code = 5, .armour_empty = true, .wears_robe = true, .has_parts = true}, false,
       short_one.get(), {3}},
  };
  // The comparison covers the order too: the chosen rows come in table order.
  for (const Case& c : cases) EXPECT_EQ(choose_cloth_rows(c.wearer, c.zaldrin, *c.model), c.rows) << c.what;
}

// The step s is 25 times the frame time, capped at 1, and h is 0.005 times s. One second would
// give 25 and is cut to 1; 0.02 s gives 0.5.
TEST(ClothFrameSetUp, StepLengthWindAndMapFlags) {
  ClothWind wind;
  const ClothFrame long_frame = begin_cloth_frame(wind, 1.0f, 2.0, 18);
  EXPECT_FLOAT_EQ(long_frame.s, 1.0f);
  EXPECT_FLOAT_EQ(long_frame.h, 0.005f);
  EXPECT_TRUE(long_frame.zaldrin);
  EXPECT_NE(wind.state, 0u);  // seeded on first use
  EXPECT_GE(wind.wind, -0.2f);
  EXPECT_LE(wind.wind, 1.0f);
  EXPECT_FLOAT_EQ(begin_cloth_frame(wind, 0.02f, 2.0, 53).s, 0.5f);
  EXPECT_TRUE(begin_cloth_frame(wind, 0.02f, 2.0, 53).zaldrin);
  EXPECT_FALSE(begin_cloth_frame(wind, 0.02f, 2.0, 24).zaldrin);
  // A 5 s mark passed in this frame, or not.
  EXPECT_TRUE(begin_cloth_frame(wind, 0.1f, 5.05, 0).log_tick);
  // The frame runs from 5.1 to 5.2 s and holds no multiple of 5, while the one before ran from
  // 4.95 to 5.05 and crossed the mark.
  EXPECT_FALSE(begin_cloth_frame(wind, 0.1f, 5.2, 0).log_tick);
  // The wind stays in its range however long it blows.
  for (int i = 0; i < 10000; ++i) begin_cloth_frame(wind, 1.0f, 0.0, 0);
  EXPECT_GE(wind.wind, -0.2f);
  EXPECT_LE(wind.wind, 1.0f);
}

// Three columns and four rows make 12 vertices, numbered along each row first, so vertex 4 is
// column 1 of row 1.
TEST(ClothGrid, MeshLayoutAndTriangles) {
  const engine::Mesh mesh = cloth_grid_mesh(3, 4);
  ASSERT_EQ(mesh.positions.size(), 12u);
  EXPECT_EQ(mesh.normals[7], glm::vec3(0, 0, 1));
  EXPECT_EQ(mesh.colors[11], glm::vec4(1));
  EXPECT_EQ(mesh.uv0[0], glm::vec2(0, 0));
  // Column 1 of 0..2 gives u = 1/2, and row 1 of 0..3 gives v = 1/3.
  EXPECT_EQ(mesh.uv0[4], glm::vec2(0.5f, 1.0f / 3.0f));
  EXPECT_EQ(mesh.uv0[11], glm::vec2(1.0f, 0.99f));  // the last row stops short of the texture's edge
  // There are 2 x 3 cells, each with two triangles of three indices, which makes 36.
  ASSERT_EQ(mesh.indices.size(), 2u * 3u * 6u);
  // The first cell has the corners 0, 1, 4 and 3 and is split along the diagonal from 0 to 4. The
  // last cell, 7, 8, 11 and 10, is split the same way.
  EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
            (std::vector<std::uint32_t>{0, 1, 4, 0, 4, 3}));
  EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.end() - 6, mesh.indices.end()),
            (std::vector<std::uint32_t>{7, 8, 11, 7, 11, 10}));
}

// Every limit link holds between its minimum and its rest length (plus a little give).
void expect_links_hold(const ClothPiece& piece, const char* what) {
  for (const ClothLink& link : piece.links) {
    // Links without the limit flag may stretch freely as far as this check goes.
    if (!link.limit) continue;
    const float len = glm::length(piece.positions[link.b] - piece.positions[link.a]);
    // The relative slack covers long links and the absolute one keeps links of almost no length
    // from failing on rounding.
    EXPECT_LE(len, link.rest * 1.001f + 1e-3f) << what << " link " << link.a << "-" << link.b;
    EXPECT_GE(len, link.min * 0.999f - 1e-3f) << what << " link " << link.a << "-" << link.b;
  }
}

// Runs the five rows through 100 frames of walking, then checks the links, the pinned top line and
// that no coordinate has blown up.
TEST(ClothSimulation, HangingPiecesKeepTheirLinksAndFollowTheirBone) {
  const auto model = skeleton(30);
  ClothWind wind;
  for (const std::size_t number : {1u, 2u, 3u, 4u, 5u}) {
    const ClothSpec& spec = row(number);
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(1000, 2000, 50));
    ClothPiece piece = piece_of(spec, *model, place);
    ASSERT_EQ(piece.positions.size(), spec.columns * spec.rows);
    // The model moves 4 units each 0.04 s and ends at x = 1000 + 4 x 99 = 1396.
    for (int frame = 0; frame < 100; ++frame) {
      // The model walks along x; the cloth follows.
      place = glm::translate(glm::mat4(1.0f), glm::vec3(1000 + 4.0f * frame, 2000, 50));
      const ClothPose pose = pose_of(spec, *model, place);
      EXPECT_FALSE(simulate_cloth_piece(piece, pose, still_frame(0.04f, 0.3f), wind)) << number;
    }
    const std::string what = "row " + std::to_string(number);
    expect_links_hold(piece, what.c_str());
    // place still holds the last frame's value, so this pose equals the one last simulated and the
    // top line can be compared exactly.
    const ClothPose pose = pose_of(spec, *model, place);
    for (std::size_t i = 0; i < spec.columns; ++i) EXPECT_EQ(piece.positions[i], pose.top[i]) << what;
    // An infinity or NaN in one coordinate also spoils the sum, so a single test covers the three.
    for (const glm::vec3& p : piece.positions) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << what;
  }
}

TEST(ClothSimulation, ALongFrameStepsAsA25thOfASecondAndAFixedSeedRepeats) {
  const auto model = skeleton(30);
  const glm::mat4 place(1.0f);
  const ClothSpec& spec = row(1);  // random lift: draws from the generator every substep
  // Starts each run with a fresh ClothWind, so that the generator is seeded alike, and passes the
  // same clock times whatever the delta. The frame's step length is then the one thing that
  // differs between runs.
  auto run = [&](float delta) {
    ClothWind wind;
    ClothPiece piece = piece_of(spec, *model, place);
    for (int frame = 0; frame < 20; ++frame) {
      const ClothFrame f = begin_cloth_frame(wind, delta, 0.1 * frame, 0);
      simulate_cloth_piece(piece, pose_of(spec, *model, place), f, wind);
    }
    return piece.positions;
  };
  const std::vector<glm::vec3> reference = run(0.04f);
  // A delta of 1 s is capped to s = 1, the same as 25 x 0.04, so even the bits of the positions
  // agree. At 0.02 s the step is 0.5 and the result has to differ.
  EXPECT_EQ(run(1.0f), reference);
  EXPECT_EQ(run(0.04f), reference);
  EXPECT_NE(run(0.02f), reference);
}

TEST(ClothSimulation, WindMovesTheFreePointsAlongTheModelsFacing) {
  const auto model = skeleton(30);
  const glm::mat4 place(1.0f);
  const ClothSpec& spec = row(4);
  // Averages x over the free points after 30 frames. The first spec.columns points are the pinned
  // top line, which no wind moves, so they are left out of both the sum and the divisor.
  auto mean_x = [&](float wind_force) {
    ClothWind wind;
    ClothPiece piece = piece_of(spec, *model, place);
    for (int frame = 0; frame < 30; ++frame) {
      ClothFrame f = still_frame(0.04f, wind_force);
      f.gust_seed = 12;  // the gust centred in the middle of the piece
      simulate_cloth_piece(piece, pose_of(spec, *model, place, {1, 0, 0}), f, wind);
    }
    float sum = 0.0f;
    for (std::size_t i = spec.columns; i < piece.positions.size(); ++i) sum += piece.positions[i].x;
    return sum / static_cast<float>(piece.positions.size() - spec.columns);
  };
  EXPECT_GT(mean_x(1.0f), mean_x(0.0f) + 1.0f);
  // A negative wind force blows against the facing, so the mean falls below that of still air.
  EXPECT_LT(mean_x(-0.2f), mean_x(0.0f));
}

TEST(ClothSimulation, CollidersPushPointsOutAndTheCentreGoesAlongX) {
  // A bare 2 x 2 piece without links: only the collider pass moves points.
  ClothPiece piece;
  // The piece is filled by hand instead of being built, so each per-point array needs its four
  // entries here. Points 0 and 1 are the pinned top row.
  piece.spec.columns = 2;
  piece.spec.rows = 2;
  piece.positions = {{0, 0, 0}, {10, 0, 0}, {0, 0, -10}, {10, 0, -10}};
  piece.velocities.assign(4, glm::vec3(0));
  piece.accelerations.assign(4, glm::vec3(0));
  piece.sums.assign(4, glm::vec3(0));
  piece.counts.assign(4, 0);
  ClothPose pose{{{0, 0, 0}, {10, 0, 0}}, {{{0, 0, -10}, 5.0f}, {{13, 0, -10}, 5.0f}}, {0, 1, 0}};
  ClothWind wind;
  // With a delta of 0 both s and h are 0, so neither speed nor gravity shifts a point and what
  // moves is the colliders' doing.
  EXPECT_FALSE(cloth_substep(piece, pose, still_frame(0.0f, 0.0f), wind));
  // The point sits exactly on the centre, where there is no direction to push along, so a fixed
  // axis is used.
  EXPECT_NEAR(piece.positions[2].x, 4.99f, 1e-4f);  // at the centre: pushed along +X
  EXPECT_NEAR(piece.positions[2].z, -10.0f, 1e-5f);
  // The centre is at 13 and the radius is 5, so the point goes from 10 to 13 - 5 = 8.
  EXPECT_NEAR(piece.positions[3].x, 8.0f, 1e-4f);  // 3 from the second centre: out to its radius
  // The pinned top line is never pushed.
  pose.colliders = {{{0, 0, 0}, 5.0f}};
  EXPECT_FALSE(cloth_substep(piece, pose, still_frame(0.0f, 0.0f), wind));
  EXPECT_EQ(piece.positions[0], glm::vec3(0, 0, 0));
}

// Moves the bone 50000 units in one frame. The top line follows at once while the free points stay
// behind, so the links overstretch and the simulation reports a tear.
TEST(ClothSimulation, AJumpOfTheBoneTearsThePieceAndItIsLaidOutAnew) {
  const auto model = skeleton(30);
  const ClothSpec& spec = row(3);
  ClothPiece piece = piece_of(spec, *model, glm::mat4(1.0f));
  ClothWind wind;
  const glm::mat4 far = glm::translate(glm::mat4(1.0f), glm::vec3(50000, 0, 0));
  EXPECT_TRUE(simulate_cloth_piece(piece, pose_of(spec, *model, far), still_frame(0.04f, 0.0f), wind));
  // The layout takes the bone's position in the model's own frame, before place is applied; bone
  // 19 of the skeleton stands at 10 x 19 = 190.
  lay_out_cloth(piece, glm::vec3(0, 0, 190), far);
  EXPECT_FALSE(simulate_cloth_piece(piece, pose_of(spec, *model, far), still_frame(0.04f, 0.0f), wind));
  expect_links_hold(piece, "laid out anew");
  // The speed of the jump must not survive the new layout, or the piece would tear again.
  for (const glm::vec3& v : piece.velocities) EXPECT_LT(glm::length(v), 1000.0f);

  // A model scaled to nothing has links of no length: they hold the points together, never tear.
  const glm::mat4 flat = glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));
  ClothPiece tiny = piece_of(spec, *model, flat, 0.0f);
  EXPECT_FALSE(simulate_cloth_piece(tiny, pose_of(spec, *model, flat), still_frame(0.04f, 0.0f), wind));
}

TEST(ClothSimulation, RestLayoutIsScaledTurnedAndMoved) {
  const ClothSpec& spec = row(4);  // flat and tapered: 50 wide at the bottom, 30 at the top, 90 long
  // The scale applies first and the move second, so a point p lands at 2p + (100, 0, 0).
  const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 0)), glm::vec3(2.0f));
  const std::vector<glm::vec3> layout = cloth_rest_layout(spec, glm::vec3(0, 0, 180), place);
  // Half the top width of 30 is 15, doubled to 30, and the bone's height of 180 becomes 360.
  EXPECT_EQ(layout[0], glm::vec3(100 - 30, 0, 360));
  EXPECT_EQ(layout[4], glm::vec3(100 + 30, 0, 360));
  // The last point is half of 50 to the side, doubled to 50, and 90 below the bone, doubled to
  // 180.
  EXPECT_EQ(layout[24], glm::vec3(100 + 50, 0, 360 - 180));
  // Links rest at the model-frame distance times the model's x scale.
  const ClothPiece piece = build_cloth_piece(spec, glm::vec3(0, 0, 180), place, 2.0f);
  ASSERT_FALSE(piece.links.empty());
  const ClothLink& down = piece.links[0];
  EXPECT_EQ(down.a, 0);
  // With five columns, point 5 lies straight below point 0 in the grid.
  EXPECT_EQ(down.b, 5);
  EXPECT_NEAR(down.rest, glm::length(layout[5] - layout[0]), 1e-3f);
  EXPECT_FLOAT_EQ(down.min, 0.8f * down.rest);
}

TEST(ClothWriting, MeshColoursShadowAndGlowPoints) {
  const auto model = skeleton(30);
  const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(500, 600, 10));
  ClothPiece glowing = piece_of(row(1), *model, place);
  ClothPiece plain = piece_of(row(4), *model, place);
  engine::Mesh mesh = cloth_grid_mesh(6, 5);
  const glm::mat4 inverse = glm::inverse(place);

  write_cloth_mesh(glowing, inverse, 0.5f, 0.45f, mesh);
  // place only moves, so going back to local coordinates is a plain subtraction of its offset.
  EXPECT_LT(glm::length(mesh.positions[7] - (glowing.positions[7] - glm::vec3(500, 600, 10))), 1e-3f);
  // 0.5 x 0.45 = 0.225. An additive surface fades by getting darker, so the alpha stays 1; the
  // plain cloth below keeps its colour and fades through alpha.
  EXPECT_EQ(mesh.colors[3], glm::vec4(0.225f, 0.225f, 0.225f, 1.0f));  // additive: the fade in the colour
  engine::Mesh plain_mesh = cloth_grid_mesh(5, 5);
  write_cloth_mesh(plain, inverse, 0.5f, 0.45f, plain_mesh);
  EXPECT_EQ(plain_mesh.colors[3], glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));

  // The shadow leans away from the light and lies 5 above the ground.
  const glm::vec2 q = cloth_shadow_point({510, 600, 110}, {500, 600, 10});
  // The point is 10 beside and 100 above the model, which gives 510 - 201000 / 3900, about 458.5.
  EXPECT_NEAR(q.x, 510.0f + 2010.0f * 100.0f / (100.0f - 4000.0f), 1e-3f);
  EXPECT_EQ(q.y, 600.0f);
  // At 4000 above the model the divisor would be 0, and the result must still be finite.
  EXPECT_TRUE(std::isfinite(cloth_shadow_point({500, 0, 4010}, {500, 0, 10}).x));  // at the pole
  engine::Mesh shadow = cloth_grid_mesh(5, 5);
  write_cloth_shadow(plain, inverse, {500, 600, 10}, ClothGround{.fixed = 40.0f}, shadow);
  // The mesh is local to the model, so its own height of 10 comes off the ground's 40 + 5.
  for (const glm::vec3& p : shadow.positions) EXPECT_NEAR(p.z, 40.0f + 5.0f - 10.0f, 1e-4f);
  const std::vector<float> flat(256 * 256, 7.0f);
  write_cloth_shadow(plain, inverse, {500, 600, 10}, ClothGround{.heights = flat}, shadow);
  EXPECT_NEAR(shadow.positions[0].z, 7.0f + 5.0f - 10.0f, 1e-4f);
  write_cloth_shadow(plain, inverse, {500, 600, 10}, ClothGround{.model_height = 10.0f}, shadow);
  EXPECT_NEAR(shadow.positions[0].z, 5.0f, 1e-4f);

  // Glow points: glowing cloth only, none when faded out.
  std::vector<ClothGlow> glows;
  append_cloth_glows(plain, 0.5f, 1.0f, glows);
  EXPECT_TRUE(glows.empty());
  append_cloth_glows(glowing, 0.5f, 0.005f, glows);
  EXPECT_TRUE(glows.empty());
  append_cloth_glows(glowing, 0.5f, 1.0f, glows);
  ASSERT_EQ(glows.size(), 30u);
  // Glow points stay in world coordinates, unlike the meshes above.
  EXPECT_EQ(glows[7].position, glowing.positions[7]);
  EXPECT_FLOAT_EQ(glows[7].size, 0.6f);                  // k = 7 / 5 = 1
  EXPECT_FLOAT_EQ(glows[7].strength, 5.0f * 0.5f / 5.0f);  // (6 - 1) x pulse / 5
}

}  // namespace
}  // namespace cloth_test
